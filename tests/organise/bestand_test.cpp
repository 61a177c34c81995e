/*
 * Tests the inventory functions: names and paths of inventory and missing-list files, whole-file
 * table writing, the empty inventory, and the missing-row comparison. fehlendezeilen is checked
 * against literal, a nested-loop restatement of the same rules, on fixed cases and on seeded
 * random data. fuellen loads rows into a 4-column grid and runs bestandvorbereiten; the written
 * file shows that this step upper-cases the text column. The BestandLauf fixture points the data
 * folder at a temporary folder and installs a loop dispatcher and a message recorder. Its lauf
 * drives a start call until the save hook fires and no multicore work remains.
 */
#include "functions/organise/bestand.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "foundation/recordingmessages.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/similarity.h"
#include "processing/executer.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

namespace kb {
namespace {

using Rows = std::vector<std::int32_t>;

// One grid row: path in column 0, text in column 1, and size as decimal text in column 2.
struct RZeile {
  std::string pfad;
  std::string text;
  std::string groesse;
};

void fuellen(TdynGrid& t, const std::vector<RZeile>& zeilen) {
  t.clearall();
  t.setcolcount(4);
  // At least one row is kept, so an empty list still gives one row of empty cells. A target given
  // as {} therefore never matches a non-empty source text.
  t.setrowcount(std::max<std::int32_t>(1, static_cast<std::int32_t>(zeilen.size())));
  for (std::size_t r = 0; r < zeilen.size(); ++r) {
    const auto row = static_cast<std::int32_t>(r);
    t.setcell(0, row, zeilen[r].pfad);
    t.setcell(1, row, zeilen[r].text);
    t.setcell(2, row, zeilen[r].groesse);
  }
  bestandvorbereiten(t);
}

// The comparison written as plainly as it reads: every source row against every target row.
Rows literal(const TdynGrid& quelle, const TdynGrid& ziel, const RBestandOptionen& o) {
  // With tags, the key is the text column. If that trims to empty, or tags are off, the key is the
  // upper-cased file name without its extension.
  const auto key = [&](const TdynGrid& t, std::int32_t r) {
    std::string k = o.tags ? std::string(t.getcellRaw(1, r)) : std::string();
    if (trim(k).empty()) k = uppercasede(filenamenoext(t.getcellRaw(0, r)));
    return k;
  };
  Rows fehlend;
  for (std::int32_t a = 0; a < quelle.rowcount(); ++a) {
    // Sizes that do not parse count as 0. Rows at or below mingroesse are never reported; the
    // first fixed case shows 3072 is skipped and 3073 listed under the default options.
    if (parseint64(trim(quelle.getcellRaw(2, a))).value_or(0) <= o.mingroesse) continue;
    bool gefunden = false;
    for (std::int32_t t = 0; t < ziel.rowcount() && !gefunden; ++t) {
      if (!o.komplex) {
        // Simple mode needs an exact text match. Once gefunden is true, the loop condition ends
        // the search.
        gefunden = quelle.getcellRaw(1, a) == ziel.getcellRaw(1, t);
        continue;
      }
      const std::string ka = key(quelle, a);
      const std::string kb = key(ziel, t);
      const std::string ta(quelle.getcellRaw(1, a));
      const std::string tb(ziel.getcellRaw(1, t));
      // Two empty keys never match by equality, only through the similarity branch. That branch
      // also requires the character-pair check and the numbering check, which is why "Song 1" and
      // "Song 2" stay apart.
      gefunden = (!ka.empty() && ka == kb) || (vglprozent(ka, kb, false) >= o.prozent &&
                                               vglzeichenpaare(ta, tb) && vglnummerierung(ta, tb));
    }
    if (!gefunden) fehlend.push_back(a);
  }
  return fehlend;
}

// Checks the naming rules. The name is trimmed and "/" is replaced by the given separator, and a
// name made only of separators and spaces becomes empty. Direction 1 names the first file against
// the second, and direction 2 reverses them.
TEST(Bestand, NamesAndFiles) {
  programvalues().datafolder = "/data";
  EXPECT_EQ(bestandspfad("Bestand_1"), "/data/Bestand_1.Bestand");
  EXPECT_EQ(fehlbestandspfad("F"), "/data/F.Fehlbestand");
  EXPECT_EQ(bestandsname("  Disk/A  ", "_"), "Disk_A");
  EXPECT_EQ(bestandsname(" / ", " "), "");
  EXPECT_EQ(fehlbestandsname("/d/Laptop.Bestand", "/d/Server.Bestand", 1),
            "Fehlbestand_Laptop_zu_Server");
  EXPECT_EQ(fehlbestandsname("/d/Laptop.Bestand", "/d/Server.Bestand", 2),
            "Fehlbestand_Server_zu_Laptop");
}

// The written file starts with a byte-order mark and the #BESTAND line, uses CRLF line ends and
// the separator bytes, upper-cases the text, and writes 5000000000 in full.
TEST(Bestand, ATableIsWrittenWholeAndReplacedOnlyWhenAsked) {
  test::TTempDir dir;
  const std::string datei = dir.file("A.Bestand");
  TdynGrid t("t");
  fuellen(t, {{"/m/a.mp3", "Artist Song", "4000"}, {"/m/b.mp3", "b", "5000000000"}});
  ASSERT_TRUE(tabellesichern(t, datei, bestandkennung, false));
  const std::string sep = "\xC2\xA1";
  EXPECT_EQ(test::readfile(datei), "\xEF\xBB\xBF#BESTAND\r\n/m/a.mp3" + sep + "ARTIST SONG" + sep +
                                       "4000" + sep + sep + "\r\n/m/b.mp3" + sep + "B" + sep +
                                       "5000000000" + sep + sep + "\r\n");
  const std::string vorher = test::readfile(datei);

  TdynGrid anders("anders");
  fuellen(anders, {{"/x.mp3", "x", "1"}});
  errno = 0;
  // Without the replace flag an existing file is refused with EEXIST and left byte for byte as
  // before.
  EXPECT_FALSE(tabellesichern(anders, datei, bestandkennung, false));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(test::readfile(datei), vorher);
  EXPECT_TRUE(tabellesichern(anders, datei, bestandkennung, true));
  TdynGrid gelesen("gelesen");
  gelesen.setcolcount(4);
  ASSERT_TRUE(gelesen.loadfromfile(datei, bestandkennung));
  EXPECT_EQ(gelesen.getcell(0, 0), "/x.mp3");
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(test::runtool({"ls", "-A", dir.path()}), "A.Bestand\n");

  // A missing parent folder fails the write, and no folder or file is created.
  EXPECT_FALSE(tabellesichern(anders, dir.file("missing/B.Bestand"), bestandkennung, true));
  EXPECT_FALSE(fileexists(dir.file("missing/B.Bestand")));
}

TEST(Bestand, TheEmptyInventoryIsOneRowOfEmptyCells) {
  test::TTempDir dir;
  ar_Dateien_init();
  // After ar_Dateien_init, the empty inventory is the header line and a single row of empty cells.
  ASSERT_TRUE(leerenbestandsichern(dir.file("neu.Bestand"), false));
  const std::string sep = "\xC2\xA1";
  EXPECT_EQ(test::readfile(dir.file("neu.Bestand")),
            "\xEF\xBB\xBF#BESTAND\r\n" + sep + sep + sep + sep + sep + "\r\n");
}

// The RBestandOptionen object is shared by all cases; only komplex and tags change between them.
// Each case must give the same rows from fehlendezeilen and from literal.
TEST(Bestand, MissingRowsInTheCasesThatMatter) {
  RBestandOptionen o;
  struct Case {
    const char* name;
    std::vector<RZeile> quelle;
    std::vector<RZeile> ziel;
    bool komplex;
    bool tags;
    Rows fehlend;
  } const cases[] = {
      {"an empty target lists every file above the limit",
       {{"/a/x.mp3", "A X", "4000"}, {"/a/y.mp3", "A Y", "3072"}, {"/a/z.mp3", "A Z", "3073"}},
       {{"", "", ""}},
       true,
       true,
       {0, 2}},
      {"an empty source lists nothing",
       {{"", "", ""}},
       {{"/a/x.mp3", "A X", "4000"}},
       true,
       true,
       {}},
      {"sizes beyond 4 GiB count whole",
       {{"/a/x.mkv", "X", "4294967297"}, {"/a/y.mkv", "Y", "2147483648"}},
       {},
       false,
       true,
       {0, 1}},
      {"numbered parts are not each other's copy",
       {{"/a/1.mp3", "Artist Song 1", "9000"}},
       {{"/b/2.mp3", "Artist Song 2", "9000"}},
       true,
       true,
       {0}},
      {"a slightly different text is present in the complex comparison only",
       {{"/a/1.mp3", "The Artist - The Songtitle", "9000"}},
       {{"/b/x.mp3", "The Artist - The Song title", "9000"}},
       true,
       true,
       {}},
      {"the same in the simple comparison",
       {{"/a/1.mp3", "The Artist - The Songtitle", "9000"}},
       {{"/b/x.mp3", "The Artist - The Song title", "9000"}},
       false,
       true,
       {0}},
      {"equal texts the similarity cannot read are present",
       {{"/a/1.mp3", "Кино Группа крови", "9000"}, {"/a/2.mp3", "U2", "9000"}},
       {{"/b/x.mp3", "Кино Группа крови", "9000"}, {"/b/y.mp3", "U2", "9000"}},
       true,
       true,
       {}},
      {"without tags the file names count, whatever their case",
       {{"/a/Song.mp3", "Artist Title", "9000"}},
       {{"/b/SONG.flac", "Other Text", "9000"}},
       true,
       false,
       {}},
  };
  // SCOPED_TRACE adds the case name to any failure inside this iteration.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TdynGrid q("q");
    TdynGrid z("z");
    fuellen(q, c.quelle);
    fuellen(z, c.ziel);
    o.komplex = c.komplex;
    o.tags = c.tags;
    EXPECT_EQ(fehlendezeilen(q, z, o), c.fehlend);
    EXPECT_EQ(literal(q, z, o), c.fehlend);
  }
}

// The generator uses the fixed seed 7, so every run sees the same data. The 12 words make 1 to 4
// word texts.
TEST(Bestand, TheComparisonFindsWhatTheLiteralLoopsFind) {
  const std::vector<std::string> woerter = {"Love", "Song",  "Night", "Blue", "Rain", "Fire",
                                            "Mix",  "Remix", "Live",  "2",    "II",   "Ä"};
  std::mt19937 zufall(7);
  const auto text = [&] {
    std::string t;
    const int n = 1 + static_cast<int>(zufall() % 4);
    for (int k = 0; k < n; ++k) t += (k ? " " : "") + woerter[zufall() % woerter.size()];
    return t;
  };
  for (int runde = 0; runde < 6; ++runde) {
    std::vector<RZeile> qs;
    std::vector<RZeile> zs;
    for (int r = 0; r < 150; ++r) {
      const std::string t = text();
      // Every seventh source row has an empty text, so its key falls back to the file name. Sizes
      // range from 2000 to 5999, so some rows fall under the size limit.
      qs.push_back(
          {"/q/" + t + ".mp3", r % 7 == 0 ? "" : t, std::to_string(2000 + zufall() % 4000)});
    }
    for (int r = 0; r < 150; ++r) {
      const std::string t = text();
      // The target path is built from a different random text than the target's text column, so
      // name keys and text keys disagree.
      zs.push_back({"/z/" + text() + ".mp3", t, "5000"});
    }
    TdynGrid q("q");
    TdynGrid z("z");
    fuellen(q, qs);
    fuellen(z, zs);
    for (const bool komplex : {true, false})
      for (const bool tags : {true, false}) {
        RBestandOptionen o;
        o.komplex = komplex;
        o.tags = tags;
        // The similarity threshold rises from 75 to 100 over the six rounds. Two threads let
        // fehlendezeilen split its work, while literal stays serial.
        o.prozent = 75 + runde * 5;
        o.threads = 2;
        const Rows erwartet = literal(q, z, o);
        // The texts are chosen so that some rows are found and some are not.
        EXPECT_GT(erwartet.size(), 10U);
        EXPECT_LT(erwartet.size(), 140U);
        EXPECT_EQ(fehlendezeilen(q, z, o), erwartet)
            << "round " << runde << " complex " << komplex << " tags " << tags;
      }
  }
}

// The two runs of the page on the workers, with a data folder of their own.
class BestandLauf : public ::testing::Test {
 protected:
  void SetUp() override {
    // The previous dispatcher is kept so that TearDown can restore it. TearDown stops the workers
    // before the restore, so no worker posts to the loop after it is gone.
    vorher = setuidispatcher(loop);
    programvalues().datafolder = daten.path();
    ar_Dateien_init();
    ar_Dateien2_init();
  }
  void TearDown() override {
    stopmulticore();
    setuidispatcher(vorher);
  }

