// The clean-up on an ending signal: it runs, then the process ends as the signal says; a signal
// the program handles itself or ignores stays its own.
#include "platform/endingsignals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace kb {
namespace {

// Where the child's clean-up reports, written from the signal handler.
int reportfd = -1;
void report() noexcept {
  const char mark = 'c';
  [[maybe_unused]] const auto written = ::write(reportfd, &mark, 1);
}

struct RRun {
  int status = 0;
  bool cleanedup = false;
};

// Runs `body` in a child with the clean-up installed first (after `before`, which may set up the
// program's own signal actions) and reports how it ended.
template <typename TBefore, typename TBody>
RRun inchild(TBefore before, TBody body) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  EXPECT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    reportfd = fds[1];
    before();
    cleanuponendingsignals(report);
    body();
    ::_exit(0);
  }
  ::close(fds[1]);
  RRun run;
  EXPECT_EQ(::waitpid(child, &run.status, 0), child);
  char mark = 0;
  run.cleanedup = ::read(fds[0], &mark, 1) == 1 && mark == 'c';
  ::close(fds[0]);
  return run;
}

TEST(EndingSignals, CleanUpRunsAndTheProcessEndsByTheSignal) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const RRun run = inchild([] {}, [signal] { ::raise(signal); });
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal) << run.status;
    EXPECT_TRUE(run.cleanedup);
  }
}

TEST(EndingSignals, ASignalTheProgramHandlesOrIgnoresStaysItsOwn) {
  // Ignored by the program: the process goes on and nothing is cleaned up.
  RRun run = inchild([] { std::signal(SIGTERM, SIG_IGN); }, [] { ::raise(SIGTERM); });
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  EXPECT_FALSE(run.cleanedup);
  // Handled by the program: its own handler runs, ours does not.
  run = inchild([] { std::signal(SIGINT, [](int) { ::_exit(7); }); }, [] { ::raise(SIGINT); });
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 7) << run.status;
  EXPECT_FALSE(run.cleanedup);
}

TEST(EndingSignals, PassingTheFileSizeLimitNoLongerEndsTheProcess) {
  const RRun run = inchild([] {}, [] { ::raise(SIGXFSZ); });
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  EXPECT_FALSE(run.cleanedup);
}

TEST(EndingSignals, OnlyTheFirstCleanUpIsInstalled) {
  static int otherfd = -1;
  const RRun run = inchild([] {},
                           [] {
                             otherfd = reportfd;
                             cleanuponendingsignals([]() noexcept {
                               const char mark = 'x';
                               [[maybe_unused]] const auto written = ::write(otherfd, &mark, 1);
                             });
                             ::raise(SIGTERM);
                           });
  EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGTERM) << run.status;
  EXPECT_TRUE(run.cleanedup);  // 'c', not the second clean-up's 'x'
}

}  // namespace
}  // namespace kb
