#include "recordstore/dbcolumn.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

// Both representations must hold the same texts, across switching and shrinking.
TEST(DbColumn, SparseAndDenseHoldTheSameCells) {
  const std::string esc(1, TDbColumn::notloaded);
  for (const bool startsparse : {false, true}) {
    SCOPED_TRACE(startsparse);
    TDbColumn column;
    column.setsparse(startsparse);
    column.resize(130);
    column.assign(0, "first");
    column.assign(64, esc);
    column.assign(65, "x");
    column.assign(129, esc);
    column.assign(130, "outside");  // beyond the rows: ignored
    for (const bool sparse : {!startsparse, startsparse}) {
      column.setsparse(sparse);
      EXPECT_EQ(column.view(0), "first");
      EXPECT_EQ(column.view(1), "");
      EXPECT_EQ(column.view(64), esc);
      EXPECT_EQ(column.view(65), "x");
      EXPECT_EQ(column.view(129), esc);
      EXPECT_EQ(column.view(130), "");
    }
    column.assign(64, "loaded");
    column.assign(0, "");
    EXPECT_EQ(column.view(64), "loaded");
    EXPECT_EQ(column.view(0), "");
    column.resize(100);
    column.resize(200);
    EXPECT_EQ(column.view(129), "");  // cut off and grown again: empty
    EXPECT_EQ(column.view(65), "x");
  }
}

}  // namespace
}  // namespace kb
