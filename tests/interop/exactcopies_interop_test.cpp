// `dupes exact --mode full` finds exactly the sets of identical files that jdupes finds.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "foundation/toolbox.h"
#include "platform/process.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using Sets = std::set<std::set<std::string>>;

TEST(ExactInterop, SameGroupsAsJdupes) {
  std::string missing;
  // The shell lookup fails when jdupes is not on the path, and the test is then skipped instead of
  // failing.
  if (!runprocess(std::vector<std::string>{"sh", "-c", "command -v jdupes"}, missing, 5000))
    GTEST_SKIP() << "jdupes is not installed";
  test::TTempDir tree;
  test::TTempDir data;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  // A fixed seed makes every run build the same tree.
  std::mt19937 random(99);
  std::vector<std::string> contents;
  for (int i = 0; i < 12; ++i) {
    // `%` binds tighter than `+`, so each length is 1000, 1500 or 2000 bytes.
    std::string content(1000 + random() % 3 * 500, '\0');
    for (auto& c : content) c = static_cast<char>(random());
    contents.push_back(content);
  }
  for (int i = 0; i < 80; ++i) {
    const std::string path =
        tree.file("d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".mp3");
    forcefolder(ordnervon(path));
    std::string content = contents[random() % contents.size()];
    // One file in five gets a single bit flipped. It keeps its size but differs from its source,
    // so it must not join that group.
    if (random() % 5 == 0) content[random() % content.size()] ^= 1;  // a near copy
    test::writefile(path, content);
  }

  std::string out;
  std::string err;
  ASSERT_TRUE(runprocesscaptured(std::vector<std::string>{KB_CLI_PATH, "dupes", "exact", "--mode",
                                                          "full", "--json", tree.path()},
                                 out, err, 60000, 1 << 24))
      << err;
  Sets ours;
  // [{"group":N,"files":[{"path":"...","detail":""},...]},...]
  std::size_t at = 0;
  // The JSON is sliced by hand. Each `"files":[` opens a group that ends at the next `]`, and the
  // generated names contain no `]` or quote.
  while ((at = out.find("\"files\":[", at)) != std::string::npos) {
    const std::size_t end = out.find(']', at);
    std::set<std::string> group;
    for (std::size_t p = out.find("\"path\":\"", at); p != std::string::npos && p < end;
         p = out.find("\"path\":\"", p + 1)) {
      // Eight is the length of `"path":"`, so start is the first character of the path.
      const std::size_t start = p + 8;
      group.insert(out.substr(start, out.find('"', start) - start));
    }
    ours.insert(group);
    at = end;
  }

  std::string theirs;
  ASSERT_TRUE(runprocesscaptured(std::vector<std::string>{"jdupes", "-r", "-q", tree.path()},
                                 theirs, err, 60000, 1 << 24));
  Sets expected;
  std::set<std::string> group;
  std::size_t start = 0;
  // `jdupes -q` prints one path per line, with an empty line after each set.
  while (start <= theirs.size()) {
    const std::size_t end = theirs.find('\n', start);
    const std::string line =
        theirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.empty()) {
      if (!group.empty()) expected.insert(group);
      group.clear();
    } else {
      group.insert(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // A last set with no empty line after it is still kept.
  if (!group.empty()) expected.insert(group);
  // Without this check, two empty results would compare equal and pass.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(ours, expected);
}

}  // namespace
}  // namespace kb
