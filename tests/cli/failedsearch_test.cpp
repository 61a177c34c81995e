// A search that could not run prints nothing on stdout: the result saved by an earlier search is
// not this run's result, and a script reading stdout must not take its groups for new ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/clirun.h"
#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "platform/process.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using RRun = test::RCliRun;

RRun cli(std::vector<std::string> args) {
  return test::runkbcli(std::move(args));
}

TEST(CliFailedSearch, PrintsNoEarlierResult) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  for (const char* name : {"a/copy.mp3", "b/copy.mp3"}) {
    ASSERT_TRUE(forcefolder(ordnervon(media.file(name))));
    test::writefile(media.file(name), std::string(4100, 'c'));
  }
  const RRun first = cli({"dupes", "exact", "--json", media.path()});
  ASSERT_TRUE(first.ok) << first.err;
  ASSERT_NE(first.out.find(media.file("a/copy.mp3")), std::string::npos) << first.out;

  const std::string missing = media.file("not here");
  const std::vector<std::vector<std::string>> runs{
      {"dupes", "exact", missing},
      {"dupes", "exact", "--json", missing},
      {"dupes", "similar", "--no-tags", missing},
      {"dupes", "content", "--no-store", "--json", missing}};
  for (const auto& args : runs) {
    const RRun run = cli(args);
    const std::string what = args[1] + (args.size() > 3 ? " " + args[2] : "");
    EXPECT_FALSE(run.ok) << what;
    EXPECT_NE(run.err.find("process exit code 1"), std::string::npos) << what << run.err;
    EXPECT_EQ(run.out.find("copy.mp3"), std::string::npos) << what << ": " << run.out;
  }
}

}  // namespace
}  // namespace kb
