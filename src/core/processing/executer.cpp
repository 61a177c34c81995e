/*
 * Runs a per-item callback over the items first..last on reused worker threads, and reports
 * progress through a status thread that calls back on the user-interface thread. startmulticore
 * works under startlock. It configures each selected worker while it is idle, then switches them
 * all to running, and sets up the status thread last. Workers and the status thread share only
 * atomic exstate values. The status thread reads positions and states, turns running workers into
 * stoprequested on a failure or a user stop, and each worker turns stoprequested into aborted
 * itself after its current item. stopmulticore joins and frees every thread.
 */
#include "processing/executer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <thread>
#include <vector>

#include "foundation/dispatcher.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "platform/sysinfo.h"

namespace kb {

namespace {

using namespace std::chrono_literals;

// Wakes idle threads at once when a run starts or the program ends, instead of letting them
// notice within their sleep.
struct RWakeup {
  std::mutex lock;
  std::condition_variable cv;
  // Counts notifications so the wait predicate ignores spurious wakeups; only a notify() made
  // after sleep() read the counter ends the sleep early.
  std::uint64_t generation = 0;
  void notify() {
    {
      std::lock_guard guard(lock);
      ++generation;
    }
    cv.notify_all();
  }
  void sleep(std::chrono::milliseconds duration) {
    std::unique_lock guard(lock);
    const auto seen = generation;
    // Returns after the duration at the latest, so loops still poll beenden_ and their status
    // without any notify.
    cv.wait_for(guard, duration, [&] { return generation != seen; });
  }
};

RWakeup& wakeup() {
  static RWakeup instance;
  return instance;
}

// One mutex passed as fcs to every cbexec call of every worker, so routines can serialise work
// they share.
std::mutex& sharedsection() {
  static std::mutex section;
  return section;
}

// Ends a thread of the executer. A thread may be waiting for the user-interface thread in a
// synchronised call; when that is the calling thread, it keeps serving those calls meanwhile.
void endthread(std::atomic<bool>& beenden, const std::atomic<bool>& ended, std::thread& thread) {
  // Set before the notify so the loop sees it as soon as its sleep is cut short.
  beenden.store(true);
  wakeup().notify();
  // A thread already joined returns here, so a second terminate is harmless.
  if (!thread.joinable()) return;
  iUiDispatcher& dispatcher = uidispatcher();
  const bool onuithread = dispatcher.isuithread();
  // Polls ended_ instead of joining at once: a thread blocked in runsync needs the user-interface
  // thread, and a direct join from that thread would never return.
  while (!ended.load()) {
    if (onuithread) dispatcher.processmessages();
    std::this_thread::sleep_for(1ms);
  }
  thread.join();
}

bool stateisrunning(std::uint8_t state) {
  // A stopping thread may still be inside its callback, so it counts as busy.
  return state == exstate::running || state == exstate::stoprequested;
}

class Tmulticoreexecuter {
 public:
  // thread_ is the last member, so every other member is initialised before loop() reads it.
  Tmulticoreexecuter() : thread_([this] { loop(); }) {}
  ~Tmulticoreexecuter() { terminate(); }

  bool setup(std::int32_t istart, std::int32_t istop, std::int32_t iinc,
             const Rthreadinitdata& initdata, PcbExec cbexec, PcbSynExec cbsynexec) {
    // startmulticore stores idle just before calling this, so the check passes there.
    if (stateisrunning(status_.load())) {
      messages().warning("Tmulticoreexecuter.setup() " +
                         tr("Funktion nicht im Status Run möglich"));
      return false;
    }
    // step holds datalock_ for a whole item, so the range and callbacks never change mid-item.
    std::lock_guard guard(datalock_);
    iexecstart_ = istart;
    iexecstop_ = istop;
    iexecinc_ = iinc;
    // Atomic because pos() is read by the status thread without datalock_.
    iexec_.store(istart);
    cbexec_ = std::move(cbexec);
    cbsynexec_ = std::move(cbsynexec);
    // Each worker gets its own copy of the slots, so routines may overwrite them freely.
    for (std::size_t k = 0; k < 12; ++k) {
      rundata_.intpar[k] = static_cast<std::int32_t>(initdata.intpar[k]);
      rundata_.strpar[k] = initdata.strpar[k];
    }
    return true;
  }

