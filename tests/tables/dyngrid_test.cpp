#include "tables/dyngrid.h"

#include <gtest/gtest.h>

#include "support/testsupport.h"

namespace kb {
namespace {

const std::string sep = "\xC2\xA1";
const std::string bom = "\xEF\xBB\xBF";

class DynGrid : public ::testing::Test {
 protected:
  test::TTempDir dir;
  test::TRecorder recorder;
  TdynGrid grid{"ar_test"};
  std::string file = dir.file("t.tmp");

  void shape(int columns) {
    grid.setcolcount(columns);
    grid.clearlikestringgrid();
  }
};

TEST_F(DynGrid, ShapeOfNewAndClearedTables) {
  EXPECT_EQ(grid.colcount(), 0);
  EXPECT_EQ(grid.rowcount(), 0);
  shape(3);
  EXPECT_EQ(grid.rowcount(), 1);
  EXPECT_EQ(grid.getcell(2, 0), "");
  EXPECT_EQ(recorder->count(), 0u);
}

TEST_F(DynGrid, RowsAreAllocatedInGrowingBlocks) {
  shape(2);
  struct Step {
    int rows;
    int mrc;
  } const steps[] = {{10001, 20000}, {60000, 100000}, {5, 50000}, {0, 0}, {150000, 200000}};
  for (const auto& s : steps) {
    grid.setrowcount(s.rows);
    EXPECT_EQ(grid.getmrc(), s.mrc) << s.rows;
    EXPECT_EQ(grid.rowcount(), s.rows);
  }
  grid.clearall();
  shape(1);
  grid.setrowcount(5);
  EXPECT_EQ(grid.getmrc(), 10000);  // the block starts again after clearall
}

TEST_F(DynGrid, LoweredRowsKeepTheirCellsWithinTheAllocation) {
  shape(1);
  grid.setrowcount(5);
  for (int r = 0; r < 5; ++r) grid.setcell(0, r, "row" + std::to_string(r));
  grid.setrowcount(3);
  grid.setrowcount(5);
  EXPECT_EQ(grid.getcell(0, 3), "row3");
  EXPECT_EQ(grid.getcell(0, 4), "row4");
}

TEST_F(DynGrid, RangeAndShapeWarnings) {
  shape(3);
  EXPECT_EQ(grid.getcell(5, 0), "");
  EXPECT_EQ(grid.getcellRaw(0, 1), "");
  grid.setcell(-1, 0, "x");
  grid.setcolcount(-1);
  grid.setrowcount(-2);
  TdynGrid empty("ar_leer");
  empty.setrowcount(3);
  EXPECT_EQ(recorder->warnings(),
            (std::vector<std::string>{
                "TdynGrid: getcell: c (5) Außerhalb Bereich\n\rQuelle:ar_test",
                "TdynGrid: getcell: r (1) Außerhalb Bereich\n\rQuelle:ar_test",
                "TdynGrid: setcell: c (-1) Außerhalb Bereich\n\rQuelle:ar_test",
                "TdynGrid: setcolcount(): Wert unterschreitet 0!\n\rQuelle:ar_test",
                "TdynGrid: setrowcount(): Wert unterschreitet 0!\n\rQuelle:ar_test",
                "TdynGrid: setrowcount(): Keine Rows vorhanden da Colcount 0!\n\rQuelle:ar_leer",
            }));
  EXPECT_EQ(empty.rowcount(), 0);
  empty.setcolcount(2);  // the recorded row count takes effect with the columns
  EXPECT_EQ(empty.rowcount(), 3);
  EXPECT_EQ(empty.getmrc(), 10000);
}

TEST_F(DynGrid, SaveWritesTheFormatExactly) {
  shape(3);
  grid.setrowcount(2);
  grid.setcell(0, 0, "x");
  grid.setcell(2, 0, "z");
  grid.setcell(0, 1, "a" + sep + "b\r\n");
  grid.setcell(1, 1, "\xC3\xA4");
  ASSERT_TRUE(grid.savetofile(file, " #doppelt "));
  EXPECT_EQ(test::readfile(file), bom + "#DOPPELT\r\nx" + sep + sep + "z" + sep + "\r\na b  " +
                                      sep + "\xC3\xA4" + sep + sep + "\r\n");

  TdynGrid back("ar_back");
  back.setcolcount(3);
  ASSERT_TRUE(back.loadfromfile(file, "#DOPPELT"));
  EXPECT_EQ(back.rowcount(), 2);
  EXPECT_EQ(back.getcell(0, 1), "a b  ");
  EXPECT_EQ(back.getcell(1, 1), "\xC3\xA4");
  EXPECT_EQ(back.getcell(2, 0), "z");
}

TEST_F(DynGrid, LoadAdaptsFieldsToTheColumnCountAndSkipsEmptyLines) {
  test::writefile(file, bom + "a" + sep + "b" + sep + "c" + sep + "d" + sep + "\r\n\r\n" + "only" +
                            sep + "\r\n" + "noend" + sep + "last");
  shape(3);
  ASSERT_TRUE(grid.loadfromfile(file, ""));
  EXPECT_EQ(grid.rowcount(), 3);
  EXPECT_EQ(grid.getcell(2, 0), "c");
  EXPECT_EQ(grid.getcell(0, 1), "only");
  EXPECT_EQ(grid.getcell(1, 1), "");
  EXPECT_EQ(grid.getcell(1, 2), "last");
}

TEST_F(DynGrid, LoadWithIdentifierButNoRows) {
  test::writefile(file, bom + "#BESTAND\r\n");
  shape(4);
  grid.setrowcount(7);
  grid.setcell(0, 3, "old");
  ASSERT_TRUE(grid.loadfromfile(file, "#bestand"));
  EXPECT_EQ(grid.rowcount(), 1);
  EXPECT_EQ(grid.getcell(0, 0), "");
}

TEST_F(DynGrid, LoadFailures) {
  shape(2);
  grid.setcell(0, 0, "kept");
  test::writefile(file, bom + "#FEHLBESTAND\r\nx" + sep + "\r\n");
  EXPECT_FALSE(grid.loadfromfile(file, "#DOPPELT"));
  EXPECT_EQ(grid.getcell(0, 0), "kept");  // unchanged

  test::writefile(dir.file("nobom"), "#DOPPELT\r\n");
  EXPECT_FALSE(grid.loadfromfile(dir.file("nobom"), "#DOPPELT"));
  EXPECT_FALSE(grid.loadfromfile(dir.file("missing"), ""));
  EXPECT_EQ(recorder->warnings(),
            (std::vector<std::string>{
                "Datei ist keine " + file + " Datei!",
                "TdynGrid: loadfromfile(): Datei " + dir.file("nobom") +
                    " hat eine falsche Zeichenkodierung und kann daher nicht geladen werden!"
                    "\n\rQuelle:ar_test",
                "Datei " + dir.file("missing") + " existiert nicht!",
            }));
}

TEST_F(DynGrid, SaveFailureIsReported) {
  shape(1);
  EXPECT_FALSE(grid.savetofile(dir.file("no/such/folder/t.tmp"), ""));
  ASSERT_EQ(recorder->warnings().size(), 1u);
  EXPECT_EQ(recorder->warnings()[0].rfind("TdynGrid: savetofile(): ", 0), 0u);
  EXPECT_NE(recorder->warnings()[0].find("\n\rQuelle:ar_test"), std::string::npos);
}

TEST_F(DynGrid, Checkfileidentifier) {
  test::writefile(file, bom + "#DOPPELT\r\n");
  EXPECT_TRUE(grid.checkfileidentifier(file, "#doppelt"));
  EXPECT_FALSE(grid.checkfileidentifier(file, "#BESTAND"));
  EXPECT_FALSE(grid.checkfileidentifier(file, " "));
  EXPECT_EQ(recorder->warnings(),
            (std::vector<std::string>{
                "Datei ist keine " + file + " Datei!",
                "int Fehler: checkfileidentifier: identifier muss übergeben werden!"}));
}

TEST_F(DynGrid, IndexofCISFoldsAsciiOnly) {
  shape(2);
  grid.setrowcount(3);
  grid.setcell(1, 1, "abc");
  grid.setcell(1, 2, "\xC3\xA4rger");
  EXPECT_EQ(grid.indexofCIS("ABC", 1), 1);
  EXPECT_EQ(grid.indexofCIS("abcd", 1), -1);
  EXPECT_EQ(grid.indexofCIS("\xC3\x84RGER", 1), -1);
  EXPECT_EQ(grid.indexofCIS("\xC3\xA4RGER", 1), 2);
}

TEST_F(DynGrid, ConcurrentWritersOfDifferentRows) {
  shape(2);
  grid.setrowcount(4000);
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&, w] {
      for (int r = w; r < 4000; r += 4) grid.setcell(1, r, std::to_string(r));
    });
  for (auto& t : workers) t.join();
  for (int r = 0; r < 4000; ++r) ASSERT_EQ(grid.getcell(1, r), std::to_string(r));
}

}  // namespace
}  // namespace kb
