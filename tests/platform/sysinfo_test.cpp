/*
 * Tests the version texts and system queries. The short form shows major, a two-digit minor and
 * the release as a letter, so 1 gives a, 3 gives c and 0 adds nothing; the build is dropped. The
 * long form prints all four parts, with two digits after the first.
 */
#include "platform/sysinfo.h"

#include <gtest/gtest.h>

#include "kb_version.h"

namespace kb {
namespace {

TEST(Sysinfo, VersionTexts) {
  EXPECT_EQ(formatappversion(1, 2, 3, 4, true), "1.02.03.04");
  EXPECT_EQ(formatappversion(1, 2, 3, 4, false), "1.02c");
  EXPECT_EQ(formatappversion(2, 10, 0, 0, false), "2.10");
  EXPECT_EQ(formatappversion(2, 10, 0, 0, true), "2.10.00.00");
  EXPECT_EQ(formatappversion(1, 0, 1, 123, false), "1.00a");
  EXPECT_EQ(GetAppVersionStr(true),
            formatappversion(buildinfo::versionmajor, buildinfo::versionminor,
                             buildinfo::versionrelease, buildinfo::versionbuild, true));
  EXPECT_EQ(programversiontext(false), GetAppVersionStr(false) + " 64Bit");
  EXPECT_EQ(programversiontext(true), GetAppVersionStr(false) + " 64Bit UWP");
}

TEST(Sysinfo, SystemQueries) {
  EXPECT_GE(cpucount(), 1);
  EXPECT_FALSE(iswine());
  std::int32_t major = -1;
  std::int32_t minor = -1;
  std::string text;
  EXPECT_TRUE(getwindowsversion(major, minor, text));
  // The version reported here is the Linux kernel's, so its major is expected above 2.
  EXPECT_GT(major, 2);  // a Linux kernel
  EXPECT_NE(text.find("Linux"), std::string::npos);
}

}  // namespace
}  // namespace kb