  std::atomic<std::uint8_t>& status() { return status_; }
  std::int32_t pos() const { return iexec_.load(); }

  void terminate() { endthread(beenden_, ended_, thread_); }

 private:
  void loop() {
    loopbody();
    // Set only after the body returns; endthread waits on this flag.
    ended_.store(true);
  }

  void loopbody() {
    while (!beenden_.load()) {
      std::uint8_t state = status_.load();
      if (state == exstate::stoprequested) {
        // Only the worker turns a stop request into aborted, and only between items, so aborted
        // means its callback has returned.
        status_.compare_exchange_strong(state, exstate::aborted);
        continue;
      }
      if (state == exstate::running) {
        step();
        continue;
      }
      {
        std::lock_guard guard(datalock_);
        // Per-run objects are freed on the first idle pass after a run ends.
        if (!rundata_.Objects.empty()) rundata_.Objects.clear();
      }
      // Cut short by the notify in startmulticore.
      wakeup().sleep(10ms);
    }
  }

  void step() {
    std::lock_guard guard(datalock_);
    const std::int32_t current = iexec_.load();
    // Example: items 1..10 with 3 workers; worker 2 runs 3, 6 and 9, then 12 > 10 ends it.
    if (current > iexecstop_) {
      // Clamping makes every finished worker report last, so the status thread's average reaches
      // max.
      iexec_.store(iexecstop_);
      std::uint8_t expected = exstate::running;
      // A stop request that arrived after loopbody's load stays stoprequested and then becomes
      // aborted.
      status_.compare_exchange_strong(expected, exstate::finished);
      return;
    }
    bool dosynexec = false;
    bool ok = false;
    try {
      ok = cbexec_(current, sharedsection(), rundata_, dosynexec);
    } catch (...) {
      // A routine is meant to catch its own failures; one that escapes must not leave the run
      // waiting for this worker for ever, so it aborts the run.
      ok = false;
      dosynexec = false;
    }
    // loopbody then idles; the status thread sees aborted and asks the other workers to stop.
    if (!ok) status_.store(exstate::aborted);
    if (dosynexec && cbsynexec_) {
      // Blocks until the user-interface thread has run it, so capturing current and rundata_ by
      // reference holds.
      uidispatcher().runsync([&] { cbsynexec_(current, rundata_); });
    }
    // Advances even after a failure, so pos() counts the failed item as passed.
    iexec_.store(current + iexecinc_);
  }

  std::atomic<bool> beenden_{false};
  std::atomic<bool> ended_{false};
  std::atomic<std::uint8_t> status_{exstate::idle};
  std::int32_t iexecstart_ = 0;
  std::int32_t iexecstop_ = 0;
  // The stride; startmulticore passes the number of workers.
  std::int32_t iexecinc_ = 1;
  std::atomic<std::int32_t> iexec_{0};
  PcbExec cbexec_;
  PcbSynExec cbsynexec_;
  Rthreadrundata rundata_;
  std::mutex datalock_;
  std::thread thread_;
};

struct Rmulticoreexecuterthreadinf {
  std::unique_ptr<Tmulticoreexecuter> Multicoreexecuter;
  // Marks slots of the current run; slots beyond it keep their worker objects but are ignored.
  bool sel = false;
};

class Tstatusthread;

struct RExecuter {
  std::mutex startlock;  // startmulticore and stopmulticore from several threads
  std::array<Rmulticoreexecuterthreadinf, maxthreads> threads;
  std::unique_ptr<Tstatusthread> statusthread;
  std::function<void(bool)> waitwindow;
  std::atomic<int> threadcount{0};
};

RExecuter& executer();

class Tstatusthread {
 public:
  Tstatusthread() : thread_([this] { loop(); }) {}
  ~Tstatusthread() { terminate(); }

