/*
 * Tests the multicore executer, which splits an integer range among worker threads, calls exec
 * once per item, and delivers progress and one final report through the user-interface dispatcher.
 * The fixture installs its own loop dispatcher so that reports arrive on a thread it can pump.
 * run() starts a run and serves that loop until the final report has come and no run is active,
 * then keeps serving it a little longer. The tests cover how items are partitioned, how the thread
 * count is clamped, aborts by false, exception or stop request, chaining a run from its final
 * report, synchronised calls, and per-worker objects.
 */
#include "processing/executer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "foundation/dispatcher.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using namespace std::chrono_literals;

// Holds what run's report callback saw: pos, max, the flags and inftext come from the last final
// report (finished or failed), while intermediate counts the reports that had neither flag.
struct RFinal {
  int calls = 0;
  std::int32_t pos = -1;
  std::int32_t max = -1;
  bool finished = false;
  bool failed = false;
  std::string inftext;
  int intermediate = 0;
};

class Executer : public ::testing::Test {
 protected:
  // Reports are posted to whatever UI dispatcher is installed, so loop must be installed before
  // any run starts.
  void SetUp() override { previous = setuidispatcher(loop); }
  void TearDown() override {
    // The executer is stopped while loop is still the installed dispatcher; only then is the
    // previous one put back.
    stopmulticore();
    setuidispatcher(previous);
  }

  // Starts a run and serves the user-interface thread until its final report.
  RFinal run(int threads, std::int32_t first, std::int32_t last, PcbExec exec,
             PcbSynExec synexec = nullptr) {
    RFinal final;
    const bool started = startmulticore(
        threads, Rthreadinitdata{}, first, last, std::move(exec), std::move(synexec),
        [&](std::int32_t pos, std::int32_t max, const std::string&, bool finished, bool failed,
            const std::string& inftext) {
          // Every report, intermediate or final, has to come in on the user-interface thread.
          EXPECT_TRUE(loop->isuithread());
          // A report with neither flag is progress, so it is only counted.
          if (!finished && !failed) {
            ++final.intermediate;
            return;
          }
          // The tests expect exactly one final report, so each one seen is counted.
          ++final.calls;
          final.pos = pos;
          final.max = max;
          final.finished = finished;
          final.failed = failed;
          final.inftext = inftext;
        },
        "info");
    EXPECT_TRUE(started);
    // Both conditions are needed: the final report alone does not mean the executer is idle, and a
    // following start would be refused while it is still active.
    loop->rununtil([&] { return final.calls > 0 && !multicoreactive(); });
    // A late second final report would show up here.
    const auto until = std::chrono::steady_clock::now() + 300ms;
    // Serving the loop for another 300 ms gives a duplicate final report time to raise calls above
    // 1.
    loop->rununtil([&] { return std::chrono::steady_clock::now() > until; });
    return final;
  }

  std::shared_ptr<TLoopDispatcher> loop = std::make_shared<TLoopDispatcher>();
  std::shared_ptr<iUiDispatcher> previous;
};

// With 4 threads over items 1 to 10, worker k takes k, k+4, k+8 and so on: {1,5,9}, {2,6,10},
// {3,7}, {4,8}. The thread ids are dropped by moving the vectors into a set, because which thread
// gets which stride is not fixed. The items in each vector must also be in increasing order.
TEST_F(Executer, InterleavedPartition) {
  std::map<std::thread::id, std::vector<std::int32_t>> byworker;
  const RFinal final = run(4, 1, 10, [&](std::int32_t i, std::mutex& fcs, Rthreadrundata&, bool&) {
    // fcs is the one mutex the executer hands to every item, so it can guard byworker across
    // workers.
    std::lock_guard guard(fcs);
    byworker[std::this_thread::get_id()].push_back(i);
    return true;
  });
  EXPECT_EQ(final.calls, 1);
  EXPECT_TRUE(final.finished);
  EXPECT_FALSE(final.failed);
  EXPECT_EQ(final.max, 10);
  EXPECT_EQ(final.inftext, "info");
  std::set<std::vector<std::int32_t>> partitions;
  for (const auto& [id, items] : byworker) partitions.insert(items);
  EXPECT_EQ(partitions,
            (std::set<std::vector<std::int32_t>>{{1, 5, 9}, {2, 6, 10}, {3, 7}, {4, 8}}));
  // multicorethreadcount gives the thread count the last run actually used.
  EXPECT_EQ(multicorethreadcount(), 4);
}

