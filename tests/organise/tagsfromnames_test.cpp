#include "functions/organise/tagsfromnames.h"

#include <gtest/gtest.h>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "functions/organise/undo.h"
#include "interop/peerrun.h"
#include "sortfixture.h"
#include "tagreadback.h"
#include "tags/tagbytes.h"
#include "tags/tagstates.h"

namespace kb {
namespace {

using test::readfile;
using test::writefile;
using test::tagreadback::einfach;
using test::tagreadback::mutagen;
using namespace test::tagbytes;

// The fields cut out of a name, as "feld=wert" for each that is set, in the lists' order.
std::string zerlegt(const RFelder& felder) {
  static const char* const namen[] = {"",      "track", "titel", "artist",
                                      "album", "jahr",  "genre", "kommentar"};
  std::string text;
  for (std::size_t k = 1; k < felder.size(); ++k)
    if (!felder[k].empty())
      text += (text.empty() ? "" : " ") + std::string(namen[k]) + "=" + felder[k];
  return text;
}

RTagsAusNamenOptionen zerlegend() {
  RTagsAusNamenOptionen o;
  o.zerlegen = true;
  return o;
}

// The scheme's cut of a name, case by case: the separators, the blank rule at the first and the
// last position, the fallback field, an empty second separator.
TEST(TagsFromNamesSplit, TheSchemeCutsTheName) {
  const RSortFeld K = RSortFeld::keins;
  const auto mit = [](auto aendern) {
    RTagsAusNamenOptionen o = zerlegend();
    aendern(o);
    return o;
  };
  const RTagsAusNamenOptionen standard = zerlegend();
  const RTagsAusNamenOptionen leerzeichen = mit([](auto& o) { o.nurmitleerzeichen = true; });
  const struct {
    const char* name;
    RTagsAusNamenOptionen optionen;
    const char* felder;
  } cases[] = {
      {"Waterloo - ABBA", standard, "titel=Waterloo artist=ABBA"},
      {"  Waterloo-ABBA  ", standard, "titel=Waterloo artist=ABBA"},
      // Text after the second separator goes to the empty third list and is dropped.
      {"Waterloo-ABBA-Gold", standard, "titel=Waterloo artist=ABBA"},
      {"Waterloo-ABBA-Gold", mit([](auto& o) { o.trenner[1].clear(); }),
       "titel=Waterloo artist=ABBA-Gold"},
      // The last character belongs to its segment, also when it is the separator.
      {"Waterloo-", standard, "titel=Waterloo-"},
      {"-Waterloo", standard, "artist=Waterloo"},
      {"-", standard, "titel=-"},
      {"Anne-Marie - Song", leerzeichen, "titel=Anne-Marie artist=Song"},
      {"Anne-Marie-Song", leerzeichen, "titel=Anne-Marie-Song"},
      // A separator at the first position has nothing before it: no separator at all.
      {"- Song", leerzeichen, "titel=- Song"},
      // At the last position the segment ends anyway, and the separator counts.
      {"Song -", leerzeichen, "titel=Song -"},
      {"Waterloo", standard, "titel=Waterloo"},
      {"Waterloo", mit([](auto& o) { o.sonst = RSortFeld::artist; }), "artist=Waterloo"},
      {"Waterloo", mit([&](auto& o) { o.sonst = K; }), ""},
      {"", standard, ""},
      {"01-Waterloo_ABBA+Gold", mit([](auto& o) {
         o.felder = {RSortFeld::track, RSortFeld::titel, RSortFeld::artist, RSortFeld::album};
         o.trenner = {"-", "_", "+"};
       }),
       "track=01 titel=Waterloo artist=ABBA album=Gold"},
      {"1975 x Pop x gut", mit([](auto& o) {
         o.felder = {RSortFeld::jahr, RSortFeld::genre, RSortFeld::kommentar, RSortFeld::keins};
         o.trenner = {"x", "x", "x"};
       }),
       "jahr=1975 genre=Pop kommentar=gut"},
      // Only the first character of a separator counts; a character of several bytes is one.
      {"Waterloo-ABBA", mit([](auto& o) { o.trenner[0] = "-="; }), "titel=Waterloo artist=ABBA"},
      {"Waterloo – ABBA", mit([](auto& o) { o.trenner[0] = "–"; }), "titel=Waterloo artist=ABBA"},
      {"Waterloo - ABBA", mit([&](auto& o) { o.felder[0] = K; }), "artist=ABBA"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zerlegt(dateinamezerlegen(c.name, c.optionen)), c.felder) << "\"" << c.name << "\"";
}

TEST(TagsFromNamesSplit, TheStartChecks) {
  TdynGrid leer("test");
  leer.setcolcount(1);
  leer.setrowcount(1);
  TdynGrid liste("test");
  liste.setcolcount(1);
  liste.setrowcount(1);
  liste.setcell(0, 0, "/m/a.mp3");
  RTagsAusNamenOptionen o;
  EXPECT_FALSE(pruefetagsausnamen(liste, o).has_value());
  const auto keine = pruefetagsausnamen(leer, o);
  ASSERT_TRUE(keine.has_value());
  EXPECT_EQ(keine->text, "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!");
  for (std::size_t k = 0; k < 3; ++k) {
    RTagsAusNamenOptionen t;
    t.felder = {RSortFeld::titel, RSortFeld::artist, RSortFeld::album, RSortFeld::jahr};
    t.trenner[k].clear();
    const auto fehler = pruefetagsausnamen(liste, t);
    ASSERT_TRUE(fehler.has_value()) << k;
    EXPECT_EQ(fehler->text, "Einer der benötigten Separatoren wurde nicht angegeben !");
    EXPECT_TRUE(fehler->warnung);
    for (std::size_t j = k + 1; j < 4; ++j) t.felder[j] = RSortFeld::keins;
    EXPECT_FALSE(pruefetagsausnamen(liste, t).has_value()) << k;
  }
}

class TagsFromNames : public test::sortfixture::TSammlung {
 protected:
  RLaufergebnis eintragen(const std::vector<std::string>& pfade, const RTagsAusNamenOptionen& o,
                          bool probelauf) {
    return lauf("tag from-names", einstellungen(o), pfade, probelauf,
                [&](const TdynGrid& grid, iDateioperationen& ops, TStatusModel& st) {
                  return tagsausdateinamen(grid, o, ops, st);
                });
  }
  RLaufergebnis beide(const std::vector<std::string>& pfade, const RTagsAusNamenOptionen& o) {
    const RLaufergebnis r = probeundecht([&](bool p) { return eintragen(pfade, o, p); });
    // One write per file, whatever it does to the file's two tags.
    for (const ROperation& op : r.operationen)
      if (op.art == ROpArt::tags) {
        EXPECT_EQ(std::count_if(r.operationen.begin(), r.operationen.end(),
                                [&](const ROperation& o2) { return o2.von == op.von; }),
                  1)
            << op.von;
      }
    return r;
  }

  // A picture file of `groesse` bytes with the header of its type.
  std::string bild(const std::string& relativ, std::size_t groesse, char fuellung = 'p') {
    const bool png = relativ.ends_with(".png");
    const std::string kopf =
        png ? std::string("\x89PNG\r\n\x1a\n", 8) : std::string("\xFF\xD8\xFF\xE0", 4);
    return datei(relativ, kopf + std::string(groesse - kopf.size(), fuellung));
  }
  std::string datei(const std::string& relativ, const std::string& inhalt) {
    const std::string p = pfad(relativ);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    writefile(p, inhalt);
    return p;
  }

  // An MP3 whose ID3v2 tag has a title, an album, a composer, a private frame and a back
  // cover, and whose ID3v1 tag has a title and an album.
  std::string reich(const std::string& relativ) {
    const std::string p = datei(relativ, id3(3, frame(3, "TIT2", Bytes("\0Old", 4)) +
                                                    frame(3, "TALB", Bytes("\0Old Album", 10)) +
                                                    frame(3, "TCOM", Bytes("\0Composer", 9)) +
                                                    frame(3, "PRIV", Bytes("owner\0data", 10))) +
                                             test::mpegframes(10, 'a'));
    TAdvancedTag tag;
    EXPECT_TRUE(tag.loadfromfile(p, true)) << tag.error();
    EXPECT_TRUE(tag.SetCoverFromFile(bild("back.png", 300, 'b'), 4));
    EXPECT_TRUE(tag.savetofile(p, nullptr, true)) << tag.error();
    TSimpleTag simple;
    EXPECT_TRUE(simple.loadfromfile(p));
    simple.supportedtags().Title = "Old";
    simple.supportedtags().Album = "Old Album";
    EXPECT_TRUE(simple.savetofile(p)) << simple.error();
    return p;
  }

  // A FLAC file made by the encoder, with a title comment.
  std::string flac(const std::string& relativ) {
    const std::string wav =
        datei(relativ + ".wav", test::pcmwav(1, 16, 8000, test::swellingnoise(2)));
    test::runtool({"flac", "--silent", "--force", "-T", "TITLE=Old", "-o", pfad(relativ), wav});
    ::unlink(wav.c_str());
    return pfad(relativ);
  }
  // The encoder's own check of a FLAC file: the audio is whole.
  static bool heil(const std::string& datei) {
    std::string out;
    std::string err;
    return runprocesscaptured({"flac", "--silent", "--test", datei}, out, err, 60000, 1 << 20);
  }

  std::vector<std::string> log() const { return status->texts().log; }
};

// The fields from the name in both tags of an MP3, the album from the folder above the disc
// folder; the other fields stay.
TEST_F(TagsFromNames, TheNameAndTheFolderGiveTheFields) {
  const std::string f = reich("Gold/CD2/Waterloo - ABBA.mp3");
  RTagsAusNamenOptionen o = zerlegend();
  o.albumausordner = true;
  const RLaufergebnis r = beide({f}, o);
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"tags Gold/CD2/Waterloo - ABBA.mp3"}));
  EXPECT_EQ(r.fehler, 0);
  EXPECT_TRUE(log().empty()) << log().front();
  EXPECT_EQ(mutagen(f),
            "APIC 4 image/png 300 | PRIV owner | TALB=Gold | TCOM=Composer | "
            "TIT2=Waterloo | TPE1=ABBA");
  EXPECT_EQ(einfach(f), "Waterloo|ABBA|Gold||");
}

