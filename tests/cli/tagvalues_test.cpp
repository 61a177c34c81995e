// `tag set` takes a value only inside its range: a picture type outside 0-20 or a rating outside
// 0-5 is wrong usage (exit 2) and leaves the file as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/clirun.h"
#include "support/testsupport.h"
#include "tags/advancedtag.h"

namespace kb {
namespace {

TEST(CliTagValues, PictureTypesAndRatingsOutsideTheirRangeAreRefused) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  const std::string image = media.file("cover.png");
  test::writefile(image, std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'p'));
  const struct {
    std::vector<std::string> option;
    int code;
    int covertype;  // the type of the one picture written, -1 for none
  } cases[] = {
      {{"--cover", image + ":0"}, 0, 0},   {{"--cover", image + ":20"}, 0, 20},
      {{"--cover", image}, 0, 3},          {{"--cover", image + ":21"}, 2, -1},
      {{"--cover", image + ":99"}, 2, -1}, {{"--cover", image + ":255"}, 2, -1},
      {{"--cover", image + ":-1"}, 2, -1}, {{"--rating", "5"}, 0, -1},
      {{"--rating", "6"}, 2, -1},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option.back());
    const std::string file = media.file("song" + std::to_string(n++) + ".mp3");
    const std::string before = test::mpegframes(10);
    test::writefile(file, before);
    std::vector<std::string> args{"tag", "set", file};
    args.insert(args.end(), c.option.begin(), c.option.end());
    const test::RCliRun run = test::runkbcli(args);
    EXPECT_EQ(run.code, c.code) << run.err;
    if (c.code != 0) {
      EXPECT_EQ(test::readfile(file), before);
      continue;
    }
    TAdvancedTag tag;
    ASSERT_TRUE(tag.loadfromfile(file, true)) << tag.error();
    ASSERT_EQ(tag.Covers().size(), c.covertype < 0 ? 0u : 1u);
    if (c.covertype >= 0) {
      EXPECT_EQ(tag.Covers()[0].CoverType, c.covertype);
    }
  }
}

}  // namespace
}  // namespace kb
