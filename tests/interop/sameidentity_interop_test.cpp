// A tree where files are reached through more than one path (a linked folder given beside its
// target, a folder inside another one given too, hard links): `dupes exact` finds the same sets
// as jdupes and rmlint (hard links not counted as copies), that is only the real copies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "cli/clirun.h"
#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "platform/process.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using Sets = std::set<std::set<std::string>>;

bool installed(const char* tool) {
  std::string out;
  return runprocess(std::vector<std::string>{"sh", "-c", std::string("command -v ") + tool}, out,
                    5000);
}

// Groups separated by empty lines, one path per line (jdupes, and rmlint's fdupes output).
Sets blocks(const std::string& text) {
  Sets sets;
  std::set<std::string> group;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.empty()) {
      if (!group.empty()) sets.insert(group);
      group.clear();
    } else {
      group.insert(line);
    }
    start = end + 1;
  }
  if (!group.empty()) sets.insert(group);
  return sets;
}

TEST(SameFileInterop, OnlyRealCopiesAsJdupesAndRmlintFindThem) {
  const bool jdupes = installed("jdupes");
  const bool rmlint = installed("rmlint");
  if (!jdupes && !rmlint) GTEST_SKIP() << "neither jdupes nor rmlint is installed";
  test::TTempDir data;
  test::TTempDir tree;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  const std::vector<std::pair<std::string, std::string>> files{
      {"music/only_copy.mp3", std::string(3000, 'o')},  {"music/cd/b.flac", std::string(3000, 'b')},
      {"music/cd/b copy.flac", std::string(3000, 'b')}, {"other/c.mp3", std::string(3000, 'c')},
      {"other/d1.mp3", std::string(3000, 'd')},         {"other/d2.mp3", std::string(3000, 'd')}};
  for (const auto& [name, content] : files) {
    ASSERT_TRUE(forcefolder(ordnervon(tree.file(name))));
    test::writefile(tree.file(name), content);
  }
  ASSERT_EQ(::symlink(tree.file("music").c_str(), tree.file("music_link").c_str()), 0);
  ASSERT_EQ(::link(tree.file("other/c.mp3").c_str(), tree.file("other/c hard.mp3").c_str()), 0);
  const std::vector<std::string> folders{tree.file("music_link"), tree.file("music"),
                                         tree.file("other"), tree.file("music/cd")};

  std::vector<std::string> ours{KB_CLI_PATH, "dupes", "exact", "--json"};
  ours.insert(ours.end(), folders.begin(), folders.end());
  std::string out;
  std::string err;
  ASSERT_TRUE(runprocesscaptured(ours, out, err, 60000, 1 << 22)) << err;
  const Sets found = test::jsongroups(out);
  // The copies of b are listed under the path the first folder reached them by.
  const Sets expected{{tree.file("music_link/cd/b.flac"), tree.file("music_link/cd/b copy.flac")},
                      {tree.file("other/d1.mp3"), tree.file("other/d2.mp3")}};
  EXPECT_EQ(found, expected) << out;

  // The peers name a file by whichever path they met first: compare the sets by file.
  auto byfile = [](const Sets& sets) {
    std::set<std::set<std::string>> names;
    for (const auto& group : sets) {
      std::set<std::string> n;
      for (const auto& path : group) n.insert(dateinamevon(path));
      names.insert(n);
    }
    return names;
  };
  if (jdupes) {
    std::vector<std::string> args{"jdupes", "-r", "-q"};
    args.insert(args.end(), folders.begin(), folders.end());
    std::string theirs;
    ASSERT_TRUE(runprocesscaptured(args, theirs, err, 60000, 1 << 22)) << err;
    EXPECT_EQ(byfile(blocks(theirs)), byfile(found)) << theirs;
  }
  if (rmlint) {
    test::TTempDir work;
    std::vector<std::string> args{"rmlint", "--no-hardlinked", "-o", "fdupes:" + work.file("out")};
    args.insert(args.end(), folders.begin(), folders.end());
    std::string ignored;
    runprocesscaptured(args, ignored, err, 60000, 1 << 22);
    EXPECT_EQ(byfile(blocks(test::readfile(work.file("out")))), byfile(found))
        << test::readfile(work.file("out"));
  }
}

}  // namespace
}  // namespace kb