// Typed values win over the folder; rating and group go into the advanced tag alone.
TEST_F(TagsFromNames, FixedValuesWinAndTheRatingIsAdvancedOnly) {
  const std::string f = reich("Gold/CD2/Waterloo - ABBA.mp3");
  RTagsAusNamenOptionen o = zerlegend();
  o.albumausordner = true;
  o.album = "Arrival";
  o.jahr = "1976";
  o.genre = "Pop";
  o.wertung = 4;
  o.gruppe = "Fav";
  beide({f}, o);
  const std::string v2 = mutagen(f);
  EXPECT_NE(v2.find("TALB=Arrival"), std::string::npos) << v2;
  EXPECT_NE(v2.find("TYER=1976"), std::string::npos) << v2;
  EXPECT_NE(v2.find("TCON=Pop"), std::string::npos) << v2;
  EXPECT_NE(v2.find("POPM "), std::string::npos) << v2;
  EXPECT_EQ(einfach(f), "Waterloo|ABBA|Arrival|1976|Pop");
  TAdvancedTag tag;
  ASSERT_TRUE(tag.loadfromfile(f, true));
  EXPECT_EQ(tag.supportedtags().v_rating, 4);
  EXPECT_EQ(tag.supportedtags().v_groups, "Fav");
  // Empty typed values do not count: the folder gives the album.
  o.album = "";
  o.jahr = "";
  beide({f}, o);
  EXPECT_NE(mutagen(f).find("TALB=Gold"), std::string::npos);
}

