#include "functions/organise/tagbatch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "functions/organise/undo.h"
#include "sortfixture.h"
#include "tagreadback.h"
#include "tags/tagbytes.h"
#include "tags/tagstates.h"

namespace kb {
namespace {

using test::readfile;
using test::writefile;
using test::tagreadback::einfachganz;
using test::tagreadback::mutagen;
using namespace test::tagbytes;

// The checks before the question, in their order: the first that fails names the message.
TEST(TagBatchStart, TheChecksRefuseContradictionsAndIncompleteFieldLists) {
  TdynGrid liste("test");
  liste.setcolcount(1);
  liste.setrowcount(1);
  liste.setcell(0, 0, "/m/a.mp3");
  TdynGrid leer("test");
  leer.setcolcount(1);
  leer.setrowcount(1);
  using F = RBatchFeld;
  using V = RBatchVorgang;
  const auto mit = [](auto aendern) {
    RTagsBatchOptionen o;
    aendern(o);
    return o;
  };
  const struct {
    RTagsBatchOptionen o;
    const char* text;  // nullptr: the start is allowed
  } cases[] = {
      {mit([](auto& o) { o.v1nachv2 = o.v2nachv1 = true; }),
       "Fehlerhafte Einstellung: ID3v1 zu ID3v2 kopieren + ID3v2 zu ID3v1 kopieren!"},
      {mit([](auto& o) { o.v1nachv2 = o.v2weg = true; }),
       "Fehlerhafte Einstellung: ID3v1 zu ID3v2 kopieren + ID3v2 löschen!"},
      {mit([](auto& o) { o.v2nachv1 = o.v1weg = true; }),
       "Fehlerhafte Einstellung: ID3v2 zu ID3v1 kopieren + ID3v1 löschen!"},
      {mit([](auto& o) { o.v1nachv2 = o.v1weg = true; }), nullptr},
      {mit([](auto& o) { o.v2nachv1 = o.v2weg = true; }), nullptr},
      // Two lists without a choice name the same (no) field.
      {mit([](auto& o) { o.einzeltag = true; }),
       "Einzeltag kopieren falsch ausgefüllt (quelle=ziel)!"},
      {mit([](auto& o) {
         o.einzeltag = true;
         o.quelle = o.ziel = F::titel;
         o.vorgang = V::kopieren;
       }),
       "Einzeltag kopieren falsch ausgefüllt (quelle=ziel)!"},
      {mit([](auto& o) {
         o.einzeltag = true;
         o.quelle = F::titel;
       }),
       "Einzeltag kopieren unvollständig ausgefüllt!"},
      {mit([](auto& o) {
         o.einzeltag = true;
         o.ziel = F::titel;
         o.vorgang = V::kopieren;
       }),
       "Einzeltag kopieren unvollständig ausgefüllt!"},
      {mit([](auto& o) {
         o.einzeltag = true;
         o.quelle = F::titel;
         o.vorgang = V::tauschen;
       }),
       "Einzeltag kopieren unvollständig ausgefüllt!"},
      // Deleting needs only a source.
      {mit([](auto& o) {
         o.einzeltag = true;
         o.quelle = F::genre;
         o.vorgang = V::loeschen;
       }),
       nullptr},
      // The field lists count only while the single-field operation is ticked.
      {mit([](auto& o) { o.quelle = F::titel; }), nullptr},
  };
  for (const auto& c : cases) {
    const auto fehler = pruefetagsbatch(liste, c.o);
    if (c.text == nullptr) {
      EXPECT_FALSE(fehler.has_value()) << fehler->text;
      continue;
    }
    ASSERT_TRUE(fehler.has_value()) << c.text;
    EXPECT_EQ(fehler->text, c.text);
    EXPECT_TRUE(fehler->warnung);
  }
  const auto keine = pruefetagsbatch(leer, RTagsBatchOptionen{});
  ASSERT_TRUE(keine.has_value());
  EXPECT_EQ(keine->text, "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!");
  EXPECT_FALSE(keine->warnung);
}

// A cover's file name: beside the media file, its type text made a valid name part, a number
// for every cover after the first, the extension by the stored bytes.
TEST(TagBatchCovers, NamesAndExtensions) {
  const struct {
    const char* pfad;
    std::uint8_t typ;
    std::size_t k;
    const char* endung;
    const char* name;
  } namen[] = {
      {"/m/a.mp3", 3, 0, ".jpg", "/m/a_CoverCover (front).jpg"},
      {"/m/a.mp3", 4, 1, ".png", "/m/a_CoverCover (back) 1.png"},
      {"/m/a.mp3", 21, 0, ".jpg", "/m/a_CoverOther.jpg"},
      {"/m/a.mp3", 255, 2, ".jpg", "/m/a_CoverOther 2.jpg"},
      // "/" in the type text would point into a folder.
      {"/m/a.mp3", 20, 0, ".png", "/m/a_CoverPublisher Studio logotype.png"},
      // The extension of the file name only.
      {"/m/Vol.2/track", 3, 0, ".jpg", "/m/Vol.2/track_CoverCover (front).jpg"},
  };
  for (const auto& n : namen)
    EXPECT_EQ(covername(n.pfad, n.typ, n.k, n.endung, " "), n.name) << n.pfad;

  const struct {
    std::string kopf;
    const char* endung;
  } bilder[] = {
      {"\xFF\xD8\xFF\xE0", ".jpg"},
      {"\x89PNG\r\n\x1a\n", ".png"},
      {"BM" + std::string(30, '\0'), ".bmp"},
      {"GIF89a", ".gif"},
      {std::string("II*\0", 4), ".tiff"},
      {std::string("MM\0*", 4), ".tiff"},
      {"II\xBC\x01", ".wdp"},
      {"<svg", ""},
      {"", ""},
  };
  for (const auto& b : bilder) {
    const std::string daten = b.kopf + std::string(40, 'x');
    EXPECT_EQ(coverendung(Tbytes(daten.begin(), daten.end())), b.endung) << b.kopf;
  }
}

class TagBatch : public test::sortfixture::TSammlung {
 protected:
  RLaufergebnis batch(const std::vector<std::string>& pfade, const RTagsBatchOptionen& o,
                      bool probelauf) {
    return lauf("tag batch", einstellungen(o), pfade, probelauf,
                [&](const TdynGrid& grid, iDateioperationen& ops, TStatusModel& st) {
                  return tagsbatch(grid, o, ops, st);
                });
  }
  // Dry run and real run list the same; at most one tag write per file.
  RLaufergebnis beide(const std::vector<std::string>& pfade, const RTagsBatchOptionen& o) {
    const RLaufergebnis r = probeundecht([&](bool p) { return batch(pfade, o, p); });
    for (const std::string& p : pfade)
      EXPECT_LE(std::count_if(
                    r.operationen.begin(), r.operationen.end(),
                    [&](const ROperation& op) { return op.art == ROpArt::tags && op.von == p; }),
                1)
          << p;
    return r;
  }

