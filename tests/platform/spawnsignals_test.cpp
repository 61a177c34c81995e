// A started program begins with the standard signal actions, whatever this process ignores.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/process.h"

namespace kb {
namespace {

TEST(SpawnSignals, AnIgnoredFileSizeSignalIsNotPassedOn) {
  // A tag write ignores it, so that a write past the size limit fails instead of ending us.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  std::string out;
  std::string err;
  const bool ok = runprocesscaptured(std::vector<std::string>{"cat", "/proc/self/status"}, out, err,
                                     10000, 1 << 16);
  std::signal(SIGXFSZ, previous);
  ASSERT_TRUE(ok) << err;
  const auto at = out.find("SigIgn:");
  ASSERT_NE(at, std::string::npos) << out;
  const std::uint64_t ignored = std::stoull(out.substr(at + 7), nullptr, 16);
  EXPECT_EQ(ignored & (std::uint64_t{1} << (SIGXFSZ - 1)), 0u) << out.substr(at, 30);
}

}  // namespace
}  // namespace kb
