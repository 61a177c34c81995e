/*
 * Tests TdynGrid. It checks how tables are shaped, how rows are allocated in blocks (read through
 * getmrc), and the exact warning texts, which the recorder captures. It checks the saved text
 * format and loading, including failures, plus ASCII-only case-insensitive search, concurrent
 * writes, cells of many lengths, and cells shared between tables. Each test gets a fresh folder, a
 * recorder and a grid named ar_test, and that name ends the grid's warnings after "Quelle:".
 */
#include "tables/dyngrid.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "support/testsupport.h"

namespace kb {
namespace {

// sep ends every field in saved files, and bom starts every file. Both are compared byte for byte.
const std::string sep = "\xC2\xA1";
const std::string bom = "\xEF\xBB\xBF";

class DynGrid : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir exists before file calls dir.file.
  test::TTempDir dir;
  test::TRecorder recorder;
  TdynGrid grid{"ar_test"};
  std::string file = dir.file("t.tmp");

  void shape(int columns) {
    grid.setcolcount(columns);
    // After clearing, a shaped table has exactly one empty row, as the first test checks.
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
  // After clearall, growth starts from the first block of 10000 again.
  EXPECT_EQ(grid.getmrc(), 10000);  // the block starts again after clearall
}

TEST_F(DynGrid, LoweredRowsKeepTheirCellsWithinTheAllocation) {
  shape(1);
  grid.setrowcount(5);
  for (int r = 0; r < 5; ++r) grid.setcell(0, r, "row" + std::to_string(r));
  // Lowering and then raising the count within the allocation brings the old cells back.
  grid.setrowcount(3);
  grid.setrowcount(5);
  EXPECT_EQ(grid.getcell(0, 3), "row3");
  EXPECT_EQ(grid.getcell(0, 4), "row4");
}

TEST_F(DynGrid, RangeAndShapeWarnings) {
  shape(3);
  // Reads outside the range return an empty text and warn. The expected warnings below follow the
  // order of these calls.
  EXPECT_EQ(grid.getcell(5, 0), "");
  EXPECT_EQ(grid.getcellRaw(0, 1), "");
  grid.setcell(-1, 0, "x");
  grid.setcolcount(-1);
  grid.setrowcount(-2);
  // A grid without columns warns on setrowcount but keeps the count until columns arrive.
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
  // The identifier is trimmed and uppercased, so " #doppelt " becomes the line #DOPPELT.
  ASSERT_TRUE(grid.savetofile(file, " #doppelt "));
  // Every field, the last included, ends with sep. A sep or CR/LF inside a cell becomes a space,
  // so "a" + sep + "b\r\n" is saved as "a b  ".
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
  // Line one has four fields for three columns. Then come an empty line, a one-field line, and a
  // last line with neither a final sep nor a line end.
  test::writefile(file, bom + "a" + sep + "b" + sep + "c" + sep + "d" + sep + "\r\n\r\n" + "only" +
                            sep + "\r\n" + "noend" + sep + "last");
  shape(3);
  ASSERT_TRUE(grid.loadfromfile(file, ""));
  // The empty line is skipped, the extra field is dropped, and missing fields read as empty.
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
  // A file holding only the identifier leaves a single empty row, replacing all seven old rows.
  EXPECT_EQ(grid.rowcount(), 1);
  EXPECT_EQ(grid.getcell(0, 0), "");
}

TEST_F(DynGrid, LoadFailures) {
  shape(2);
  grid.setcell(0, 0, "kept");
  test::writefile(file, bom + "#FEHLBESTAND\r\nx" + sep + "\r\n");
  // A wrong identifier returns false and leaves the grid's cells as they were.
  EXPECT_FALSE(grid.loadfromfile(file, "#DOPPELT"));
  EXPECT_EQ(grid.getcell(0, 0), "kept");  // unchanged

  test::writefile(dir.file("nobom"), "#DOPPELT\r\n");
  // A file without bom is refused with an encoding warning. Only that warning ends with the grid's
  // Quelle suffix.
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
  // A missing folder makes the save fail with one warning that starts with the savetofile prefix.
  EXPECT_FALSE(grid.savetofile(dir.file("no/such/folder/t.tmp"), ""));
  ASSERT_EQ(recorder->warnings().size(), 1u);
  EXPECT_EQ(recorder->warnings()[0].rfind("TdynGrid: savetofile(): ", 0), 0u);
  EXPECT_NE(recorder->warnings()[0].find("\n\rQuelle:ar_test"), std::string::npos);
}

TEST_F(DynGrid, Checkfileidentifier) {
  test::writefile(file, bom + "#DOPPELT\r\n");
  // The identifier comparison ignores case, and a blank identifier counts as an internal error.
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
  // A match needs the whole cell, and only ASCII letters fold. The bytes above 0x7F must be
  // identical, so only the last query matches row 2.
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
      // Worker w writes rows w, w+4, w+8 and so on, so no two threads write the same row.
      for (int r = w; r < 4000; r += 4) grid.setcell(1, r, std::to_string(r));
    });
  for (auto& t : workers) t.join();
  for (int r = 0; r < 4000; ++r) ASSERT_EQ(grid.getcell(1, r), std::to_string(r));
}