  std::string datei(const std::string& relativ, const std::string& inhalt) {
    const std::string p = pfad(relativ);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    writefile(p, inhalt);
    return p;
  }
  static std::string audio() { return test::mpegframes(10, 'a'); }
  // The MPEG frames of an MP3 file, wherever its tags put them.
  static bool audiounveraendert(const std::string& datei) {
    return readfile(datei).find(audio()) != std::string::npos;
  }

  // An MP3 with only an ID3v1 tag holding these fields.
  std::string nurv1(const std::string& relativ, const RSimpleTags& felder) {
    const std::string p = datei(relativ, audio());
    TSimpleTag tag;
    EXPECT_TRUE(tag.loadfromfile(p));
    tag.supportedtags() = felder;
    EXPECT_TRUE(tag.savetofile(p)) << tag.error();
    return p;
  }
  // An MP3 with an ID3v2 tag of these fields (and covers) and an ID3v1 tag of `v1`.
  std::string beidetags(const std::string& relativ, const RAdvancedTags& felder,
                        const std::vector<std::pair<std::uint8_t, std::string>>& covers = {},
                        const std::optional<RSimpleTags>& v1 = std::nullopt) {
    const std::string p = datei(relativ, audio());
    TAdvancedTag tag;
    EXPECT_TRUE(tag.loadfromfile(p, true)) << tag.error();
    tag.supportedtags() = felder;
    for (std::size_t k = 0; k < covers.size(); ++k) {
      const std::string bild =
          datei("bild" + std::to_string(k) + (covers[k].second[0] == '\x89' ? ".png" : ".jpg"),
                covers[k].second);
      EXPECT_TRUE(tag.SetCoverFromFile(bild, covers[k].first));
      ::unlink(bild.c_str());
    }
    EXPECT_TRUE(tag.savetofile(p, nullptr, true)) << tag.error();
    if (v1) {
      TSimpleTag simple;
      EXPECT_TRUE(simple.loadfromfile(p));
      simple.supportedtags() = *v1;
      EXPECT_TRUE(simple.savetofile(p)) << simple.error();
    }
    return p;
  }
  static std::string jpeg(std::size_t groesse, char f) {
    return std::string("\xFF\xD8\xFF\xE0", 4) + std::string(groesse - 4, f);
  }
  static std::string png(std::size_t groesse, char f) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + std::string(groesse - 8, f);
  }

