#include "foundation/dispatcher.h"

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
