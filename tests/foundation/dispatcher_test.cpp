/*
 * Checks that TSameThreadDispatcher runs calls one at a time from four threads, while a call made
 * inside a running call completes without deadlock. It also checks that uidispatcher() hands calls
 * to whatever setuidispatcher installed, which returns the previous dispatcher for restoring.
 */
#include "foundation/dispatcher.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kb {
namespace {

TEST(Dispatcher, SameThreadCallsNeverOverlapAndMayNest) {
  TSameThreadDispatcher dispatcher;
  int inside = 0;
  int overlaps = 0;
  int calls = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&] {
      for (int i = 0; i < 1000; ++i)
        dispatcher.runsync([&] {
          // inside counts running outer calls, so any value other than 1 means two overlapped.
          if (++inside != 1) ++overlaps;
          dispatcher.runsync([&] { ++calls; });
          --inside;
        });
    });
  for (auto& t : workers) t.join();
  EXPECT_EQ(overlaps, 0);
  // Four threads times 1000 outer calls, each making one nested call.
  EXPECT_EQ(calls, 4000);
}

TEST(Dispatcher, InstalledDispatcherIsUsed) {
  struct TCounting : TSameThreadDispatcher {
    int count = 0;
    void runsync(const std::function<void()>& call) override {
      ++count;
      TSameThreadDispatcher::runsync(call);
    }
  };
  auto counting = std::make_shared<TCounting>();
  auto previous = setuidispatcher(counting);
  bool ran = false;
  uidispatcher().runsync([&] { ran = true; });
  // Puts back the previous dispatcher so later tests see the usual one.
  setuidispatcher(previous);
  EXPECT_TRUE(ran);
  EXPECT_EQ(counting->count, 1);
}

}  // namespace
}  // namespace kb