  bool setup(std::int32_t max, PcbSynstat cbsynstat, std::string inftext) {
    if (stateisrunning(status_.load())) {
      messages().warning("Tstatusthread.setup() " + tr("Funktion nicht im Status Run möglich"));
      return false;
    }
    max_ = max;
    cbsynstat_ = std::move(cbsynstat);
    inftext_ = std::move(inftext);
    // Cleared so a stop of the previous run does not end this one.
    stopworker_.store(false);
    return true;
  }

  std::atomic<std::uint8_t>& status() { return status_; }
  void stopworker() { stopworker_.store(true); }

  void terminate() { endthread(beenden_, ended_, thread_); }

 private:
  void loop() {
    while (!beenden_.load()) {
      // status_ is read again for the sleep, so once statusstep sets finished or aborted no
      // further report is made.
      if (status_.load() == exstate::running) uidispatcher().runsync([this] { statusstep(); });
      wakeup().sleep(status_.load() == exstate::running ? 100ms : 10ms);
    }
    ended_.store(true);
  }

  // Runs on the user-interface thread.
  void statusstep() {
    auto& slots = executer().threads;
    bool finished = true;
    bool failed = false;
    std::string posdetails;
    std::int64_t sum = 0;
    int count = 0;
    for (auto& slot : slots) {
      if (!slot.sel || !slot.Multicoreexecuter) continue;
      const std::uint8_t state = slot.Multicoreexecuter->status().load();
      const std::int32_t position = slot.Multicoreexecuter->pos();
      // One worker not yet finished keeps the run going; any aborted worker marks it failed.
      if (state != exstate::finished) finished = false;
      if (state == exstate::aborted) failed = true;
      posdetails += std::to_string(position) + "/" + std::to_string(state) + "; ";
      sum += position;
      ++count;
    }
    if (failed) finished = false;
    // Average of the positions with nearbyint; workers at 7, 8 and 9 give 24 / 3 = 8.
    const std::int32_t pos =
        (sum == 0 || count == 0)
            ? 0
            : static_cast<std::int32_t>(std::nearbyint(static_cast<double>(sum) / count));

    // A user stop does not end this step: the workers become stoprequested, then aborted, and a
    // later step sees failed.
    if (failed || stopworker_.load()) {
      for (auto& slot : slots) {
        if (!slot.sel || !slot.Multicoreexecuter) continue;
        std::uint8_t expected = exstate::running;
        slot.Multicoreexecuter->status().compare_exchange_strong(expected, exstate::stoprequested);
      }
    }

    // status_ is set before the wait, so the loop stops reporting while stopping workers finish.
    if (finished || failed) {
      status_.store(finished ? exstate::finished : exstate::aborted);
      auto busy = [&] {
        return std::any_of(slots.begin(), slots.end(), [](const auto& slot) {
          return slot.sel && slot.Multicoreexecuter &&
                 stateisrunning(slot.Multicoreexecuter->status().load());
        });
      };
      if (busy()) {
        const auto& waitwindow = executer().waitwindow;
        if (waitwindow) waitwindow(true);
        // Pumping messages serves workers still blocked in runsync.
        while (busy()) {
          uidispatcher().processmessages();
          std::this_thread::sleep_for(100ms);
        }
        if (waitwindow) waitwindow(false);
      }
    }

    // Copies: the callback may start the next run, which sets these anew.
    const PcbSynstat callback = cbsynstat_;
    const std::string inftext = inftext_;
    if (callback) callback(pos, max_, posdetails, finished, failed, inftext);
  }

