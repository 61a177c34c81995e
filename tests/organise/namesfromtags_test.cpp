#include "functions/organise/namesfromtags.h"

#include <gtest/gtest.h>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "functions/organise/undo.h"
#include "sortfixture.h"
#include "tags/tagstates.h"

namespace kb {
namespace {

using test::readfile;
using test::sortfixture::RFelder;

class NamesFromTags : public test::sortfixture::TSammlung {
 protected:
  RLaufergebnis umbenennen(const std::vector<std::string>& pfade, const RNamenAusTagsOptionen& o,
                           bool probelauf) {
    return lauf("rename from-tags", einstellungen(o), pfade, probelauf,
                [&](const TdynGrid& grid, iDateioperationen& ops, TStatusModel& st) {
                  return dateinamenaustags(grid, o, ops, st);
                });
  }
  RLaufergebnis beide(const std::vector<std::string>& pfade, const RNamenAusTagsOptionen& o) {
    return probeundecht([&](bool p) { return umbenennen(pfade, o, p); });
  }
  // Gives the file an ID3v1 tag with these fields (its track reads as 0).
  static void v1(const std::string& pfad, const std::string& titel, const std::string& artist) {
    TSimpleTag simple;
    ASSERT_TRUE(simple.loadfromfile(pfad)) << simple.error();
    simple.supportedtags().Title = titel;
    simple.supportedtags().Artist = artist;
    ASSERT_TRUE(simple.savetofile(pfad)) << simple.error();
  }
};

RNamenAusTagsOptionen mitfeldern(std::array<RSortFeld, 4> felder) {
  RNamenAusTagsOptionen o;
  o.felder = felder;
  return o;
}

// The new name from the fields, each file alone in its folder: a case per line, from the
// defaults on.
TEST_F(NamesFromTags, TheNameComesFromTheChosenFields) {
  const RSortFeld A = RSortFeld::artist, T = RSortFeld::titel, K = RSortFeld::keins;
  const RNamenAusTagsOptionen standard;
  const auto mit = [](auto aendern) {
    RNamenAusTagsOptionen o;
    aendern(o);
    return o;
  };
  const struct {
    const char* name;
    RFelder felder;
    RNamenAusTagsOptionen optionen;
    const char* neu;  // empty: the file stays
  } cases[] = {
      {"defaults", {.artist = "ABBA", .titel = "Waterloo"}, standard, "ABBA-Waterloo.mp3"},
      {"spaced",
       {.artist = "ABBA", .titel = "Waterloo"},
       mit([](auto& o) { o.mitleerzeichen = true; }),
       "ABBA - Waterloo.mp3"},
      {"values trimmed",
       {.artist = " ABBA ", .titel = "  Waterloo "},
       standard,
       "ABBA-Waterloo.mp3"},
      {"a missing title", {.artist = "ABBA"}, standard, ""},
      {"a missing title allowed",
       {.artist = "ABBA"},
       mit([](auto& o) { o.auchunvollstaendig = true; }),
       "ABBA.mp3"},
      // The separator goes before each later value, also when nothing stands before it.
      {"a missing artist allowed",
       {.titel = "Waterloo"},
       mit([](auto& o) { o.auchunvollstaendig = true; }),
       "-Waterloo.mp3"},
      {"no field at all, allowed", {}, mit([](auto& o) { o.auchunvollstaendig = true; }), ""},
      {"track padded",
       {.titel = "Waterloo", .track = "3"},
       mitfeldern({RSortFeld::track, T, K, K}),
       "03-Waterloo.mp3"},
      {"long track kept",
       {.titel = "Waterloo", .track = "123"},
       mitfeldern({RSortFeld::track, T, K, K}),
       "123-Waterloo.mp3"},
      {"four fields and their separators",
       {.artist = "ABBA", .album = "Gold", .titel = "SOS", .jahr = "1975"},
       mit([&](auto& o) {
         o.felder = {A, RSortFeld::album, RSortFeld::jahr, T};
         o.trenner = {"-", "_", "."};
       }),
       "ABBA-Gold_1975.SOS.mp3"},
      {"genre and comment",
       {.genre = "Pop", .kommentar = "live"},
       mitfeldern({RSortFeld::genre, RSortFeld::kommentar, K, K}),
       "Pop-live.mp3"},
      {"fixed texts",
       {.artist = "ABBA", .titel = "Waterloo"},
       mit([](auto& o) {
         o.anfang = " [";
         o.ende = "] ";
       }),
       "[ABBA-Waterloo].mp3"},
      {"only a fixed text",
       {},
       mit([&](auto& o) {
         o.felder = {K, T, K, K};
         o.anfang = "Neu";
       }),
       "Neu.mp3"},
      {"characters a name cannot hold",
       {.artist = "AC/DC", .titel = "Live: Wembley?"},
       mit([](auto& o) { o.ersatz = "_"; }),
       "AC_DC-Live_ Wembley_.mp3"},
      {"a full stop at the end", {.artist = "ABBA", .titel = "Vol."}, standard, "ABBA-Vol.mp3"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ordner = "c" + std::to_string(n++);
    const std::string datei = mp3(ordner + "/old.mp3", c.felder);
    const std::string inhalt = readfile(datei);
    const RLaufergebnis r = beide({datei}, c.optionen);
    EXPECT_EQ(r.fehler, 0);
    ASSERT_EQ(r.operationen.size(), 1u);
    if (std::string(c.neu).empty()) {
      EXPECT_EQ(r.operationen[0].art, ROpArt::skip);
      EXPECT_FALSE(r.operationen[0].grund.empty());
      EXPECT_TRUE(fileexists(datei));
    } else {
      EXPECT_EQ(zeile(r.operationen[0]), "rename " + datei + " -> " + pfad(ordner + "/" + c.neu));
      EXPECT_EQ(readfile(pfad(ordner + "/" + c.neu)), inhalt);
      EXPECT_FALSE(fileexists(datei));
    }
  }
}

// A track number of 0 in an ID3v1 tag is a value: "00".
TEST_F(NamesFromTags, AnId3v1TrackOfZeroIsWrittenWithTwoDigits) {
  const std::string datei = mp3("v1.mp3", {});
  v1(datei, "Waterloo", "ABBA");
  beide({datei},
        mitfeldern({RSortFeld::track, RSortFeld::titel, RSortFeld::keins, RSortFeld::keins}));
  EXPECT_TRUE(fileexists(pfad("00-Waterloo.mp3")));
}

// Two files with the same tags: the second gets the counter. A second run over the renamed
// files changes nothing, in either order, and a file already named with a counter keeps it.
TEST_F(NamesFromTags, ACollisionGetsACounterAndASecondRunChangesNothing) {
  const RFelder abba{.artist = "ABBA", .titel = "Waterloo"};
  const std::vector<std::string> files = {mp3("a.mp3", abba), mp3("b.mp3", abba)};
  const RLaufergebnis erst = beide(files, {});
  EXPECT_EQ(kurz(erst), (std::vector<std::string>{"rename a.mp3 -> ABBA-Waterloo.mp3",
                                                  "rename b.mp3 -> ABBA-Waterloo(1).mp3"}));
  const auto umbenannt = baum();
  for (const bool umgekehrt : {false, true}) {
    SCOPED_TRACE(umgekehrt);
    std::vector<std::string> jetzt = allefiles();
    if (umgekehrt) std::reverse(jetzt.begin(), jetzt.end());
    const RLaufergebnis zweit = beide(jetzt, {});
    EXPECT_TRUE(zweit.operationen.empty()) << zeilen(zweit).front();
    EXPECT_EQ(baum(), umbenannt);
  }
  // Without the file its counter stood for, the file takes the plain name.
  ASSERT_EQ(::unlink(pfad("ABBA-Waterloo.mp3").c_str()), 0);
  const RLaufergebnis dritt = beide(allefiles(), {});
  EXPECT_EQ(kurz(dritt),
            (std::vector<std::string>{"rename ABBA-Waterloo(1).mp3 -> ABBA-Waterloo.mp3"}));
}

// Many files for one name: the counter goes on where it stood, past a name taken by a file that
// is not in the list, and a file already carrying a counter that is right keeps it.
TEST_F(NamesFromTags, TheCounterGoesOnPastTakenNames) {
  const RFelder abba{.artist = "ABBA", .titel = "Waterloo"};
  const std::string fremd = mp3("x/ABBA-Waterloo(3).mp3", abba);
  std::vector<std::string> files;
  files.push_back(mp3("x/ABBA-Waterloo.mp3", abba));
  files.push_back(mp3("x/ABBA-Waterloo(1).mp3", abba));
  for (int k = 0; k < 3; ++k) files.push_back(mp3("x/f" + std::to_string(k) + ".mp3", abba));
  // A file named with a counter above the free ones moves down to the first free one.
  files.push_back(mp3("x/ABBA-Waterloo(9).mp3", abba));
  const std::string neun = readfile(files.back());
  const RLaufergebnis r = beide(files, {});
  EXPECT_EQ(kurz(r), (std::vector<std::string>{
                         "rename x/f0.mp3 -> x/ABBA-Waterloo(2).mp3",
                         "rename x/f1.mp3 -> x/ABBA-Waterloo(4).mp3",
                         "rename x/f2.mp3 -> x/ABBA-Waterloo(5).mp3",
                         "rename x/ABBA-Waterloo(9).mp3 -> x/ABBA-Waterloo(6).mp3",
                     }));
  EXPECT_EQ(readfile(pfad("x/ABBA-Waterloo(6).mp3")), neun);
  EXPECT_TRUE(fileexists(fremd));
  // Now every number is taken in order: nothing changes, the outside file included, whichever
  // file comes first.
  const auto jetzt = baum();
  for (const bool umgekehrt : {false, true}) {
    SCOPED_TRACE(umgekehrt);
    std::vector<std::string> alle = allefiles();
    if (umgekehrt) std::reverse(alle.begin(), alle.end());
    const RLaufergebnis zweit = beide(alle, {});
    EXPECT_TRUE(zweit.operationen.empty());
    EXPECT_EQ(baum(), jetzt);
  }
}

// A name that differs from the file's only in letter case is no rename.
TEST_F(NamesFromTags, ALetterCaseChangeIsNoRename) {
  const std::vector<std::string> files = {
      mp3("abba-waterloo.MP3", {.artist = "ABBA", .titel = "Waterloo"}),
      mp3("Abba-Sos.mp3", {.artist = "ABBA", .titel = "SOS"})};
  const auto vorher = baum();
  const RLaufergebnis r = beide(files, {});
  EXPECT_TRUE(r.operationen.empty());
  EXPECT_EQ(baum(), vorher);
}

// The extension is the file name's: a full stop in a folder name does not make one, and the
// file stays in its folder.
TEST_F(NamesFromTags, TheExtensionComesFromTheFileNameAlone) {
  const std::string ohne = datei("Vol.2/track");
  const std::string zwei = datei("Vol.2/take.two.wav");
  RNamenAusTagsOptionen o;
  o.felder = {RSortFeld::keins, RSortFeld::keins, RSortFeld::keins, RSortFeld::keins};
  o.anfang = "Neu";
  const RLaufergebnis r = beide({ohne, zwei}, o);
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"rename Vol.2/track -> Vol.2/Neu",
                                               "rename Vol.2/take.two.wav -> Vol.2/Neu.wav"}));
  EXPECT_TRUE(fileexists(pfad("Vol.2/Neu")));
  EXPECT_TRUE(fileexists(pfad("Vol.2/Neu.wav")));
}