// Without merging the file ends up with exactly the fields this function sets.
TEST_F(TagsFromNames, WithoutMergingOnlyTheNewFieldsAreWritten) {
  const std::string f = reich("x/Waterloo - ABBA.mp3");
  RTagsAusNamenOptionen o = zerlegend();
  o.zusammenfuehren = false;
  beide({f}, o);
  EXPECT_EQ(mutagen(f), "TIT2=Waterloo | TPE1=ABBA");
  EXPECT_EQ(einfach(f), "Waterloo|ABBA|||");
  EXPECT_NE(readfile(f).find(test::mpegframes(10, 'a')), std::string::npos);
}

// A FLAC file carries no ID3v1 tag: the comments are written, the log says why the simple tag
// was not, and the change counts as done.
TEST_F(TagsFromNames, AFlacFileGetsItsCommentsAndANoteForTheSimpleTag) {
  const std::string f = flac("Waterloo - ABBA.flac");
  const RLaufergebnis r = beide({f}, zerlegend());
  EXPECT_EQ(r.fehler, 0);
  ASSERT_EQ(r.operationen.size(), 1u);
  EXPECT_TRUE(r.operationen[0].ok);
  EXPECT_EQ(mutagen(f), "ARTIST=ABBA | TITLE=Waterloo");
  EXPECT_EQ(log(), (std::vector<std::string>{
                       f,
                       ">Es ist ein Fehler beim Speichern des Tags (V1/simple) aufgetreten:\r "
                       "(Dieser Dateityp kann kein ID3v1-Tag aufnehmen)",
                       ""}));
  EXPECT_TRUE(heil(f));

  // A type that carries neither tag the run may write is passed over, with why.
  const std::string w =
      datei("Waterloo - ABBA.wav", test::pcmwav(1, 16, 8000, std::string(800, '\x10')));
  const std::string wav = readfile(w);
  for (const bool erweitert : {true, false}) {
    RTagsAusNamenOptionen o = zerlegend();
    o.erweitert = erweitert;
    const RLaufergebnis s = beide({w, f}, o);
    ASSERT_EQ(s.operationen.size(), 2u);
    EXPECT_EQ(zeile(s.operationen[0]), "skip " + w);
    EXPECT_EQ(s.operationen[0].grund, "Dieser Dateityp kann die gewählten Tags nicht aufnehmen");
    EXPECT_EQ(zeile(s.operationen[1]), erweitert ? "tags " + f : "skip " + f)
        << s.operationen[1].grund;
    EXPECT_TRUE(readfile(w) == wav);
  }
}

