// Searches through the command line on trees where a path is not what it seems: the same file
// reached through two paths, and names that the result file cannot hold. Carrying out the
// automatic selection afterwards must never take the only copy of a file.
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

using RRun = test::RCliRun;

RRun cli(std::vector<std::string> args) {
  return test::runkbcli(std::move(args));
}

// Automatic selection, then the log carried out with deletion.
void selectanddelete() {
  const RRun select = cli({"autoselect"});
  ASSERT_TRUE(select.ok) << select.err;
  cli({"apply-log", "--delete", "--yes"});
}

TEST(CliSearchSafety, AFileReachedThroughTwoPathsIsNotItsOwnDuplicate) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  // Every file a size of its own but the two real copies.
  const std::vector<std::pair<std::string, std::string>> files{
      {"music/only_copy.mp3", std::string(4100, 'o')},
      {"music/cd/b.flac", std::string(4200, 'b')},
      {"other/c.mp3", std::string(4300, 'c')},
      {"other/d1.mp3", std::string(4400, 'd')},
      {"other/d2.mp3", std::string(4400, 'd')}};
  for (const auto& [name, content] : files) {
    ASSERT_TRUE(forcefolder(ordnervon(media.file(name))));
    test::writefile(media.file(name), content);
  }
  ASSERT_EQ(::symlink(media.file("music").c_str(), media.file("music_link").c_str()), 0);
  ASSERT_EQ(::link(media.file("other/c.mp3").c_str(), media.file("other/c hard.mp3").c_str()), 0);

  const Sets copies{{media.file("other/d1.mp3"), media.file("other/d2.mp3")}};
  for (const char* mode : {"full", "notags", "size"}) {
    const RRun run = cli({"dupes", "exact", "--mode", mode, "--json", media.file("music_link"),
                          media.file("music"), media.file("other"), media.file("music/cd")});
    ASSERT_TRUE(run.ok) << mode << run.err;
    EXPECT_EQ(test::jsongroups(run.out), copies) << mode << "\n" << run.out;
  }
  // Similar names: the two paths of one file would be the closest pair of all.
  const RRun similar = cli({"dupes", "similar", "--json", media.file("music_link"),
                            media.file("music"), media.file("other")});
  ASSERT_TRUE(similar.ok) << similar.err;
  for (const auto& group : test::jsongroups(similar.out))
    EXPECT_FALSE(group.count(media.file("music_link/only_copy.mp3")) != 0 &&
                 group.count(media.file("music/only_copy.mp3")) != 0)
        << similar.out;

  ASSERT_TRUE(
      cli({"dupes", "exact", media.file("music_link"), media.file("music"), media.file("other")})
          .ok);
  selectanddelete();
  EXPECT_TRUE(fileexists(media.file("music/only_copy.mp3")));
  EXPECT_TRUE(fileexists(media.file("music/cd/b.flac")));
  EXPECT_TRUE(fileexists(media.file("other/c.mp3")));
  EXPECT_TRUE(fileexists(media.file("other/c hard.mp3")));
  EXPECT_NE(fileexists(media.file("other/d1.mp3")), fileexists(media.file("other/d2.mp3")));
}

TEST(CliSearchSafety, ANameTheResultFileCannotHoldIsLeftOut) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  // Each name that cannot be stored has a real copy, and the name it would be stored as is
  // another recording; p1 and p2 are an ordinary pair.
  struct RName {
    std::string name;
    std::string stored;
  };
  const std::vector<RName> names{{"z\nB.mp3", "z B.mp3"},
                                 {"r\rC.mp3", "r C.mp3"},
                                 {"a\xC2\xA1"
                                  "b.mp3",
                                  "a b.mp3"}};
  std::vector<std::string> all;
  int n = 0;
  for (const auto& [name, stored] : names) {
    const std::string content(4000, static_cast<char>('a' + n++));
    test::writefile(media.file(name), content);
    test::writefile(media.file("copy of " + stored), content);
    test::writefile(media.file(stored), std::string(4000, static_cast<char>('A' + n)));
    all.insert(all.end(), {media.file(name), media.file("copy of " + stored), media.file(stored)});
  }
  test::writefile(media.file("p1.mp3"), std::string(4000, 'p'));
  test::writefile(media.file("p2.mp3"), std::string(4000, 'p'));

  const Sets pair{{media.file("p1.mp3"), media.file("p2.mp3")}};
  for (const char* mode : {"full", "notags"}) {
    const RRun run = cli({"dupes", "exact", "--mode", mode, "--json", media.path()});
    ASSERT_TRUE(run.ok) << mode << run.err;
    EXPECT_EQ(test::jsongroups(run.out), pair) << mode << "\n" << run.out;
    for (const auto& [name, stored] : names)
      EXPECT_NE(run.err.find(media.file(name) + "\n>Der Pfad enthält \"¡\" oder einen "
                                                "Zeilenumbruch und kann nicht in der "
                                                "Ergebnisliste gespeichert werden; die Datei "
                                                "wurde nicht durchsucht."),
                std::string::npos)
          << mode << " " << run.err;
  }
  selectanddelete();
  for (const auto& path : all) EXPECT_TRUE(fileexists(path)) << path;
  EXPECT_NE(fileexists(media.file("p1.mp3")), fileexists(media.file("p2.mp3")));
}

}  // namespace
}  // namespace kb