// The repair option looks for its character in the file name: a folder that has it does not
// select the files in it.
TEST_F(NamesFromTags, TheRepairCharacterIsLookedForInTheFileName) {
  const RFelder abba{.artist = "ABBA", .titel = "Waterloo"};
  const std::vector<std::string> files = {mp3("a~b/plain.mp3", abba), mp3("c/br~ken.mp3", abba)};
  RNamenAusTagsOptionen o;
  o.nurmitzeichen = "~";
  const RLaufergebnis r = beide(files, o);
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"skip a~b/plain.mp3",
                                               "rename c/br~ken.mp3 -> c/ABBA-Waterloo.mp3"}));
  EXPECT_TRUE(fileexists(pfad("a~b/plain.mp3")));
}

// A name longer than the file system allows fails the rename and is logged in full; the file
// stays as it was.
TEST_F(NamesFromTags, ANameTooLongIsLoggedNotCut) {
  const std::string lang(300, 'x');
  const std::string datei = mp3("long.mp3", {.artist = "ABBA", .titel = lang});
  const std::string inhalt = readfile(datei);
  const RLaufergebnis r = beide({datei}, {});
  const std::string neu = pfad("ABBA-" + lang + ".mp3");
  EXPECT_EQ(r.fehler, 1);
  ASSERT_EQ(r.operationen.size(), 1u);
  EXPECT_FALSE(r.operationen[0].ok);
  EXPECT_EQ(r.operationen[0].nach, neu);
  EXPECT_EQ(readfile(datei), inhalt);
  EXPECT_EQ(
      status->texts().log,
      (std::vector<std::string>{datei + " -> " + neu, ">Fehler beim Umbenennen der Datei!", ""}));
}

