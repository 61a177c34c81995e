/*
 * Tests TSingleInstance, a lock named after the program file and kept in XDG_RUNTIME_DIR.
 * lockfilename keeps only the base name, dropping the folder and a trailing space. Two objects
 * locking the same name conflict even within one process until release. Without a runtime folder,
 * the lock name carries the user id.
 */
#include "platform/singleinstance.h"

#include <gtest/gtest.h>

#include "support/testsupport.h"

namespace kb {
namespace {

TEST(SingleInstance, SecondInstanceOfTheSameProgramFileIsRefused) {
  test::TTempDir dir;
  test::TEnvVar runtime("XDG_RUNTIME_DIR", dir.path().c_str());
  EXPECT_EQ(TSingleInstance::lockfilename("/opt/kb/kestrelbox "), dir.file("kestrelbox.lock"));
  TSingleInstance first;
  ASSERT_TRUE(first.acquire("/opt/kb/kestrelbox"));
  TSingleInstance second;  // a second open of the lock file conflicts like a second process
  EXPECT_FALSE(second.acquire("/usr/bin/kestrelbox"));
  TSingleInstance copy;
  // A different program file name gets a lock of its own.
  EXPECT_TRUE(copy.acquire("/opt/kb/kestrelbox-copy"));
  first.release();
  EXPECT_TRUE(second.acquire("/opt/kb/kestrelbox"));
}

TEST(SingleInstance, WithoutRuntimeFolderTheLockCarriesTheUser) {
  test::TEnvVar runtime("XDG_RUNTIME_DIR", nullptr);
  const std::string name = TSingleInstance::lockfilename("kestrelbox");
  EXPECT_NE(name.find("kestrelbox-" + std::to_string(::getuid()) + ".lock"), std::string::npos);
}

}  // namespace
}  // namespace kb
