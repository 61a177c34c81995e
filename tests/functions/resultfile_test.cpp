#include "functions/duplicates/resultfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

// The saved result of a duplicate search, written and read through one module.
namespace kb {
namespace {

const std::string bom = "\xEF\xBB\xBF";
const std::string sep = "\xC2\xA1";

RErgebnisdatei datei(std::string pfad, std::string info, std::optional<std::int64_t> groesse,
                     std::string detail = "") {
  return {std::move(pfad), std::move(info), groesse, std::string(doppelt::markiert),
          std::move(detail)};
}

class ResultFile : public ::testing::Test {
 protected:
  void SetUp() override {
    programvalues().datafolder = data.path();
    ar_doppelt_init();
    ar_doppelt_clear();
  }

  // Saves the groups as the result file; false when saving failed.
  bool save(const std::vector<RErgebnisgruppe>& gruppen) {
    TdynGrid list("test");
    ergebnisliste(gruppen, list);
    return ergebnisspeichern(list);
  }

  test::TTempDir data;
  test::TRecorder recorder;
};

// Three groups with every column in use, a size beyond 32 bits, paths with blanks and umlauts:
// what is saved reads back as the same groups, and the file has the table format with its
// identifier, so that files of earlier versions and of the other front end stay readable.
TEST_F(ResultFile, TypedGroupsComeBackAsTheyWereSaved) {
  const std::vector<RErgebnisgruppe> gruppen = {
      {1,
       {datei("/m/a b.mp3", "A B", 3000000000LL), datei("/m/Ähnlich/ä.flac", "", std::nullopt),
        datei("/m/zero.wav", "", 0)}},
      {2,
       {datei("/m/n.wav", "", std::nullopt, "100% Übereinstimmung"),
        datei("/m/o.wav", "", 77, "80% Übereinstimmung")}},
      {7, {datei("/x/1", "T", 1), datei("/x/2", "T", 2)}},
  };
  ASSERT_TRUE(save(gruppen));
  EXPECT_TRUE(recorder->warnings().empty());
  EXPECT_TRUE(ergebnisvorhanden());

  const RErgebnis back = leseergebnis();
  EXPECT_EQ(back.status, RLadestatus::ok);
  EXPECT_EQ(back.gruppen, gruppen);

  const std::string text = test::readfile(dpworkfile());
  EXPECT_EQ(text.substr(0, bom.size() + 10), bom + "#DOPPELT\r\n");
  EXPECT_NE(text.find("/m/a b.mp3" + sep + "A B" + sep + "3000000000" + sep + "1" + sep + "9999" +
                      sep + sep + "\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("/m/Ähnlich/ä.flac" + sep + sep + sep + "1" + sep), std::string::npos);
}

// What the readers group by: ascending group numbers whatever the row order, the files of a
// group in the order of the list; rows without a path are no files.
TEST_F(ResultFile, GroupsAscendByNumberAndKeepTheOrderOfTheirFiles) {
  TdynGrid list("test");
  list.setcolcount(doppelt::spalten);
  const struct {
    const char* pfad;
    const char* gruppe;
  } rows[] = {{"/c", "10"}, {"/a", "2"}, {"", "2"}, {"/d", "10"}, {"/b", "2"}, {"/e", "x"}};
  list.setrowcount(static_cast<std::int32_t>(std::size(rows)));
  for (std::int32_t r = 0; r < list.rowcount(); ++r) {
    list.setcell(doppelt::pfad, r, rows[r].pfad);
    list.setcell(doppelt::gruppe, r, rows[r].gruppe);
    list.setcell(doppelt::markierung, r, doppelt::markiert);
  }
  ASSERT_TRUE(ergebnisspeichern(list));
  const RErgebnis back = leseergebnis();
  ASSERT_EQ(back.status, RLadestatus::ok);
  std::vector<std::pair<std::int64_t, std::vector<std::string>>> seen;
  for (const auto& gruppe : back.gruppen) {
    seen.emplace_back(gruppe.nummer, std::vector<std::string>{});
    for (const auto& d : gruppe.dateien) seen.back().second.push_back(d.pfad);
  }
  const std::vector<std::pair<std::int64_t, std::vector<std::string>>> expected = {
      {0, {"/e"}}, {2, {"/a", "/b"}}, {10, {"/c", "/d"}}};
  EXPECT_EQ(seen, expected);
}

// The size column as the log check relies on it: only a number from 0 up is a recorded size.
TEST_F(ResultFile, OnlyANumberFromZeroUpIsARecordedSize) {
  const struct {
    const char* cell;
    std::optional<std::int64_t> groesse;
  } cases[] = {{"", std::nullopt},  {"0", 0},
               {"123", 123},        {"-1", std::nullopt},
               {"x", std::nullopt}, {"8589934592", 8589934592LL}};
  for (const auto& c : cases) {
    TdynGrid list("test");
    list.setcolcount(doppelt::spalten);
    list.setrowcount(1);
    list.setcell(doppelt::pfad, 0, "/a");
    list.setcell(doppelt::groesse, 0, c.cell);
    list.setcell(doppelt::gruppe, 0, "1");
    const auto gruppen = ergebnisgruppen(list);
    ASSERT_EQ(gruppen.size(), 1u) << c.cell;
    ASSERT_EQ(gruppen[0].dateien.size(), 1u) << c.cell;
    EXPECT_EQ(gruppen[0].dateien[0].groesse, c.groesse) << c.cell;
  }
}

// The three outcomes of loading, the same for every reader, with the text the front ends show.
TEST_F(ResultFile, LoadingEndsInNoDataAnErrorOrTheResult) {
  const std::string good = bom + "#DOPPELT\r\n/a" + sep + sep + "5" + sep + "3" + sep + "9999" +
                           sep + sep + "\r\n/b" + sep + sep + "5" + sep + "3" + sep + "9999" + sep +
                           sep + "\r\n";
  const struct {
    const char* name;
    std::optional<std::string> content;  // none: no file
    RLadestatus status;
    std::size_t gruppen;
    std::int32_t maxtrnr;
  } cases[] = {
      {"missing", std::nullopt, RLadestatus::keinedaten, 0, 0},
      {"good", good, RLadestatus::ok, 1, 3},
      {"identifier only", bom + "#DOPPELT\r\n", RLadestatus::ok, 0, 0},
      {"another table", bom + "#BESTAND\r\n/a" + sep + "\r\n", RLadestatus::fehler, 0, 0},
      {"no byte-order mark", good.substr(bom.size()), RLadestatus::fehler, 0, 0},
      {"empty", std::string(), RLadestatus::fehler, 0, 0},
      {"cut off", good.substr(0, 3), RLadestatus::fehler, 0, 0},
  };
  for (const auto& c : cases) {
    ::unlink(dpworkfile().c_str());
    if (c.content) test::writefile(dpworkfile(), *c.content);
    EXPECT_EQ(ergebnisvorhanden(), c.content.has_value()) << c.name;

    const RErgebnis read = leseergebnis();
    EXPECT_EQ(read.status, c.status) << c.name;
    EXPECT_EQ(read.gruppen.size(), c.gruppen) << c.name;

    std::int32_t maxtrnr = -1;
    EXPECT_EQ(ladeprozess(maxtrnr), c.status) << c.name;
    EXPECT_EQ(maxtrnr, c.maxtrnr) << c.name;
  }
  EXPECT_EQ(ladestatustext(RLadestatus::ok), "");
  EXPECT_EQ(ladestatustext(RLadestatus::keinedaten), keinedatentext());
  EXPECT_EQ(ladestatustext(RLadestatus::fehler), "Fehler beim Laden des Prozesses!");
  EXPECT_NE(keinedatentext().find("Keine Daten"), std::string::npos);
}

// Only an unreadable file is a fault the user hears of; a missing one is the normal "nothing
// saved yet".
TEST_F(ResultFile, AMissingFileIsNoWarning) {
  EXPECT_EQ(leseergebnis().status, RLadestatus::keinedaten);
  EXPECT_TRUE(recorder->warnings().empty());
  test::writefile(dpworkfile(), bom + "#BESTAND\r\n");
  EXPECT_EQ(leseergebnis().status, RLadestatus::fehler);
  EXPECT_FALSE(recorder->warnings().empty());
}

// The browser and the automatic selection work on the duplicate list: it holds the rows in the
// order of the file, every column, no empty last row.
TEST_F(ResultFile, TheDuplicateListHoldsTheRowsOfTheFile) {
  ASSERT_TRUE(save({{4, {datei("/a", "A", 10), datei("/b", "B", 11, "d")}},
                    {9, {datei("/c", "", std::nullopt), datei("/d", "", 12)}}}));
  std::int32_t maxtrnr = 0;
  ASSERT_EQ(ladeprozess(maxtrnr), RLadestatus::ok);
  EXPECT_EQ(maxtrnr, 9);
  const TdynGrid& list = ar_doppelt();
  ASSERT_EQ(list.rowcount(), 4);
  const std::vector<std::vector<std::string>> expected = {{"/a", "A", "10", "4", "9999", ""},
                                                          {"/b", "B", "11", "4", "9999", "d"},
                                                          {"/c", "", "", "9", "9999", ""},
                                                          {"/d", "", "12", "9", "9999", ""}};
  for (std::int32_t r = 0; r < list.rowcount(); ++r)
    for (std::int32_t c = 0; c < doppelt::spalten; ++c)
      EXPECT_EQ(list.getcell(c, r), expected[r][c]) << r << "/" << c;
}

// A list without a file is no result: nothing is written, and an earlier file stays as it was.
TEST_F(ResultFile, AnEmptyListIsNotSaved) {
  TdynGrid list("test");
  list.setcolcount(doppelt::spalten);
  list.setrowcount(1);
  EXPECT_TRUE(ergebnisspeichern(list));
  EXPECT_FALSE(ergebnisvorhanden());
  ASSERT_TRUE(save({{1, {datei("/a", "", 1), datei("/b", "", 1)}}}));
  const std::string before = test::readfile(dpworkfile());
  EXPECT_TRUE(save({}));
  EXPECT_EQ(test::readfile(dpworkfile()), before);
}

// A result that cannot be written is reported, and the stated kind is used up all the same: the
// next result does not inherit it.
TEST_F(ResultFile, AFailedSaveIsReportedAndUsesUpTheKind) {
  programvalues().datafolder = data.file("not/there");
  merkeergebnisart(RErgebnisart::inhalt);
  EXPECT_FALSE(save({{1, {datei("/a", "", 1), datei("/b", "", 1)}}}));
  ASSERT_FALSE(recorder->warnings().empty());
  EXPECT_EQ(recorder->warnings().back(), "Prozess konnte nicht gespeichert werden!");
  programvalues().datafolder = data.path();
  ASSERT_TRUE(save({{1, {datei("/a", "", 1), datei("/b", "", 1)}}}));
  EXPECT_EQ(ergebnisart(), RErgebnisart::sonstige);
}

// The record beside the file names the kind stated before saving, as long as it belongs to the
// file that is there.
TEST_F(ResultFile, TheOriginRecordBelongsToItsFile) {
  const std::vector<RErgebnisgruppe> gruppen = {{1, {datei("/a", "", 1), datei("/b", "", 1)}}};
  for (const RErgebnisart art : {RErgebnisart::groesse, RErgebnisart::inhalt,
                                 RErgebnisart::ohnetags, RErgebnisart::aehnlich}) {
    merkeergebnisart(art);
    ASSERT_TRUE(save(gruppen));
    EXPECT_TRUE(fileexists(dpherkunftfile()));
    EXPECT_EQ(ergebnisart(), art);
  }
  test::writefile(dpworkfile(), test::readfile(dpworkfile()) + "/c" + sep + "\r\n");
  EXPECT_EQ(ergebnisart(), RErgebnisart::unbekannt);
}

}  // namespace
}  // namespace kb