// Tags that cannot be read are logged; a file without what the name needs is listed with why.
TEST_F(NamesFromTags, UnreadableTagsAreLoggedAndTheFileListed) {
  using namespace test::tagstates;
  const std::string kaputt =
      mp3withtags(pfad("broken.mp3"), "T", RTag::unreadable, RTag::absent, 'a');
  const RLaufergebnis r = beide({kaputt}, {});
  ASSERT_EQ(r.operationen.size(), 1u);
  EXPECT_EQ(r.operationen[0].art, ROpArt::skip);
  EXPECT_EQ(r.operationen[0].grund, "Nicht alle gewählten Felder sind vorhanden");
  ASSERT_EQ(status->texts().log.size(), 3u);
  EXPECT_EQ(status->texts().log[0], kaputt);
  EXPECT_EQ(status->texts().log[1].rfind(">Fehler beim Laden des Tag id3v2", 0), 0u)
      << status->texts().log[1];
}

// The start checks: the file list, a separator before every field after the first, and one
// character for the repair option when its box is checked.
TEST_F(NamesFromTags, TheStartChecks) {
  const auto files = liste({pfad("a.mp3")});
  const auto leer = liste({});
  RNamenAusTagsOptionen o;
  EXPECT_FALSE(pruefenamenaustags(*files, o, false).has_value());
  const auto keineliste = pruefenamenaustags(*leer, o, false);
  ASSERT_TRUE(keineliste.has_value());
  EXPECT_EQ(keineliste->text, "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!");
  EXPECT_FALSE(keineliste->warnung);
  for (std::size_t k = 0; k < 3; ++k) {
    RNamenAusTagsOptionen t;
    t.felder = {RSortFeld::artist, RSortFeld::titel, RSortFeld::album, RSortFeld::jahr};
    EXPECT_FALSE(pruefenamenaustags(*files, t, false).has_value());
    t.trenner[k].clear();
    const auto fehler = pruefenamenaustags(*files, t, false);
    ASSERT_TRUE(fehler.has_value()) << k;
    EXPECT_EQ(fehler->text, "Einer der benötigten Separatoren wurde nicht angegeben !");
    EXPECT_TRUE(fehler->warnung);
    // Without a field after it an empty separator is no fault.
    t.felder[k + 1] = RSortFeld::keins;
    if (k + 2 < 4) t.felder[k + 2] = RSortFeld::keins;
    if (k + 3 < 4) t.felder[k + 3] = RSortFeld::keins;
    EXPECT_FALSE(pruefenamenaustags(*files, t, false).has_value()) << k;
  }
  for (const char* zeichen : {"", "~~", "ab"}) {
    o.nurmitzeichen = zeichen;
    const auto fehler = pruefenamenaustags(*files, o, true);
    ASSERT_TRUE(fehler.has_value()) << zeichen;
    EXPECT_EQ(fehler->text,
              "Für die Option \"Nur Dateinamensreparatur\" müssen Sie genau ein Zeichen wählen!");
    EXPECT_FALSE(pruefenamenaustags(*files, o, false).has_value());
  }
  for (const char* zeichen : {"~", "ä"}) {
    o.nurmitzeichen = zeichen;
    EXPECT_FALSE(pruefenamenaustags(*files, o, true).has_value()) << zeichen;
  }
}