  std::vector<std::string> log() const { return status->texts().log; }

  void rueckgaengigmachen() {
    const auto letzter = letzterlauf();
    ASSERT_TRUE(letzter.has_value());
    EXPECT_EQ(letzter->funktion, "tag batch");
    RRueckplan plan;
    std::string fehler;
    ASSERT_TRUE(rueckgaengig(letzter->id, plan, fehler)) << fehler;
    for (const auto& s : plan.schritte) EXPECT_EQ(s.stand, RRueckStand::offen) << s.grund;
  }
};

RSimpleTags v1felder() {
  RSimpleTags s;
  s.Track = "7";
  s.Title = "Waterloo";
  s.Artist = "ABBA";
  s.Album = "Gold";
  s.Year = "1974";
  s.genre = "Pop";
  s.comment = "v1 note";
  return s;
}

// Copying one tag into the other and removing the source moves the tag; undo brings the file
// back byte for byte.
TEST_F(TagBatch, CopyingAndRemovingMovesATagAndUndoRestoresIt) {
  const std::string f = nurv1("a/v1.mp3", v1felder());
  const auto vorher = baum();
  RTagsBatchOptionen o;
  o.v1nachv2 = true;
  o.v1weg = true;
  const RLaufergebnis r = beide({f}, o);
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"tags a/v1.mp3"}));
  EXPECT_TRUE(log().empty()) << log().front();
  EXPECT_EQ(mutagen(f),
            "COMM=v1 note | TALB=Gold | TCON=Pop | TIT2=Waterloo | TPE1=ABBA | TRCK=7 | TYER=1974");
  EXPECT_EQ(einfachganz(f), "none");
  EXPECT_TRUE(audiounveraendert(f));
  rueckgaengigmachen();
  EXPECT_EQ(baum(), vorher);

  // The other way: the advanced fields into the ID3v1 tag, the advanced tag removed.
  RAdvancedTags a;
  a.Track = "3/12";
  a.Title = "SOS";
  a.Artist = "ABBA";
  a.Year = "1975";
  a.comment = "adv";
  const std::string g = beidetags("b/v2.mp3", a);
  RTagsBatchOptionen u;
  u.v2nachv1 = true;
  u.v2weg = true;
  beide({g}, u);
  EXPECT_TRUE(log().empty()) << log().front();
  EXPECT_EQ(mutagen(g), "none");
  EXPECT_EQ(einfachganz(g), "3|SOS|ABBA||1975||adv");
  EXPECT_TRUE(audiounveraendert(g));
}

// A tag is copied only when it has a title, an artist or an album: an ID3v1 tag of a year and a
// comment writes nothing.
TEST_F(TagBatch, ATagWithoutTitleArtistOrAlbumIsNotCopied) {
  RSimpleTags s;
  s.Year = "1999";
  s.comment = "only this";
  const std::string f = nurv1("a.mp3", s);
  const auto vorher = baum();
  RTagsBatchOptionen o;
  o.v1nachv2 = true;
  const RLaufergebnis r = beide({f}, o);
  EXPECT_TRUE(r.operationen.empty());
  EXPECT_EQ(baum(), vorher);
  EXPECT_FALSE(letzterlauf().has_value());
}