  std::atomic<bool> beenden_{false};
  std::atomic<bool> ended_{false};
  std::atomic<std::uint8_t> status_{exstate::idle};
  std::atomic<bool> stopworker_{false};
  std::int32_t max_ = 0;
  PcbSynstat cbsynstat_;
  std::string inftext_;
  std::thread thread_;
};

RExecuter& executer() {
  static RExecuter instance;
  return instance;
}

// A run is active until its status thread has made the final report.
bool activelocked(const RExecuter& ex) {
  // Workers may all be finished while the status thread has yet to make its final report.
  if (ex.statusthread && stateisrunning(ex.statusthread->status().load())) return true;
  return std::any_of(ex.threads.begin(), ex.threads.end(), [](const auto& slot) {
    return slot.Multicoreexecuter && stateisrunning(slot.Multicoreexecuter->status().load());
  });
}

}  // namespace

bool startmulticore(int threads, const Rthreadinitdata& threadinitdata, std::int32_t first,
                    std::int32_t last, PcbExec cbexec, PcbSynExec cbsynexec, PcbSynstat cbsynstat,
                    const std::string& inftext) {
  RExecuter& ex = executer();
  std::lock_guard guard(ex.startlock);
  if (activelocked(ex)) return false;

  // Example: items 1..3 with 8 requested threads gives 3 < 8, so one worker; the 64-bit sum cannot
  // overflow.
  int count = threads < 1 ? cpucount() : threads;
  count = std::min(count, maxthreads);
  if (static_cast<std::int64_t>(last) - first + 1 < count) count = 1;

  for (auto& slot : ex.threads) slot.sel = false;
  for (int i = 0; i < count; ++i) {
    auto& slot = ex.threads[static_cast<std::size_t>(i)];
    if (!slot.Multicoreexecuter) slot.Multicoreexecuter = std::make_unique<Tmulticoreexecuter>();
    // Reset first, because setup refuses running and stoprequested.
    slot.Multicoreexecuter->status().store(exstate::idle);
    slot.sel = true;
    slot.Multicoreexecuter->setup(first + i, last, count, threadinitdata, cbexec, cbsynexec);
  }
  ex.threadcount.store(count);
  // Workers switch to running only after every slot is configured.
  for (int i = 0; i < count; ++i)
    ex.threads[static_cast<std::size_t>(i)].Multicoreexecuter->status().store(exstate::running);

  if (!ex.statusthread) ex.statusthread = std::make_unique<Tstatusthread>();
  // max is last, the value every finished worker reports as its position.
  ex.statusthread->setup(last, std::move(cbsynstat), inftext);
  ex.statusthread->status().store(exstate::running);
  wakeup().notify();
  return true;
}

bool multicoreactive() {
  RExecuter& ex = executer();
  std::lock_guard guard(ex.startlock);
  return activelocked(ex);
}

void requeststopmulticore() {
  RExecuter& ex = executer();
  std::lock_guard guard(ex.startlock);
  // Only sets a flag; the status thread acts on it at its next step, within about 100 ms.
  if (ex.statusthread) ex.statusthread->stopworker();
}

int multicorethreadcount() {
  return executer().threadcount.load();
}

void stopmulticore() {
  RExecuter& ex = executer();
  std::lock_guard guard(ex.startlock);
  // The status thread ends first, so it stops reading workers before they are torn down.
  if (ex.statusthread) ex.statusthread->terminate();
  for (auto& slot : ex.threads)
    if (slot.Multicoreexecuter) slot.Multicoreexecuter->terminate();
  ex.statusthread.reset();
  for (auto& slot : ex.threads) {
    slot.Multicoreexecuter.reset();
    slot.sel = false;
  }
}

void setmulticorewaitwindow(std::function<void(bool)> waitwindow) {
  // Called by statusstep with true before waiting on busy workers and with false after.
  executer().waitwindow = std::move(waitwindow);
}

}  // namespace kb