// The cover: the first picture in the folder, or a named one beside the media file. It takes
// the place of the front cover, so a second run leaves one front cover; other covers stay.
TEST_F(TagsFromNames, TheCoverReplacesTheFrontCover) {
  const std::string a = reich("auto/Waterloo - ABBA.mp3");
  bild("auto/cover.jpg", 500);
  const std::string b = reich("named/SOS - ABBA.mp3");
  bild("named/folder.png", 700);
  bild("named/other.png", 800);
  RTagsAusNamenOptionen o = zerlegend();
  o.cover = std::string(erstesbildimordner);
  beide({a}, o);
  EXPECT_EQ(mutagen(a),
            "APIC 3 image/jpeg 500 | APIC 4 image/png 300 | PRIV owner | "
            "TALB=Old Album | TCOM=Composer | TIT2=Waterloo | TPE1=ABBA");
  o.cover = "folder.png";
  beide({b}, o);
  beide({b}, o);
  EXPECT_EQ(mutagen(b),
            "APIC 3 image/png 700 | APIC 4 image/png 300 | PRIV owner | "
            "TALB=Old Album | TCOM=Composer | TIT2=SOS | TPE1=ABBA");
  // Another picture replaces it in turn; so does a full path.
  o.cover = pfad("named/other.png");
  beide({b}, o);
  EXPECT_EQ(mutagen(b).substr(0, 44), "APIC 3 image/png 800 | APIC 4 image/png 300 ");
  // A picture too small to be read back as a cover is still replaced, not added once more.
  const std::string c = reich("tiny/Fernando - ABBA.mp3");
  bild("tiny/cover.jpg", 60);
  o.cover = "cover.jpg";
  beide({c}, o);
  beide({c}, o);
  EXPECT_EQ(mutagen(c).substr(0, 43), "APIC 3 image/jpeg 60 | APIC 4 image/png 300");
  EXPECT_TRUE(log().empty());
}