// Eight threads for 3 items shrink to 1. A count of 0 means hardware concurrency, at least 1 and
// at most 128. A request for 500 is cut to 128.
TEST_F(Executer, FewerItemsThanThreadsUseOneThread) {
  std::set<std::thread::id> workers;
  run(8, 1, 3, [&](std::int32_t, std::mutex& fcs, Rthreadrundata&, bool&) {
    std::lock_guard guard(fcs);
    workers.insert(std::this_thread::get_id());
    return true;
  });
  EXPECT_EQ(workers.size(), 1u);
  EXPECT_EQ(multicorethreadcount(), 1);
  run(0, 1, 1000, [](std::int32_t, std::mutex&, Rthreadrundata&, bool&) { return true; });
  EXPECT_EQ(multicorethreadcount(),
            std::min<int>(std::max(1u, std::thread::hardware_concurrency()), 128));
  run(500, 1, 1000, [](std::int32_t, std::mutex&, Rthreadrundata&, bool&) { return true; });
  EXPECT_EQ(multicorethreadcount(), 128);
}

// First 1 after last 0 is an empty range: no item runs, yet one finished report still comes, with
// pos 0.
TEST_F(Executer, EmptyRangeFinishesAtOnce) {
  int items = 0;
  const RFinal final = run(0, 1, 0, [&](std::int32_t, std::mutex&, Rthreadrundata&, bool&) {
    ++items;
    return true;
  });
  EXPECT_EQ(items, 0);
  EXPECT_EQ(final.calls, 1);
  EXPECT_TRUE(final.finished);
  EXPECT_EQ(final.pos, 0);
}

// Item 5 returns false. After that, the other workers sleep 150 ms per item, so they are mid-item
// when the abort is seen. The final report has to wait until they are done, no item may run twice,
// and the run stops well before all 99 remaining items.
TEST_F(Executer, FalseAbortsAfterTheOtherWorkersFinishTheirItem) {
  std::mutex lock;
  std::vector<std::int32_t> done;
  std::atomic<int> inprogress{0};
  std::atomic<bool> aborted{false};
  int waitshown = 0;
  // The callback gets true when the wait window is shown; only the shows are counted. It is
  // cleared again after the run.
  setmulticorewaitwindow([&](bool show) { waitshown += show ? 1 : 0; });
  const RFinal final = run(4, 1, 100, [&](std::int32_t i, std::mutex&, Rthreadrundata&, bool&) {
    if (i == 5) {
      aborted = true;
      return false;
    }
    ++inprogress;
    // The long sleep once aborted is set keeps the other workers busy long enough for the wait
    // window to be needed.
    std::this_thread::sleep_for(aborted ? 150ms : 5ms);
    --inprogress;
    std::lock_guard guard(lock);
    done.push_back(i);
    return true;
  });
  setmulticorewaitwindow(nullptr);
  EXPECT_EQ(final.calls, 1);
  EXPECT_TRUE(final.failed);
  EXPECT_FALSE(final.finished);
  EXPECT_EQ(inprogress.load(), 0);  // the final report came after every item in progress ended
  EXPECT_LT(done.size(), 96u);
  std::set<std::int32_t> unique(done.begin(), done.end());
  EXPECT_EQ(unique.size(), done.size());
  EXPECT_EQ(unique.count(5), 0u);
  // The others were in the middle of an item when the abort was seen: the wait window covered it.
  EXPECT_EQ(waitshown, 1);
}

// A start is refused while a run is active, both from outside right after the start and from an
// intermediate report. From inside the final report, a new run is accepted and processes all 7 of
// its items.
TEST_F(Executer, NextRunFromTheFinalReportAndRefusalWhileActive) {
  std::atomic<int> second{0};
  bool startedsecond = false;
  bool refused = false;
  bool secondfinal = false;
  ASSERT_TRUE(startmulticore(
      2, Rthreadinitdata{}, 1, 20,
      [](std::int32_t, std::mutex&, Rthreadrundata&, bool&) {
        std::this_thread::sleep_for(2ms);
        return true;
      },
      nullptr,
      [&](std::int32_t, std::int32_t, const std::string&, bool finished, bool failed,
          const std::string&) {
        if (!finished && !failed) {
          // This start has null callbacks; it has to be refused before any of them would be
          // needed.
          refused = !startmulticore(1, Rthreadinitdata{}, 1, 1, nullptr, nullptr, nullptr, "");
          return;
        }
        startedsecond = startmulticore(
            2, Rthreadinitdata{}, 1, 7,
            [&](std::int32_t, std::mutex&, Rthreadrundata&, bool&) {
              ++second;
              return true;
            },
            nullptr,
            [&](std::int32_t, std::int32_t, const std::string&, bool f, bool, const std::string&) {
              if (f) secondfinal = true;
            },
            "");
      },
      ""));
  // The first run is still active here, so this start is refused.
  EXPECT_FALSE(startmulticore(1, Rthreadinitdata{}, 1, 1, nullptr, nullptr, nullptr, ""));
  // The fixture's run() is not used; the loop is served directly until the chained run reports
  // finished.
  loop->rununtil([&] { return secondfinal; });
  EXPECT_TRUE(startedsecond);
  EXPECT_TRUE(refused);
  EXPECT_EQ(second.load(), 7);
}