// "Abbrechen" ends the run before the next file: what was renamed stays renamed.
TEST_F(NamesFromTags, AnAbortEndsTheRunBeforeTheNextFile) {
  const std::vector<std::string> files = {mp3("a.mp3", {.artist = "A", .titel = "1"}),
                                          mp3("b.mp3", {.artist = "B", .titel = "2"}),
                                          mp3("c.mp3", {.artist = "C", .titel = "3"})};
  const RNamenAusTagsOptionen o;
  const RLaufergebnis r = lauf("rename from-tags", einstellungen(o), files, false,
                               [&](const TdynGrid& grid, iDateioperationen& ops, TStatusModel& st) {
                                 test::TAbbruchBei abbruch(st, 2);
                                 return dateinamenaustags(grid, o, ops, st);
                               });
  EXPECT_TRUE(r.abgebrochen);
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"rename a.mp3 -> A-1.mp3"}));
  EXPECT_TRUE(fileexists(files[1]));
  EXPECT_TRUE(fileexists(files[2]));
}

// Undo takes every rename back: the tree is as before, byte for byte.
TEST_F(NamesFromTags, UndoRestoresTheNames) {
  const RFelder abba{.artist = "ABBA", .titel = "Waterloo"};
  const std::vector<std::string> files = {mp3("a.mp3", abba), mp3("b.mp3", abba),
                                          mp3("s/c.mp3", {.artist = "Queen", .titel = "Bo"})};
  const auto vorher = baum();
  const RLaufergebnis r = beide(files, {});
  ASSERT_EQ(r.operationen.size(), 3u);
  ASSERT_NE(baum(), vorher);
  const auto letzter = letzterlauf();
  ASSERT_TRUE(letzter.has_value());
  EXPECT_EQ(letzter->funktion, "rename from-tags");
  RRueckplan plan;
  std::string fehler;
  ASSERT_TRUE(rueckgaengig(letzter->id, plan, fehler)) << fehler;
  for (const auto& s : plan.schritte) EXPECT_EQ(s.stand, RRueckStand::offen) << s.grund;
  EXPECT_EQ(baum(), vorher);
}

}  // namespace
}  // namespace kb