// One field in both tags, each tag with its own fields; the other frames and the covers stay.
TEST_F(TagBatch, TheFieldOperationWorksInEachTagOnItsOwn) {
  RAdvancedTags a;
  a.Title = "T2";
  a.Artist = "A2";
  a.Album = "L2";
  a.genre = "Rock";
  a.comment = "C2";
  RSimpleTags s;
  s.Title = "T1";
  s.Artist = "A1";
  s.Album = "L1";
  s.genre = "Pop";
  using F = RBatchFeld;
  using V = RBatchVorgang;
  const struct {
    F quelle;
    V vorgang;
    std::optional<F> ziel;
    const char* v2;
    const char* v1;
  } cases[] = {
      {F::titel, V::tauschen, F::artist,
       "APIC 3 image/jpeg 200 | COMM=C2 | TALB=L2 | TCON=Rock | TIT2=A2 | TPE1=T2",
       "0|A1|T1|L1||Pop|"},
      {F::album, V::verschieben, F::kommentar,
       "APIC 3 image/jpeg 200 | COMM=L2 | TCON=Rock | TIT2=T2 | TPE1=A2", "0|T1|A1|||Pop|L1"},
      {F::titel, V::kopieren, F::album,
       "APIC 3 image/jpeg 200 | COMM=C2 | TALB=T2 | TCON=Rock | TIT2=T2 | TPE1=A2",
       "0|T1|A1|T1||Pop|"},
      {F::genre, V::loeschen, std::nullopt,
       "APIC 3 image/jpeg 200 | COMM=C2 | TALB=L2 | TIT2=T2 | TPE1=A2", "0|T1|A1|L1|||"},
  };
  for (const auto& c : cases) {
    const std::string f = beidetags("f" + std::to_string(static_cast<int>(c.vorgang)) + ".mp3", a,
                                    {{3, jpeg(200, 'j')}}, s);
    RTagsBatchOptionen o;
    o.einzeltag = true;
    o.quelle = c.quelle;
    o.vorgang = c.vorgang;
    o.ziel = c.ziel;
    const RLaufergebnis r = beide({f}, o);
    EXPECT_EQ(r.fehler, 0);
    EXPECT_EQ(mutagen(f), c.v2) << f;
    EXPECT_EQ(einfachganz(f), c.v1) << f;
    EXPECT_TRUE(audiounveraendert(f));
  }
}

// The covers are saved beside the file with their stored bytes, before anything removes them;
// a name that is taken (another file of the same name in the folder) is never overwritten.
TEST_F(TagBatch, CoversAreExportedBeforeTheTagGoesAndNeverOverAnotherFile) {
  const std::string vorne = jpeg(300, 'f');
  const std::string hinten = png(200, 'b');
  RAdvancedTags a;
  a.Title = "Waterloo";
  const std::string mp3 = beidetags("a.mp3", a, {{3, vorne}, {4, hinten}});
  // A second file whose covers get the same names, and a cover of an unknown type.
  const std::string zweite = beidetags("a.MP3", a, {{3, jpeg(100, 'z')}, {42, png(90, 'o')}});
  const auto vorher = baum();
  RTagsBatchOptionen o;
  o.coverexport = true;
  o.v2weg = true;
  const RLaufergebnis r = beide({mp3, zweite}, o);
  EXPECT_EQ(r.fehler, 0);
  EXPECT_TRUE(log().empty()) << log().front();
  EXPECT_EQ(kurz(r),
            (std::vector<std::string>{"copy a.mp3 -> a_CoverCover (front).jpg",
                                      "copy a.mp3 -> a_CoverCover (back) 1.png", "tags a.mp3",
                                      "copy a.MP3 -> a_CoverCover (front) (1).jpg",
                                      "copy a.MP3 -> a_CoverOther 1.png", "tags a.MP3"}));
  EXPECT_EQ(readfile(pfad("a_CoverCover (front).jpg")), vorne);
  EXPECT_EQ(readfile(pfad("a_CoverCover (back) 1.png")), hinten);
  EXPECT_EQ(readfile(pfad("a_CoverCover (front) (1).jpg")), jpeg(100, 'z'));
  EXPECT_EQ(readfile(pfad("a_CoverOther 1.png")), png(90, 'o'));
  EXPECT_EQ(mutagen(mp3), "none");
  // Kept by this run's documented rule: the simple tag is written back with the covers' work.
  EXPECT_EQ(einfachganz(mp3), "0||||||");
  rueckgaengigmachen();
  EXPECT_EQ(baum(), vorher);
}