// A cover that cannot be read is logged for its file; that file's fields are still written and
// the run goes on with the next file.
TEST_F(TagsFromNames, AnUnreadableCoverIsLoggedAndTheRunGoesOn) {
  const std::vector<std::string> files = {reich("x/Waterloo - ABBA.mp3"),
                                          reich("x/SOS - ABBA.mp3")};
  RTagsAusNamenOptionen o = zerlegend();
  o.cover = "missing.jpg";
  const RLaufergebnis r = beide(files, o);
  EXPECT_EQ(r.fehler, 0);
  EXPECT_EQ(kurz(r),
            (std::vector<std::string>{"tags x/Waterloo - ABBA.mp3", "tags x/SOS - ABBA.mp3"}));
  ASSERT_EQ(log().size(), 6u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(log()[3 * k], files[k]);
    EXPECT_EQ(log()[3 * k + 1].rfind(
                  ">Das Cover konnte nicht gelesen werden: " + pfad("x/missing.jpg"), 0),
              0u)
        << log()[3 * k + 1];
    EXPECT_NE(mutagen(files[k]).find("APIC 4 image/png 300 | PRIV owner"), std::string::npos);
  }
  EXPECT_NE(mutagen(files[0]).find("TIT2=Waterloo"), std::string::npos);
  EXPECT_NE(mutagen(files[1]).find("TIT2=SOS"), std::string::npos);
}

// With merging, an advanced tag that could not be read is logged and never written over; the
// simple tag is still written.
TEST_F(TagsFromNames, ATagThatFailedToLoadIsNotSaved) {
  using namespace test::tagstates;
  const std::string f =
      mp3withtags(pfad("Waterloo - ABBA.mp3"), "T", RTag::unreadable, RTag::present, 'a');
  const std::string vorher = readfile(f);
  const RLaufergebnis r = beide({f}, zerlegend());
  EXPECT_EQ(r.fehler, 0);
  ASSERT_GE(log().size(), 2u);
  EXPECT_EQ(log()[0], f);
  EXPECT_EQ(log()[1].rfind(">Fehler beim Laden des Tag id3v2", 0), 0u) << log()[1];
  EXPECT_EQ(einfach(f), "Waterloo|ABBA|||");
  // Everything before the ID3v1 block is as it was: the broken tag and the audio.
  const std::string jetzt = readfile(f);
  ASSERT_EQ(jetzt.size(), vorher.size());
  EXPECT_TRUE(jetzt.substr(0, jetzt.size() - 128) == vorher.substr(0, vorher.size() - 128));
  // A file none of whose tags can be written is passed over with its reason.
  const std::string g =
      mp3withtags(pfad("y/SOS - ABBA.mp3"), "T", RTag::unreadable, RTag::unreadable, 'a');
  const std::string gvorher = readfile(g);
  const RLaufergebnis s = beide({g}, zerlegend());
  ASSERT_EQ(s.operationen.size(), 1u);
  EXPECT_EQ(s.operationen[0].art, ROpArt::skip);
  EXPECT_TRUE(readfile(g) == gvorher);
}

// A track number the simple tag cannot hold would fail the write after the advanced tag was
// rewritten: the file is passed over with the reason before anything is written, in the dry run
// as in the real one.
TEST_F(TagsFromNames, ATrackThatIsNoNumberPassesTheFileOver) {
  const std::string f = reich("x - Waterloo.mp3");
  const std::string vorher = readfile(f);
  RTagsAusNamenOptionen o = zerlegend();
  o.felder = {RSortFeld::track, RSortFeld::titel, RSortFeld::keins, RSortFeld::keins};
  const RLaufergebnis r = beide({f}, o);
  EXPECT_EQ(r.fehler, 0);
  ASSERT_EQ(r.operationen.size(), 1u);
  EXPECT_EQ(r.operationen[0].art, ROpArt::skip);
  EXPECT_EQ(r.operationen[0].grund, "Die Tracknummer \"x\" ist keine Zahl");
  EXPECT_TRUE(readfile(f) == vorher);
}

// Without the advanced tag: left as it is, or removed while the simple tag is written.
TEST_F(TagsFromNames, TheAdvancedTagLeftAloneOrRemoved) {
  const std::string a = reich("a/Waterloo - ABBA.mp3");
  const std::string b = reich("b/Waterloo - ABBA.mp3");
  RTagsAusNamenOptionen o = zerlegend();
  o.erweitert = false;
  // A cover has no place without the advanced tag: it is not even looked for.
  o.cover = "missing.jpg";
  o.wertung = 5;
  const std::string v2 = mutagen(a);
  beide({a}, o);
  EXPECT_EQ(mutagen(a), v2);
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(einfach(a), "Waterloo|ABBA|Old Album||");
  o.erweiterteweg = true;
  beide({b}, o);
  EXPECT_EQ(mutagen(b), "none");
  EXPECT_EQ(einfach(b), "Waterloo|ABBA|Old Album||");
  EXPECT_NE(readfile(b).find(test::mpegframes(10, 'a')), std::string::npos);
}

