#include "processing/operations.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

// The journal and the CLI's JSON name operations by these words; reading one back must give the
// operation it was written for.
TEST(Operations, NamesReadBackAsTheirOperation) {
  for (const ROpArt art : {ROpArt::mkdir, ROpArt::move, ROpArt::rename, ROpArt::tags, ROpArt::copy,
                           ROpArt::defer, ROpArt::skip}) {
    const auto back = opart(opname(art));
    ASSERT_TRUE(back.has_value()) << opname(art);
    EXPECT_EQ(*back, art);
  }
  EXPECT_FALSE(opart("remove").has_value());
  EXPECT_FALSE(opart("").has_value());
}

}  // namespace
}  // namespace kb