// A tag that could not be read is never written back: the single-field operation goes to the
// ID3v1 tag alone, and the unreadable advanced tag's bytes stay.
TEST_F(TagBatch, AnUnreadableTagIsNeverSaved) {
  using test::tagstates::RTag;
  const std::string f =
      test::tagstates::mp3withtags(pfad("u.mp3"), "T", RTag::unreadable, RTag::present, 'u');
  const std::string kopf = readfile(f).substr(0, 10);
  RTagsBatchOptionen o;
  o.einzeltag = true;
  o.quelle = RBatchFeld::titel;
  o.vorgang = RBatchVorgang::kopieren;
  o.ziel = RBatchFeld::album;
  beide({f}, o);
  const std::string meldungen = testing::PrintToString(log());
  EXPECT_NE(meldungen.find("Fehler beim Laden des Tag"), std::string::npos) << meldungen;
  EXPECT_EQ(readfile(f).substr(0, 10), kopf);
  EXPECT_EQ(einfachganz(f), "0|T1||T1|||");
}

// Covers removed, the file's other frames kept.
TEST_F(TagBatch, RemovingCoversKeepsTheRest) {
  RAdvancedTags a;
  a.Title = "Waterloo";
  a.Album = "Gold";
  const std::string f = beidetags("c.mp3", a, {{3, jpeg(150, 'c')}});
  RTagsBatchOptionen o;
  o.coverweg = true;
  const RLaufergebnis r = beide({f}, o);
  EXPECT_EQ(r.fehler, 0);
  EXPECT_EQ(mutagen(f), "TALB=Gold | TIT2=Waterloo");
  EXPECT_TRUE(audiounveraendert(f));
}

// A removal never loses what was to be kept: a tag whose fields could not go into the other one
// (a FLAC file has no ID3v1 tag) and a tag whose covers could not all be exported (a name too
// long) stay, each with its reason in the list and the log.
TEST_F(TagBatch, ATagStaysWhenItsFieldsOrCoversCouldNotBeSaved) {
  const std::string flac =
      datei("a.flac", "fLaC" + block(0, Bytes(34, 's')) +
                          block(4, comments({"TITLE=Waterloo", "ARTIST=ABBA"}), true) +
                          Bytes("\xFF\xF8\x69\x08", 4) + Bytes(3000, 'a'));
  RAdvancedTags a;
  a.Title = "SOS";
  const std::string lang = beidetags(std::string(236, 'x') + ".mp3", a, {{3, jpeg(300, 'f')}});
  const auto vorher = baum();

  RTagsBatchOptionen hin;
  hin.v2nachv1 = true;
  hin.v2weg = true;
  RLaufergebnis r = beide({flac}, hin);
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"skip a.flac"}));
  EXPECT_EQ(r.operationen.front().grund,
            "Der ID3v2 Tag bleibt, weil er nicht in den ID3v1 Tag kopiert werden konnte");

  RTagsBatchOptionen covers;
  covers.coverexport = true;
  covers.v2weg = true;
  covers.coverweg = true;
  r = beide({lang}, covers);
  const std::string meldungen = testing::PrintToString(log());
  EXPECT_NE(meldungen.find("Fehler beim Exportieren des Covers"), std::string::npos) << meldungen;
  EXPECT_NE(meldungen.find("Der ID3v2 Tag bleibt, weil nicht alle Cover exportiert werden konnten"),
            std::string::npos)
      << meldungen;
  EXPECT_NE(meldungen.find("Die Cover bleiben, weil nicht alle exportiert werden konnten"),
            std::string::npos)
      << meldungen;
  EXPECT_EQ(mutagen(flac), "ARTIST=ABBA | TITLE=Waterloo");
  EXPECT_EQ(mutagen(lang), "APIC 3 image/jpeg 300 | TIT2=SOS");
  // The ID3v1 write-back of the covers' work is all that happened to the MP3.
  EXPECT_EQ(einfachganz(lang), "0||||||");
  (void)vorher;
}

// The ID3v1 tag holds a number as its track: a text moved there passes the file over with a
// message the user reads, before anything is written.
TEST_F(TagBatch, ATextIntoTheTrackPassesTheFileOver) {
  RSimpleTags s = v1felder();
  const std::string f = nurv1("t.mp3", s);
  const auto vorher = baum();
  RTagsBatchOptionen o;
  o.einzeltag = true;
  o.quelle = RBatchFeld::kommentar;
  o.vorgang = RBatchVorgang::verschieben;
  o.ziel = RBatchFeld::track;
  const RLaufergebnis r = beide({f}, o);
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"skip t.mp3"}));
  EXPECT_EQ(r.operationen.front().grund, "Die Tracknummer \"v1 note\" ist keine Zahl");
  EXPECT_EQ(r.fehler, 0);
  EXPECT_EQ(baum(), vorher);
}

}  // namespace
}  // namespace kb