TEST_F(DynGrid, CellsOfEveryLengthAroundTheInlineLimitRoundTrip) {
  shape(3);
  // The lengths 0 to 9, a 300-byte text, an embedded NUL byte kept by the length constructor, and
  // multi-byte text cover both storage forms.
  const std::string lengths[] = {"",
                                 "a",
                                 "123456",
                                 "1234567",
                                 "12345678",
                                 "123456789",
                                 std::string(300, 'x'),
                                 std::string("a\0b", 3),
                                 "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"};
  grid.setrowcount(static_cast<int>(std::size(lengths)));
  // Each cell is written with every other length first, so that inline and heap texts replace
  // each other in both directions.
  for (int r = 0; r < grid.rowcount(); ++r) {
    for (const auto& before : lengths) grid.setcell(1, r, before);
    grid.setcell(1, r, lengths[r]);
    // Column 2 gets the list shifted by three, so each row holds different lengths in its two
    // columns.
    grid.setcell(2, r, lengths[(r + 3) % std::size(lengths)]);
  }
  for (int r = 0; r < grid.rowcount(); ++r) {
    EXPECT_EQ(grid.getcell(1, r), lengths[r]) << r;
    EXPECT_EQ(grid.getcellRaw(2, r), lengths[(r + 3) % std::size(lengths)]) << r;
    EXPECT_EQ(grid.getcell(0, r), "");
  }
  // The save and reload must keep every cell, including the NUL byte, with no warning recorded.
  ASSERT_TRUE(grid.savetofile(file, ""));
  TdynGrid loaded("ar_loaded");
  loaded.setcolcount(3);
  ASSERT_TRUE(loaded.loadfromfile(file, ""));
  ASSERT_EQ(loaded.rowcount(), grid.rowcount());
  for (int r = 0; r < grid.rowcount(); ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(loaded.getcell(c, r), grid.getcell(c, r)) << c << r;
  EXPECT_EQ(recorder->count(), 0u);
}

TEST_F(DynGrid, ColumnsWithoutTextReadAndSaveAsEmpty) {
  shape(3);
  grid.setrowcount(3);
  grid.setcell(1, 1, "b");
  grid.setcell(2, 2, "");  // an empty text leaves the column unallocated
  // Column 0 was never written, so its empty cells match "" from row 0.
  EXPECT_EQ(grid.indexofCIS("", 0), 0);
  EXPECT_EQ(grid.indexofCIS("B", 1), 1);
  grid.setrowcount(30000);  // the allocated column grows, the others stay empty
  grid.setcell(0, 29999, "last path of the list");
  EXPECT_EQ(grid.getcell(1, 1), "b");
  EXPECT_EQ(grid.getcell(0, 29999), "last path of the list");
  EXPECT_EQ(grid.getcell(2, 29999), "");
  grid.setrowcount(3);
  ASSERT_TRUE(grid.savetofile(file, ""));
  // After lowering back to 3 rows, the empty rows save as three seps each.
  EXPECT_EQ(test::readfile(file), bom + sep + sep + sep + "\r\n" + sep + "b" + sep + sep + "\r\n" +
                                      sep + sep + sep + "\r\n");
  EXPECT_EQ(recorder->count(), 0u);
}

TEST_F(DynGrid, SharedCellsOutliveTheirSource) {
  shape(2);
  grid.setrowcount(4);
  const std::string lang = "/media/music/artist/album/track with a long name.mp3";
  grid.setcell(0, 0, lang);
  grid.setcell(0, 1, "kurz");
  grid.setcell(0, 3, lang + "2");
  auto copy = std::make_unique<TdynGrid>("ar_copy");
  copy->setcolcount(3);
  copy->clearlikestringgrid();
  copy->setrowcount(4);
  // Copies column 0 of grid into column 2 of copy, which has not been allocated yet.
  for (int r = 0; r < 4; ++r) copy->setcellfrom(2, r, grid, 0, r);  // into an unallocated column
  copy->setcellfrom(0, 0, *copy, 2, 0);                             // within the same table
  copy->setcellfrom(2, 0, *copy, 2, 0);                             // onto itself
  grid.setcell(0, 0, "other");  // the source changes: the copies keep the old text
  grid.setcell(0, 1, "");
  EXPECT_EQ(copy->getcell(2, 0), lang);
  EXPECT_EQ(copy->getcell(0, 0), lang);
  EXPECT_EQ(copy->getcell(2, 1), "kurz");
  EXPECT_EQ(copy->getcell(2, 2), "");
  EXPECT_EQ(copy->getcell(2, 3), lang + "2");
  // Clearing one cell does not touch another cell that holds the same text.
  copy->setcell(0, 0, "");
  EXPECT_EQ(copy->getcell(2, 0), lang);
  copy.reset();  // the copy goes first: the source still holds its text
  EXPECT_EQ(grid.getcell(0, 3), lang + "2");
  copy = std::make_unique<TdynGrid>("ar_copy");
  copy->setcolcount(1);
  copy->clearlikestringgrid();
  copy->setcellfrom(0, 0, grid, 0, 3);
  grid.clearall();  // the source goes first
  EXPECT_EQ(copy->getcell(0, 0), lang + "2");
  copy->setcellfrom(0, 0, grid, 0, 0);  // outside the source: a warning, the cell unchanged
  EXPECT_EQ(copy->getcell(0, 0), lang + "2");
  // The out-of-range source is the only warning in this test.
  EXPECT_EQ(recorder->count(), 1u);
}

TEST_F(DynGrid, AMillionAndOneRowsAllocateOneBlockMore) {
  shape(2);
  grid.setrowcount(1000001);
  // 1000001 rows take 1100000, one block of 100000 past a million.
  EXPECT_EQ(grid.getmrc(), 1100000);
  grid.setcell(1, 1000000, "123");
  EXPECT_EQ(grid.getcell(1, 1000000), "123");
  EXPECT_EQ(grid.getcell(1, 999999), "");
}

}  // namespace
}  // namespace kb
