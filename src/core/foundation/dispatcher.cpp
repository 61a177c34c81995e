/*
 * Implements the ways a worker hands a call to the user-interface thread, plus the process-wide
 * choice of dispatcher. Without an installed dispatcher, uidispatcher answers with a same-thread
 * fallback. setuidispatcher swaps the dispatcher under a lock and hands back the previous one.
 */
#include "foundation/dispatcher.h"

#include <chrono>
#include <mutex>

namespace kb {

namespace {
std::recursive_mutex samethreadlock;
std::mutex dispatcherlock;
std::shared_ptr<iUiDispatcher>& installed() {
  static std::shared_ptr<iUiDispatcher> dispatcher;
  return dispatcher;
}
}  // namespace

void TSameThreadDispatcher::runsync(const std::function<void()>& call) {
  // Recursive: a synchronised call may itself dispatch, as it may on the real UI thread.
  std::lock_guard guard(samethreadlock);
  call();
}

TLoopDispatcher::TLoopDispatcher() : uithread_(std::this_thread::get_id()) {}

bool TLoopDispatcher::isuithread() const {
  return std::this_thread::get_id() == uithread_;
}

void TLoopDispatcher::runsync(const std::function<void()>& call) {
  if (isuithread()) {
    call();
    return;
  }
  // The item lives on this stack frame. That is enough because this thread waits here until the UI
  // thread marks it finished.
  RCall item{&call, false, nullptr};
  std::unique_lock guard(lock_);
  queue_.push_back(&item);
  queued_.notify_all();
  finished_.wait(guard, [&] { return item.finished; });
  if (item.error) std::rethrow_exception(item.error);
}

void TLoopDispatcher::processmessages() {
  std::unique_lock guard(lock_);
  while (!queue_.empty()) {
    RCall* item = queue_.front();
    queue_.pop_front();
    // The lock is released during the call so that other workers can queue meanwhile. An exception
    // goes back to the waiting worker instead of ending the loop.
    guard.unlock();
    try {
      (*item->call)();
    } catch (...) {
      item->error = std::current_exception();
    }
    guard.lock();
    item->finished = true;
    finished_.notify_all();
  }
}

void TLoopDispatcher::rununtil(const std::function<bool()>& done) {
  for (;;) {
    processmessages();
    if (done()) return;
    std::unique_lock guard(lock_);
    // Wakes as soon as a call is queued, or else after 10 ms, so done is re-checked even when
    // nothing arrives.
    queued_.wait_for(guard, std::chrono::milliseconds(10), [&] { return !queue_.empty(); });
  }
}

iUiDispatcher& uidispatcher() {
  std::lock_guard guard(dispatcherlock);
  static TSameThreadDispatcher fallback;
  auto& current = installed();
  return current ? *current : static_cast<iUiDispatcher&>(fallback);
}

std::shared_ptr<iUiDispatcher> setuidispatcher(std::shared_ptr<iUiDispatcher> dispatcher) {
  std::lock_guard guard(dispatcherlock);
  auto previous = std::move(installed());
  installed() = std::move(dispatcher);
  return previous;
}

}  // namespace kb
