/*
 * Tests TExtCriticalSection, a lock that takes a numeric id with every call. With logging on, it
 * passes each event to the onLog callback as the event name followed by the id in eight upper-case
 * hex digits, and it also keeps a text log read by GetLog. Entering twice on one thread or leaving
 * without entering throws std::logic_error. TryEnter fails while another thread holds the lock,
 * and TExtLock holds it for a scope.
 */
#include "foundation/extcriticalsection.h"

#include <gtest/gtest.h>

#include <thread>

namespace kb {
namespace {

TEST(ExtCriticalSection, LogsEventsWithTheIdInHex) {
  TExtCriticalSection cs("cs_Base");
  std::vector<std::string> events;
  cs.setDoLog(true);
  cs.setonLog([&](const std::string& text) { events.push_back(text); });
  cs.Enter(42);
  EXPECT_TRUE(cs.IsActive());
  cs.Leave(42);
  cs.Acquire(1);
  cs.Release(0xDEADBEEF);
  EXPECT_EQ(events, (std::vector<std::string>{"Enter (request)0000002A", "Enter (done)0000002A",
                                              "Leave0000002A", "Aquire (request)00000001",
                                              "Aquire (done)00000001", "ReleaseDEADBEEF"}));
  const std::string log = cs.GetLog();
  EXPECT_NE(log.find("> Enter (request)0000002A\r"), std::string::npos);
  // GetLog holds 100 CR characters after only six events, so it is not one line per event.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\r'), 100);
}

TEST(ExtCriticalSection, ReentryAndLeaveWithoutEnterAreProgrammingErrors) {
  TExtCriticalSection cs("x");
  EXPECT_THROW(cs.Leave(1), std::logic_error);
  cs.Enter(1);
  try {
    cs.Enter(2);
    FAIL() << "second entry accepted";
  } catch (const std::logic_error& e) {
    // A second Enter while active is rejected rather than counted as reentry.
    EXPECT_STREQ(e.what(), "TExtCriticalSection() still active!");
  }
  cs.Leave(1);
  EXPECT_FALSE(cs.IsActive());
}

TEST(ExtCriticalSection, TryEnterFailsWhileAnotherThreadHoldsIt) {
  TExtCriticalSection cs("x");
  std::vector<std::string> events;
  cs.setDoLog(true);
  cs.setonLog([&](const std::string& text) { events.push_back(text); });
  cs.Enter(1);
  bool taken = true;
  // The attempt runs on a separate thread so it competes with the holder.
  std::thread([&] { taken = cs.TryEnter(7); }).join();
  EXPECT_FALSE(taken);
  EXPECT_EQ(events.back(), "TryEnter (fail)00000007");
  cs.Leave(1);
  std::thread([&] {
    taken = cs.TryEnter(8);
    if (taken) cs.Leave(8);
  }).join();
  EXPECT_TRUE(taken);
}

TEST(ExtCriticalSection, ExcludesOtherThreads) {
  TExtCriticalSection cs("x");
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        // Each iteration locks through TExtLock; without exclusion the plain ++counter would lose
        // increments and miss 40000.
        TExtLock lock(cs, static_cast<std::uint32_t>(i));
        ++counter;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 40000);
}

}  // namespace
}  // namespace kb
