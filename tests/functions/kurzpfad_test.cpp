#include <gtest/gtest.h>

#include "functions/duplicates/resultbrowser.h"

namespace kb {
namespace {

// Shortening cuts between characters, never inside a multi-byte one.
TEST(KurzPfad, CutsAtCharacterBoundaries) {
  const struct {
    std::string path;
    std::size_t bytes;  // what fits
    std::string expected;
  } cases[] = {
      {"/a/Größenwahn/x.mp3", 21, "/a/Größenwahn/x.mp3"},
      {"/a/Größenwahn/x.mp3", 17, "..ßenwahn/x.mp3"},
      {"/a/Größenwahn/x.mp3", 16, "..ßenwahn/x.mp3"},
      {"/音楽/曲.mp3", 12, "../曲.mp3"},
      {"/x/🎵🎵/y.mp3", 13, "..🎵/y.mp3"},
      {"/x/🎵🎵/y.mp3", 12, "..🎵/y.mp3"},
      {"/ab\xE4"
       "c/d.mp3",
       10,
       "..\xE4"
       "c/d.mp3"},  // a name that is not UTF-8: each stray byte counts as one
      {"/ö", 2, ".."},
      {"/music/artist/album/song.mp3", 16, "..album/song.mp3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " in " + std::to_string(c.bytes));
    EXPECT_EQ(kurzpfad(c.path, [&](const std::string& s) { return s.size() <= c.bytes; }),
              c.expected);
  }
}

}  // namespace
}  // namespace kb