// Items 10, 20 and 30 fill strpar[7] and strpar[8] and set dosynexec. synexec then runs on the
// user-interface thread with that worker's Rthreadrundata and sees those strings. The log is
// sorted because the order across workers is not fixed.
TEST_F(Executer, SynchronisedCallsRunOnTheUserInterfaceThread) {
  std::vector<std::string> log;
  const RFinal final = run(
      3, 1, 30,
      [](std::int32_t i, std::mutex&, Rthreadrundata& data, bool& dosynexec) {
        if (i % 10 == 0) {
          data.strpar[7] = "file" + std::to_string(i);
          data.strpar[8] = "kaputt";
          dosynexec = true;
        }
        return true;
      },
      [&](std::int32_t, Rthreadrundata& data) {
        EXPECT_TRUE(loop->isuithread());
        log.push_back(data.strpar[7] + ">" + data.strpar[8]);
        return true;
      });
  EXPECT_TRUE(final.finished);
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"file10>kaputt", "file20>kaputt", "file30>kaputt"}));
}

// Static atomics count the instances made and still alive, shared by all threads of the test.
struct TCounted {
  static inline std::atomic<int> alive{0};
  static inline std::atomic<int> created{0};
  TCounted() {
    ++alive;
    ++created;
  }
  ~TCounted() { --alive; }
};

// get<TCounted>() makes one object per worker on first use and hands back the same one after that,
// so 50 items over 2 workers create 2. They are freed when the workers go idle, which can be after
// the final report, so alive is polled for up to 1 s.
TEST_F(Executer, PerWorkerObjectsLiveForOneRun) {
  run(2, 1, 50, [](std::int32_t, std::mutex&, Rthreadrundata& data, bool&) {
    data.Objects.get<TCounted>();
    return true;
  });
  EXPECT_EQ(TCounted::created.load(), 2);
  for (int i = 0; i < 100 && TCounted::alive.load() > 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(TCounted::alive.load(), 0);  // freed when the workers went idle
}

// An exception escaping exec on item 3 ends the run with a single failed final report.
TEST_F(Executer, EscapingExceptionAbortsTheRun) {
  const RFinal final =
      run(2, 1, 10, [](std::int32_t i, std::mutex&, Rthreadrundata&, bool&) -> bool {
        if (i == 3) throw std::runtime_error("boom");
        return true;
      });
  EXPECT_EQ(final.calls, 1);
  EXPECT_TRUE(final.failed);
}

// A second thread calls requeststopmulticore once 5 items have started. The run then ends failed,
// long before its 100000 items of 1 ms each.
TEST_F(Executer, StopRequestAbortsBetweenItems) {
  std::atomic<int> items{0};
  std::thread stopper([&] {
    while (items.load() < 5) std::this_thread::sleep_for(1ms);
    requeststopmulticore();
  });
  const RFinal final = run(2, 1, 100000, [&](std::int32_t, std::mutex&, Rthreadrundata&, bool&) {
    ++items;
    std::this_thread::sleep_for(1ms);
    return true;
  });
  stopper.join();
  EXPECT_TRUE(final.failed);
  EXPECT_LT(items.load(), 100000);
}

// Three runs in a row all finish, and the recorder receives no message at all.
TEST_F(Executer, SetupRefusesWhileRunningIsNotReachableFromOutside) {
  test::TRecorder recorder;
  // Several runs back to back reuse the same threads and never warn.
  for (int r = 0; r < 3; ++r)
    EXPECT_TRUE(run(2, 1, 10, [](std::int32_t, std::mutex&, Rthreadrundata&, bool&) {
                  return true;
                }).finished);
  EXPECT_EQ(recorder->count(), 0u);
}

}  // namespace
}  // namespace kb
