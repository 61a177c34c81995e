#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/process.h"
#include "platform/sysinfo.h"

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
