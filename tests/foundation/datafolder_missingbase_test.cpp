#include <gtest/gtest.h>

#include "foundation/datafolder.h"
#include "foundation/fileprimitives.h"
#include "support/testsupport.h"

namespace kb {
namespace {

// APPDATA naming a folder that does not exist yet: the first start creates it with the data
// folder in it, as it does for a missing XDG data folder; only a search with creation does so.
TEST(Datafolder, AMissingAppdataFolderIsCreated) {
  test::TTempDir dir;
  test::TRecorder recorder;
  const std::string base = dir.file("not/yet");
  test::TEnvVar appdata("APPDATA", base.c_str());
  test::TEnvVar allusers("ALLUSERSPROFILE", nullptr);
  EXPECT_EQ(finddatafolder("Kestrelbox", false), "");
  EXPECT_FALSE(directoryexists(base));
  EXPECT_EQ(finddatafolder("Kestrelbox", true), base + "/Kestrelbox");
  EXPECT_TRUE(directoryexists(base + "/Kestrelbox"));
  EXPECT_EQ(recorder->count(), 0u);
}

}  // namespace
}  // namespace kb