// "Abbrechen" ends the run before the next file: what was written stays written.
TEST_F(TagsFromNames, AnAbortEndsTheRunBeforeTheNextFile) {
  const std::vector<std::string> files = {reich("a/Waterloo - ABBA.mp3"),
                                          reich("b/Waterloo - ABBA.mp3")};
  const std::string zweite = readfile(files[1]);
  const RTagsAusNamenOptionen o = zerlegend();
  const RLaufergebnis r = lauf("tag from-names", einstellungen(o), files, false,
                               [&](const TdynGrid& grid, iDateioperationen& ops, TStatusModel& st) {
                                 test::TAbbruchBei abbruch(st, 2);
                                 return tagsausdateinamen(grid, o, ops, st);
                               });
  EXPECT_TRUE(r.abgebrochen);
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"tags a/Waterloo - ABBA.mp3"}));
  EXPECT_TRUE(readfile(files[1]) == zweite);
}

// Undo takes every tag write back, byte for byte, whatever the write did.
TEST_F(TagsFromNames, UndoRestoresTheFilesByteForByte) {
  const std::vector<std::string> files = {reich("a/Waterloo - ABBA.mp3"), flac("a/SOS - ABBA.flac"),
                                          reich("a/Mamma Mia - ABBA.mp3")};
  bild("a/cover.png", 400);
  const auto vorher = baum();
  RTagsAusNamenOptionen o = zerlegend();
  o.cover = std::string(erstesbildimordner);
  o.albumausordner = true;
  const RLaufergebnis r = beide(files, o);
  ASSERT_EQ(r.operationen.size(), 3u);
  ASSERT_NE(baum(), vorher);
  const auto letzter = letzterlauf();
  ASSERT_TRUE(letzter.has_value());
  EXPECT_EQ(letzter->funktion, "tag from-names");
  RRueckplan plan;
  std::string fehler;
  ASSERT_TRUE(rueckgaengig(letzter->id, plan, fehler)) << fehler;
  for (const auto& s : plan.schritte) EXPECT_EQ(s.stand, RRueckStand::offen) << s.grund;
  EXPECT_EQ(baum(), vorher);

  // And the removal of the advanced tag without merging.
  o.zusammenfuehren = false;
  o.erweitert = false;
  o.erweiterteweg = true;
  beide(files, o);
  ASSERT_NE(baum(), vorher);
  ASSERT_TRUE(rueckgaengig(letzterlauf()->id, plan, fehler)) << fehler;
  EXPECT_EQ(baum(), vorher);
}

// Two runs over the same files taken back newest first: undoing the second gives each file a new
// inode, and the first is still undone. A file with a second name gets the old bytes back in its
// own inode, so the other name sees them too.
TEST_F(TagsFromNames, UndoOfTwoRunsKeepsLinksAndTakesBothBack) {
  const std::vector<std::string> files = {reich("a/Waterloo - ABBA.mp3"),
                                          reich("a/SOS - ABBA.mp3")};
  const std::string link = pfad("other/link.mp3");
  std::filesystem::create_directories(pfad("other"));
  std::filesystem::create_hard_link(files[1], link);
  const std::string original = readfile(files[1]);
  ASSERT_EQ(std::filesystem::hard_link_count(files[1]), 2u);
  const auto vorher = baum();
  RTagsAusNamenOptionen o = zerlegend();
  beide(files, o);
  o.zusammenfuehren = false;
  o.genre = "Pop";
  beide(files, o);
  ASSERT_NE(baum(), vorher);
  for (int lauf = 0; lauf < 2; ++lauf) {
    SCOPED_TRACE(lauf);
    RRueckplan plan;
    std::string fehler;
    ASSERT_TRUE(rueckgaengig(letzterlauf()->id, plan, fehler)) << fehler;
    ASSERT_EQ(plan.schritte.size(), 2u);
    for (const auto& s : plan.schritte) EXPECT_EQ(s.stand, RRueckStand::offen) << s.grund;
  }
  EXPECT_EQ(baum(), vorher);
  EXPECT_EQ(std::filesystem::hard_link_count(files[1]), 2u);
  EXPECT_TRUE(readfile(link) == original);
}

}  // namespace
}  // namespace kb
