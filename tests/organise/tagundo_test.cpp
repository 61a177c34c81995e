#include "functions/organise/tagundo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "functions/organise/journal.h"
#include "functions/organise/organiserun.h"
#include "functions/organise/realops.h"
#include "functions/organise/undo.h"
#include "organise/organisetestsupport.h"
#include "support/testsupport.h"
#include "tags/filetags.h"
#include "tags/tagbytes.h"

namespace kb {
namespace {

// Gives both tags of the file the title and saves them as the tag editor does; with `anew` over
// tags made anew instead of read from the file.
bool betitle(iDateioperationen& ops, const std::string& datei, const std::string& titel,
             bool anew = false) {
  TFileTags tags;
  if (anew)
    tags.neu(datei);
  else if (!tags.loadfromfile(datei, true))
    return false;
  tags.advanced().supportedtags().Title = titel;
  tags.simple().supportedtags().Title = titel.substr(0, 30);
  std::string fehler;
  return ops.tagsschreiben(datei, tags, tagregel::editor, true, "", fehler);
}

std::int64_t groesse(const std::string& datei) {
  struct stat st {};
  return ::stat(datei.c_str(), &st) == 0 ? st.st_size : -1;
}

// A FLAC file: stream info, a comment block with a title, and `frames` bytes after the frame
// start.
std::string flac(const std::string& title, std::size_t frames) {
  using test::tagbytes::block;
  using test::tagbytes::comments;
  std::string info(34, '\0');
  info[0] = 0x10;
  info[2] = 0x10;
  info[10] = 0x0A;
  info[11] = static_cast<char>(0xC4);
  info[12] = 0x42;
  info[13] = static_cast<char>(0xF0);
  return "fLaC" + block(0, info) + block(4, comments({"TITLE=" + title}), true) + "\xFF\xF8" +
         std::string(frames, '\x55');
}

// Undo of a tag write rebuilds the file byte for byte from the kept bytes. Of a large file only
// the old head and tail around the audio are kept; of a small one the whole file.
TEST(TagUndo, RestoresTheFileByteForByteKeepingOnlyWhatDiffers) {
  const struct {
    const char* name;
    std::string datei;
    std::string inhalt;
    std::string vorher;  // title written before the run; empty: no tags
    std::string titel;   // written by the run
    bool knapp;          // only head and tail kept
    bool anew = false;   // the run's tags made anew: the size of the old tag unknown to it
  } faelle[] = {
      {"tags made", "song.mp3", test::mpegframes(400), "", "Made", true},
      {"head tag grows", "song.mp3", test::mpegframes(400), "Old", std::string(5000, 'L'), true},
      {"head tag shrinks", "song.mp3", test::mpegframes(400), "Long title", "S", true},
      {"small file", "song.mp3", test::mpegframes(20), "Old", "New", false},
      // Larger than what is kept beyond the old tag's size.
      {"head tag larger than the margin", "song.mp3", test::mpegframes(3000),
       std::string(40000, 'B'), "S", true},
      {"head tag of a size unknown to the run", "song.mp3", test::mpegframes(3000),
       std::string(40000, 'B'), "S", true, true},
      {"FLAC", "song.flac", flac("Old", 1000), "", "New", false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    test::TJournalUmgebung umgebung;
    test::TTempDir dir;
    const std::string datei = dir.file(f.datei);
    test::writefile(datei, f.inhalt);
    if (!f.vorher.empty()) {
      TEchteOperationen ohnejournal;
      ASSERT_TRUE(betitle(ohnejournal, datei, f.vorher + std::string(2000, 'p')));
      ASSERT_TRUE(betitle(ohnejournal, datei, f.vorher));
    }
    const std::string alt = test::readfile(datei);
    const auto altstand = organise::dateistand(datei);

    const RLaufergebnis lauf = organisieren("tags", {}, false, [&](iDateioperationen& ops) {
      return betitle(ops, datei, f.titel, f.anew);
    });
    ASSERT_EQ(lauf.fehler, 0);
    const std::string neu = test::readfile(datei);
    ASSERT_NE(neu, alt);
    const std::string seite = pfadplus(organise::journalordner(false), lauf.journal + ".1.alt");
    ASSERT_TRUE(fileexists(seite));
    if (f.knapp)
      EXPECT_LT(groesse(seite), groesse(datei) / 4);
    else
      EXPECT_GT(groesse(seite), static_cast<std::int64_t>(alt.size()));

    RRueckplan ergebnis;
    std::string fehler;
    ASSERT_TRUE(rueckgaengig(lauf.journal, ergebnis, fehler)) << fehler;
    ASSERT_EQ(ergebnis.schritte.size(), 1u);
    EXPECT_EQ(ergebnis.schritte[0].stand, RRueckStand::offen) << ergebnis.schritte[0].grund;
    EXPECT_TRUE(test::readfile(datei) == alt);
    EXPECT_EQ(organise::dateistand(datei)->mtime, altstand->mtime);
  }
}

// A file changed after the run wrote its tags is left as it is, listed with the reason.
TEST(TagUndo, SkipsAFileChangedSinceTheWrite) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  const std::string datei = dir.file("song.mp3");
  test::writefile(datei, test::mpegframes(400));
  const RLaufergebnis lauf = organisieren(
      "tags", {}, false, [&](iDateioperationen& ops) { return betitle(ops, datei, "Run"); });
  ASSERT_EQ(lauf.fehler, 0);
  RRueckplan plan;
  std::string fehler;
  ASSERT_TRUE(rueckplan(lauf.journal, plan, fehler));
  ASSERT_EQ(plan.schritte.size(), 1u);
  EXPECT_EQ(plan.schritte[0].stand, RRueckStand::offen);

  TEchteOperationen ohnejournal;
  ASSERT_TRUE(betitle(ohnejournal, datei, "Edited later"));
  const std::string spaeter = test::readfile(datei);
  RRueckplan ergebnis;
  ASSERT_TRUE(rueckgaengig(lauf.journal, ergebnis, fehler));
  ASSERT_EQ(ergebnis.schritte.size(), 1u);
  EXPECT_EQ(ergebnis.schritte[0].stand, RRueckStand::uebersprungen);
  EXPECT_EQ(ergebnis.schritte[0].grund, "Die Datei wurde seit dem Schreiben der Tags verändert.");
  EXPECT_TRUE(test::readfile(datei) == spaeter);
}

// The run ended after the write but before its outcome line: the file differs from the state
// recorded before the write, so the write happened and is taken back; a write that never
// happened leaves nothing to do.
TEST(TagUndo, AnUnconfirmedWriteIsJudgedByTheDisk) {
  for (const bool geschrieben : {true, false}) {
    SCOPED_TRACE(geschrieben);
    test::TJournalUmgebung umgebung;
    test::TTempDir dir;
    const std::string datei = dir.file("song.mp3");
    test::writefile(datei, test::mpegframes(400));
    const std::string alt = test::readfile(datei);
    const RLaufergebnis lauf = organisieren(
        "tags", {}, false, [&](iDateioperationen& ops) { return betitle(ops, datei, "Cut"); });
    ASSERT_EQ(lauf.fehler, 0);
    const std::string journal = organise::journaldatei(lauf.journal);
    std::string text = test::readfile(journal);
    text.erase(text.find("\nD\t1\t") + 1);
    test::writefile(journal, text);
    if (!geschrieben) {
      // The old bytes back in place, and the state recorded before the write made the state
      // they have now: as if the process had ended before the write.
      test::writefile(datei, alt);
      const auto stand = organise::dateistand(datei);
      const std::size_t p = text.find("P\t1\t");
      const std::size_t ende = text.find('\n', p);
      const std::size_t feld = text.rfind('\t', ende);
      text.replace(feld + 1, ende - feld - 1,
                   std::to_string(stand->dev) + ":" + std::to_string(stand->ino) + ":" +
                       std::to_string(stand->groesse) + ":" + std::to_string(stand->mtime));
      test::writefile(journal, text);
    }
    RRueckplan ergebnis;
    std::string fehler;
    ASSERT_TRUE(rueckgaengig(lauf.journal, ergebnis, fehler)) << fehler;
    EXPECT_EQ(ergebnis.schritte.size(), geschrieben ? 1u : 0u);
    EXPECT_TRUE(test::readfile(datei) == alt);
  }
}

// A save that fails after one of the two tags was written leaves the file as it was, as every
// failed change does, and nothing to undo.
TEST(TagUndo, AFailedSaveLeavesTheFileAsBefore) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  const std::string datei = dir.file("song.mp3");
  test::writefile(datei, test::mpegframes(400));
  const std::string alt = test::readfile(datei);
  std::string fehler;
  const RLaufergebnis lauf = organisieren("tags", {}, false, [&](iDateioperationen& ops) {
    TFileTags tags;
    EXPECT_TRUE(tags.loadfromfile(datei, true));
    tags.advanced().supportedtags().Title = "Written";
    tags.simple().supportedtags().Track = "not a number";  // the simple tag's write fails
    return ops.tagsschreiben(datei, tags, RTagRegel{}, true, "", fehler);
  });
  EXPECT_EQ(lauf.fehler, 1);
  EXPECT_FALSE(fehler.empty());
  EXPECT_TRUE(test::readfile(datei) == alt);
  EXPECT_FALSE(fileexists(pfadplus(organise::journalordner(false), lauf.journal + ".1.alt")));
  // Nothing was done, so the run leaves no journal to take back.
  EXPECT_TRUE(lauf.journal.empty());
  EXPECT_FALSE(letzterlauf().has_value());
}

// Writes the title into both tags as the tag editor does, the old bytes kept at `seite` before
// within `rahmen`; `settle` false ends as a run killed right after the write would.
void schreibemitsicherung(const std::string& datei, const std::string& seite,
                          organise::RTagRahmen rahmen, const std::string& titel, bool settle) {
  organise::TTagSicherung sicherung;
  std::string fehler;
  ASSERT_TRUE(sicherung.vorher(datei, seite, rahmen, fehler)) << fehler;
  TFileTags tags;
  ASSERT_TRUE(tags.loadfromfile(datei, true));
  tags.advanced().supportedtags().Title = titel;
  tags.simple().supportedtags().Title = titel.substr(0, 30);
  ASSERT_TRUE(tags.savetofile(datei, tagregel::editor, true));
  if (settle) {
    EXPECT_FALSE(sicherung.nachher(datei).empty());
  }
}

// What is kept before a write gives the old file again however the write went: head and tail
// where they suffice, the whole old file from the file still open when the old tag reached
// beyond the kept head (with the end the write changed in place taken from the kept tail), the
// whole file before the write when the writer copies into the old file itself, and head and
// tail of a write whose run was killed before it was settled.
TEST(TagUndo, TheKeptBytesGiveTheOldFileHoweverTheWriteWent) {
  constexpr std::int64_t rand = 1 << 16;
  const struct {
    const char* name;
    std::string vorher;  // title before the write (with an ID3v1 block the write overwrites)
    organise::RTagRahmen rahmen;
    bool zweitername;
    bool settle;
    bool ganz;  // the whole old file kept in the end (a settled write narrows it)
  } faelle[] = {
      {"head and tail suffice", "Old", {rand + 4096, rand}, false, true, false},
      {"old tag beyond the kept head", std::string(40000, 'B'), {4096, 4096}, false, true, false},
      {"a second name", std::string(40000, 'B'), {4096, 4096}, true, true, false},
      {"killed after the write", "Old", {rand + 4096, rand}, false, false, false},
      {"killed after the write, a second name",
       std::string(40000, 'B'),
       {4096, 4096},
       true,
       false,
       true},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    test::TTempDir dir;
    const std::string datei = dir.file("song.mp3");
    test::writefile(datei, test::mpegframes(3000));
    TEchteOperationen ohnejournal;
    ASSERT_TRUE(betitle(ohnejournal, datei, f.vorher));
    if (f.zweitername) {
      ASSERT_EQ(::link(datei.c_str(), dir.file("other.mp3").c_str()), 0);
    }
    const std::string alt = test::readfile(datei);
    const std::string seite = dir.file("song.alt");
    schreibemitsicherung(datei, seite, f.rahmen, "New title", f.settle);
    const std::string neu = test::readfile(datei);
    ASSERT_NE(neu, alt);
    if (f.ganz)
      EXPECT_GT(groesse(seite), static_cast<std::int64_t>(alt.size()));
    else
      EXPECT_LT(groesse(seite), groesse(datei) / 4);

    std::string fehler;
    ASSERT_TRUE(organise::tagszurueck(datei, seite, fehler)) << fehler;
    EXPECT_TRUE(test::readfile(datei) == alt);
  }
}

// Kept bytes that do not give the old file again (by its CRC) are refused, settled or not, and
// the file stays as the write left it.
TEST(TagUndo, KeptBytesThatDoNotGiveTheOldFileAreRefused) {
  for (const bool settle : {true, false}) {
    SCOPED_TRACE(settle);
    test::TTempDir dir;
    const std::string datei = dir.file("song.mp3");
    test::writefile(datei, test::mpegframes(3000));
    TEchteOperationen ohnejournal;
    ASSERT_TRUE(betitle(ohnejournal, datei, "Old"));
    const std::string seite = dir.file("song.alt");
    schreibemitsicherung(datei, seite, {(1 << 16) + 4096, 1 << 16}, "New title", settle);
    const std::string neu = test::readfile(datei);
    std::string kept = test::readfile(seite);
    // A byte of the old tag's title in the kept head.
    const std::size_t titel = kept.find("Old");
    ASSERT_NE(titel, std::string::npos);
    kept[titel] = 'X';
    test::writefile(seite, kept);

    std::string fehler;
    EXPECT_FALSE(organise::tagszurueck(datei, seite, fehler));
    EXPECT_EQ(fehler, "Die gesicherten Bytes ergeben nicht mehr die alte Datei.");
    EXPECT_TRUE(test::readfile(datei) == neu);
  }
}

// A dry run of a tag write keeps nothing and changes nothing.
TEST(TagUndo, DryRunKeepsNothing) {
  test::TJournalUmgebung umgebung;
  test::TTempDir dir;
  const std::string datei = dir.file("song.mp3");
  test::writefile(datei, test::mpegframes(50));
  const std::string alt = test::readfile(datei);
  const RLaufergebnis lauf = organisieren(
      "tags", {}, true, [&](iDateioperationen& ops) { return betitle(ops, datei, "Dry"); });
  ASSERT_EQ(lauf.operationen.size(), 1u);
  EXPECT_EQ(lauf.operationen[0].art, ROpArt::tags);
  EXPECT_TRUE(test::readfile(datei) == alt);
  EXPECT_TRUE(organise::journalids().empty());
}

}  // namespace
}  // namespace kb
