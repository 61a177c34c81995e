#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// "Run this on the user-interface thread and wait": how workers reach the thread that owns the
// windows. Qt implements it with a queued call; the CLI and tests run the call on the spot.
namespace kb {

class iUiDispatcher {
 public:
  virtual ~iUiDispatcher() = default;
  // Runs `call` on the user-interface thread and returns when it has finished.
  virtual void runsync(const std::function<void()>& call) = 0;
  virtual bool isuithread() const = 0;
  // Runs what is waiting for the user-interface thread (called on that thread while it waits for
  // workers, so that a worker blocked in `runsync` can finish).
  virtual void processmessages() {}
};

// Runs every call on the calling thread, serialised so that calls from several workers never
// overlap, as they would not on a real user-interface thread.
class TSameThreadDispatcher : public iUiDispatcher {
 public:
  void runsync(const std::function<void()>& call) override;
  bool isuithread() const override { return true; }
};

// A message loop for front ends without a toolkit (the CLI, tests): the thread that creates it is
// the user-interface thread; calls from other threads wait in a queue until that thread runs
// `processmessages` or `rununtil`.
class TLoopDispatcher : public iUiDispatcher {
 public:
  TLoopDispatcher();
  void runsync(const std::function<void()>& call) override;
  bool isuithread() const override;
  void processmessages() override;
  // Runs queued calls until `done` answers true; `done` is asked after every call and at least
  // every 10 ms.
  void rununtil(const std::function<bool()>& done);

 private:
  struct RCall {
    const std::function<void()>* call;
    bool finished = false;
    std::exception_ptr error;
  };
  std::thread::id uithread_;
  std::mutex lock_;
  std::condition_variable queued_;
  std::condition_variable finished_;
  std::deque<RCall*> queue_;
};

iUiDispatcher& uidispatcher();
std::shared_ptr<iUiDispatcher> setuidispatcher(std::shared_ptr<iUiDispatcher> dispatcher);

}  // namespace kb
