#include "functions/organise/schemarun.h"

#include <gtest/gtest.h>

#include "functions/organise/journal.h"
#include "functions/organise/undo.h"
#include "sortfixture.h"
#include "support/testsupport.h"
#include "tags/advancedtag.h"

namespace kb {
namespace {

using test::readfile;

class SchemaRun : public test::sortfixture::TSammlung {
 protected:
  RLaufergebnis bearbeiten(const std::vector<std::string>& pfade, const RSchemaOptionen& o,
                           bool probelauf) {
    return lauf("rename scheme", einstellungen(o), pfade, probelauf,
                [&](const TdynGrid& grid, iDateioperationen& ops, TStatusModel& st) {
                  return schemabearbeiten(grid, o, ops, st);
                });
  }
  RLaufergebnis beide(const std::vector<std::string>& pfade, const RSchemaOptionen& o) {
    return probeundecht([&](bool p) { return bearbeiten(pfade, o, p); });
  }
  std::vector<std::string> log() const { return status->texts().log; }
  // An MP3 whose audio follows its ID3v2 tag, with this title; its frames carry `fuellung`.
  std::string lied(const std::string& relativ, const std::string& titel, char fuellung = 'a') {
    const std::string p = pfad(relativ);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    test::writefile(p, test::mpegframes(3, fuellung));
    TAdvancedTag tag;
    EXPECT_TRUE(tag.loadfromfile(p, true)) << tag.error();
    tag.supportedtags().Title = titel;
    EXPECT_TRUE(tag.savetofile(p, nullptr, true)) << tag.error();
    return p;
  }
  static std::string titel(const std::string& pfad) {
    TAdvancedTag tag;
    EXPECT_TRUE(tag.loadfromfile(pfad, true)) << tag.error();
    return tag.supportedtags().Title;
  }
};

RSchemaOptionen dreistellig(RSchemaziel ziel) {
  RSchemaOptionen o;
  o.ziel = ziel;
  o.schema.stellen = RSchema::RStellen{RWelche::erste, 3};
  return o;
}

// Only the name goes through the scheme: the extension stays, a folder's full stop is no
// extension, and a taken name is refused and logged, never replaced.
TEST_F(SchemaRun, TheFileNameKeepsFolderAndExtension) {
  const std::string a = lied("a/Track 7.mp3", "x");
  const std::string b = datei("Vol.2/track 1");
  const std::string c = lied("c/1.mp3", "eins");
  const std::string d = lied("c/001.mp3", "schon da", 'b');
  const std::string dvorher = readfile(d);
  const RLaufergebnis r = beide({a, b, c}, dreistellig(RSchemaziel::dateiname));
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"rename a/Track 7.mp3 -> a/Track 007.mp3",
                                               "rename Vol.2/track 1 -> Vol.2/track 001",
                                               "rename c/1.mp3 -> c/001.mp3 FAILED"}));
  EXPECT_EQ(log(), (std::vector<std::string>{c, ">Fehler beim Umbenennen zu 001.mp3", ""}));
  EXPECT_TRUE(readfile(d) == dvorher);
  EXPECT_EQ(titel(c), "eins");
  // The journal's head names the target and the active steps with their parameters.
  organise::RJournalInhalt inhalt;
  std::string fehler;
  ASSERT_TRUE(organise::journallesen(r.journal, inhalt, fehler)) << fehler;
  const std::vector<RLaufeinstellung> erwartet = {{"ziel", "Dateiname"},
                                                  {"immerschreiben", "0"},
                                                  {"ersatz", " "},
                                                  {"unicode", "1"},
                                                  {"stellen", "erste 3"}};
  EXPECT_EQ(inhalt.einstellungen, erwartet);
}

// A tag field is written where the scheme changed it; an unchanged one only when asked; one the
// scheme fails on (a number beyond 32 bits) keeps its value, is logged, and nothing is written.
TEST_F(SchemaRun, ATagFieldIsWrittenOnlyWhereTheSchemeChangedIt) {
  const std::string a = lied("a/a.mp3", "Song 7");
  const std::string b = lied("a/b.mp3", "Song 007", 'b');
  const std::string c = lied("a/c.mp3", "Song 2147483648", 'c');
  const std::string bvorher = readfile(b);
  const std::string cvorher = readfile(c);
  RSchemaOptionen o = dreistellig(RSchemaziel::titel);
  o.schema.rechnen = RSchema::RRechnen{RWelche::erste, false, 0};
  const RLaufergebnis r = beide({a, b, c}, o);
  EXPECT_EQ(kurz(r), (std::vector<std::string>{"tags a/a.mp3", "skip a/c.mp3"}));
  EXPECT_EQ(titel(a), "Song 007");
  EXPECT_TRUE(readfile(b) == bvorher);
  EXPECT_TRUE(readfile(c) == cvorher);
  EXPECT_EQ(log(),
            (std::vector<std::string>{c, ">Fehler beim Ändern des Tags! (Song 2147483648)", ""}));

  o.immerschreiben = true;
  const RLaufergebnis immer = beide({b}, o);
  EXPECT_EQ(kurz(immer), (std::vector<std::string>{"tags a/b.mp3"}));
  EXPECT_EQ(titel(b), "Song 007");

  // Undo takes the last run back byte for byte.
  RRueckplan plan;
  std::string fehler;
  ASSERT_TRUE(rueckgaengig(letzterlauf()->id, plan, fehler)) << fehler;
  EXPECT_TRUE(readfile(b) == bvorher);
}

}  // namespace
}  // namespace kb
