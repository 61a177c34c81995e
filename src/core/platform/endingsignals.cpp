/*
 * Installs, once per process, a handler for SIGINT, SIGTERM and SIGHUP that runs a stored cleanup
 * function and then lets the signal end the process through its default action. Signals a program
 * already handles or ignores keep their setting. The cleanup pointer sits in a lock-free atomic,
 * so the handler can read it without a lock.
 */
#include "platform/endingsignals.h"

#include <signal.h>

#include <atomic>
#include <mutex>

namespace kb {

namespace {

constexpr int endingsignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<TEndingCleanup> installed{nullptr};
static_assert(std::atomic<TEndingCleanup>::is_always_lock_free);

void onendingsignal(int signal) {
  if (const TEndingCleanup cleanup = installed.load(); cleanup != nullptr) cleanup();
  // Then end as the signal would have ended the process without us.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  ::raise(signal);
}

bool standardaction(int signal) {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
         current.sa_handler == SIG_DFL;
}

}  // namespace

void cleanuponendingsignals(TEndingCleanup cleanup) {
  static std::once_flag once;
  std::call_once(once, [cleanup] {
    installed.store(cleanup);
    struct sigaction ours {};
    ours.sa_handler = onendingsignal;
    sigemptyset(&ours.sa_mask);
    // Blocking all three ending signals while the handler runs keeps a second one from cutting
    // into the cleanup halfway.
    for (const int signal : endingsignals) sigaddset(&ours.sa_mask, signal);
    for (const int signal : endingsignals)
      if (standardaction(signal)) ::sigaction(signal, &ours, nullptr);
    if (standardaction(SIGXFSZ)) ::signal(SIGXFSZ, SIG_IGN);
  });
}

}  // namespace kb
