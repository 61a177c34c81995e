#pragma once

#include <functional>
#include <memory>

// "Run this on the user-interface thread and wait": how workers reach the thread that owns the
// windows. Qt implements it with a queued call; the CLI and tests run the call on the spot.
namespace kb {

class iUiDispatcher {
 public:
  virtual ~iUiDispatcher() = default;
  // Runs `call` on the user-interface thread and returns when it has finished.
  virtual void runsync(const std::function<void()>& call) = 0;
  virtual bool isuithread() const = 0;
};

// Runs every call on the calling thread, serialised so that calls from several workers never
// overlap, as they would not on a real user-interface thread.
class TSameThreadDispatcher : public iUiDispatcher {
 public:
  void runsync(const std::function<void()>& call) override;
  bool isuithread() const override { return true; }
};

iUiDispatcher& uidispatcher();
std::shared_ptr<iUiDispatcher> setuidispatcher(std::shared_ptr<iUiDispatcher> dispatcher);

}  // namespace kb
