#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "platform/process.h"
#include "platform/sysinfo.h"
#include "support/testsupport.h"

namespace kb {
namespace {

struct RRun {
  bool ok;
  std::string out;
  std::string err;
};

RRun runcli(std::vector<std::string> args) {
  args.insert(args.begin(), KB_CLI_PATH);
  RRun run;
  run.ok = runprocesscaptured(args, run.out, run.err, 30000, 1 << 20);
  return run;
}

TEST(Cli, VersionAndHelp) {
  const RRun version = runcli({"--version"});
  ASSERT_TRUE(version.ok) << version.err;
  EXPECT_EQ(version.out, "kestrelbox-cli " + GetAppVersionStr(true) + "\n");

  const RRun help = runcli({"--help"});
  ASSERT_TRUE(help.ok) << help.err;
  EXPECT_NE(help.out.find("--version"), std::string::npos);
}

TEST(Cli, WrongUsageExitsWithTwo) {
  const RRun none = runcli({});
  EXPECT_FALSE(none.ok);
  EXPECT_NE(none.err.find("process exit code 2"), std::string::npos);
  const RRun unknown = runcli({"frobnicate"});
  EXPECT_FALSE(unknown.ok);
  EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);
  EXPECT_NE(unknown.err.find("process exit code 2"), std::string::npos);
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

TEST(Cli, ScanListsTheMediaFilesOfTheFolders) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  for (const char* f : {"Album/01.mp3", "Album/cover.jpg", "Album/info.txt", "Album/CD2/02.flac",
                        "Recycled/old.mp3", "loose.wav"}) {
    ASSERT_TRUE(forcefolder(ordnervon(media.file(f))));
    test::writefile(media.file(f), "x");
  }
  RRun run = runcli({"scan", media.path()});
  ASSERT_TRUE(run.ok) << run.err;
  EXPECT_EQ(run.out, media.file("loose.wav") + "\n" + media.file("Album/01.mp3") + "\n" +
                         media.file("Album/cover.jpg") + "\n" + media.file("Album/CD2/02.flac") +
                         "\n");
  EXPECT_TRUE(directoryexists(data.file("Kestrelbox/Backup")));

  run = runcli({"scan", "--flat", "--all-types", media.file("Album")});
  ASSERT_TRUE(run.ok) << run.err;
  EXPECT_EQ(run.out, media.file("Album/01.mp3") + "\n" + media.file("Album/cover.jpg") + "\n" +
                         media.file("Album/info.txt") + "\n");

  run = runcli({"scan", media.file("missing")});
  EXPECT_FALSE(run.ok);
  EXPECT_NE(run.err.find("Datei " + media.file("missing") + " existiert nicht!"),
            std::string::npos);
  EXPECT_NE(run.err.find("process exit code 1"), std::string::npos);

  run = runcli({"scan", "--deep", media.path()});
  EXPECT_NE(run.err.find("unknown option '--deep'"), std::string::npos);
  EXPECT_NE(run.err.find("process exit code 2"), std::string::npos);
}

}  // namespace
}  // namespace kb