  // Writes a file of the given size under the media folder and appends its path to ar_Dateien, the
  // list an inventory run reads.
  void datei(const std::string& name, std::size_t bytes) {
    const std::string pfad = media.file(name);
    forcefolder(ordnervon(pfad));
    test::writefile(pfad, std::string(bytes, 'x'));
    appendopenlastrow(ar_Dateien(), pfad);
  }

  // Runs `start` (given the hooks) to its end; the file it saved.
  std::optional<std::string> lauf(const std::function<bool(RBestandHooks)>& start) {
    std::optional<std::string> gespeichert;
    // Only the third hook is set; it records the path of the saved file.
    RBestandHooks hooks{nullptr, nullptr, [&](const std::string& d) { gespeichert = d; }};
    // If the start call refuses, the loop is never run and no path is returned.
    if (!start(hooks)) return std::nullopt;
    // The loop waits for both the saved path and the end of all multicore work, so later steps see
    // a finished run.
    loop->rununtil([&] { return gespeichert.has_value() && !multicoreactive(); });
    return gespeichert;
  }

  std::shared_ptr<TLoopDispatcher> loop = std::make_shared<TLoopDispatcher>();
  std::shared_ptr<iUiDispatcher> vorher;
  std::shared_ptr<TRecordingMessages> recorder = std::make_shared<TRecordingMessages>();
  TMessagesScope scope{recorder};
  test::TTempDir daten;
  test::TTempDir media;
};

TEST_F(BestandLauf, InventoriesAndAMissingListInBothDirections) {
  RBestandOptionen o;
  o.threads = 2;
  datei("A/one.mp3", 5000);
  datei("A/two.mp3", 5000);
  // tiny.mp3 at 2048 bytes still appears in the inventory (3 rows), but it is left out of the
  // missing list below.
  datei("A/tiny.mp3", 2048);
  auto b1 = lauf([&](RBestandHooks h) { return bestandlauf().bestanderstellen("A", o, false, h); });
  ASSERT_TRUE(b1);
  EXPECT_EQ(*b1, daten.file("A.Bestand"));
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information).back(),
            "Bestandsdatei erstellt und gespeichert als A in " + *b1);

  ar_Dateien_init();
  datei("B/Other Folder/TWO.mp3", 6000);
  auto b2 = lauf([&](RBestandHooks h) { return bestandlauf().bestanderstellen("B", o, false, h); });
  ASSERT_TRUE(b2);

  // A second inventory of the same name is refused unless it may be replaced.
  EXPECT_FALSE(bestandlauf().bestanderstellen("B", o, false, {}));
  EXPECT_EQ(recorder->warnings().back(), "Die Bestandsdatei " + *b2 + " gibt es schon.");

  TdynGrid gelesen("gelesen");
  gelesen.setcolcount(5);
  ASSERT_TRUE(gelesen.loadfromfile(*b1, bestandkennung));
  ASSERT_EQ(gelesen.rowcount(), 3);
  // The inventory row holds "one" as its text; the missing list shows it as "ONE".
  EXPECT_EQ(gelesen.getcell(1, 0), "one");
  EXPECT_EQ(gelesen.getcell(2, 2), "2048");

  // Direction 2: the files of A that B lacks; "two" is there under another folder and case.
  auto f2 = lauf([&](RBestandHooks h) {
    return bestandlauf().fehlbestanderstellen(*b1, *b2, 2, "F2", o, false, h);
  });
  ASSERT_TRUE(f2);
  TdynGrid liste("liste");
  liste.setcolcount(4);
  ASSERT_TRUE(liste.loadfromfile(*f2, fehlbestandkennung));
  ASSERT_EQ(liste.rowcount(), 1);
  EXPECT_EQ(liste.getcell(0, 0), media.file("A/one.mp3"));
  EXPECT_EQ(liste.getcell(1, 0), "ONE");
  EXPECT_EQ(bestandlauf().fehlend(), 1);

  // Direction 1: nothing of B is missing in A.
  auto f1 = lauf([&](RBestandHooks h) {
    return bestandlauf().fehlbestanderstellen(*b1, *b2, 1, "F1", o, false, h);
  });
  ASSERT_TRUE(f1);
  const std::string sep = "\xC2\xA1";
  // When nothing is missing, the list is the header and a single row of empty cells.
  EXPECT_EQ(test::readfile(*f1), "\xEF\xBB\xBF#FEHLBESTAND\r\n" + sep + sep + sep + sep + "\r\n");

  // The start checks.
  EXPECT_FALSE(bestandlauf().fehlbestanderstellen(*b1, " " + *b1, 1, "F3", o, false, {}));
  EXPECT_EQ(recorder->warnings().back(),
            "Bitte wählen Sie zwei unterschiedliche Bestandsdateien aus!");
  EXPECT_FALSE(
      bestandlauf().fehlbestanderstellen(*b1, daten.file("no.Bestand"), 1, "F3", o, false, {}));
  EXPECT_EQ(recorder->warnings().back(), "Beide Bestandsdateien müssen existieren!");
  EXPECT_FALSE(bestandlauf().fehlbestanderstellen(*b1, *b2, 1, "F1", o, false, {}));
  EXPECT_EQ(recorder->warnings().back(), "Die Fehlbestandsdatei " + *f1 + " gibt es schon.");
}

}  // namespace
}  // namespace kb
