#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "foundation/uniquefd.h"

extern char** environ;

namespace kb {

namespace {

using clock = std::chrono::steady_clock;

// A spawned child in a process group of its own, so that a time-out kills what it started too.
struct RChild {
  pid_t pid = -1;
  int error = 0;
};

struct RRedirect {
  int out = -1;  // descriptor for stdout, -1: /dev/null
  int err = -1;
};

RChild spawn(const std::vector<std::string>& argv, const RRedirect& redirect) {
  RChild child;
  if (argv.empty() || argv[0].empty()) {
    child.error = ENOENT;
    return child;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (redirect.out >= 0)
    posix_spawn_file_actions_adddup2(&actions, redirect.out, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (redirect.err >= 0)
    posix_spawn_file_actions_adddup2(&actions, redirect.err, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Only the three standard handles reach the child: a descriptor opened without close-on-exec
  // (by a library, or another thread between open and fcntl) would otherwise keep files, pipes
  // and the single-instance lock alive as long as the child runs.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  // A tag write ignores this one for itself; an ignored signal would pass on to the child.
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  const int rc = posix_spawnp(&child.pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    child.pid = -1;
    child.error = rc;
  }
  return child;
}

int openpidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  errno = ENOSYS;
  return -1;
#endif
}

// Collects the child's exit code once it has ended. Returns false while it still runs.
bool reaped(pid_t pid, int& exitcode) {
  int status = 0;
  const pid_t r = ::waitpid(pid, &status, WNOHANG);
  if (r == 0) return false;
  if (r < 0) {
    exitcode = 255;
  } else if (WIFEXITED(status)) {
    exitcode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    exitcode = 128 + WTERMSIG(status);
  } else {
    exitcode = 255;
  }
  return true;
}

void killgroup(pid_t pid) {
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

struct RPipe {
  TUniqueFd read;
  TUniqueFd write;
  bool open = false;
};

bool makepipe(RPipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pipe.read.reset(fds[0]);
  pipe.write.reset(fds[1]);
  ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  pipe.open = true;
  return true;
}

// Reads what is waiting; false at end of file or on an error.
bool drain(RPipe& pipe, std::string& target, std::int64_t maxbytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(pipe.read.get(), buffer, sizeof buffer);
    if (n > 0) {
      if (static_cast<std::int64_t>(target.size()) < maxbytes)
        target.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    pipe.read.reset();
    pipe.open = false;
    return false;
  }
}

// The children that a runprocess call waits for, by their process group.
std::mutex& childrenlock() {
  static std::mutex lock;
  return lock;
}
std::set<pid_t>& runningchildren() {
  static std::set<pid_t> children;
  return children;
}

// Registers a child for its wait; killrunningchildren reaches it until it is reaped. Reaping and
// leaving the register happen under one lock, so a process number freed by the reaping is never
// signalled.
class TChildRegistration {
 public:
  explicit TChildRegistration(pid_t pid) : pid_(pid) {
    std::lock_guard guard(childrenlock());
    runningchildren().insert(pid_);
  }
  ~TChildRegistration() {
    std::lock_guard guard(childrenlock());
    runningchildren().erase(pid_);
  }
  TChildRegistration(const TChildRegistration&) = delete;
  TChildRegistration& operator=(const TChildRegistration&) = delete;

  bool reap(int& exitcode) {
    std::lock_guard guard(childrenlock());
    if (!reaped(pid_, exitcode)) return false;
    runningchildren().erase(pid_);
    return true;
  }
  void kill() {
    {
      std::lock_guard guard(childrenlock());
      runningchildren().erase(pid_);
    }
    killgroup(pid_);
  }

 private:
  pid_t pid_;
};

struct RRunResult {
  bool started = false;
  bool timedout = false;
  int exitcode = 255;
  int error = 0;
};

// Runs the child, reading both pipes (when given) until it has ended or the time is up.
RRunResult runandwait(const std::vector<std::string>& argv, RPipe* out, RPipe* err,
                      std::string* outtext, std::string* errtext, std::int32_t timeoutms,
                      std::int64_t maxbytes) {
  RRunResult result;
  RRedirect redirect;
  if (out != nullptr) redirect.out = out->write.get();
  if (err != nullptr) redirect.err = err->write.get();
  const RChild child = spawn(argv, redirect);
  if (out != nullptr) out->write.reset();
  if (err != nullptr) err->write.reset();
  if (child.pid < 0) {
    result.error = child.error;
    return result;
  }
  result.started = true;
  TChildRegistration registration(child.pid);

  const auto deadline = clock::now() + std::chrono::milliseconds(timeoutms < 0 ? 0 : timeoutms);
  TUniqueFd pidfd(openpidfd(child.pid));
  bool ended = false;
  while (!ended) {
    ended = registration.reap(result.exitcode);
    if (ended) break;
    const auto now = clock::now();
    if (now >= deadline) {
      registration.kill();
      result.timedout = true;
      return result;
    }
    auto waitms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    pollfd fds[3];
    nfds_t count = 0;
    if (pidfd.get() >= 0) {
      fds[count++] = {pidfd.get(), POLLIN, 0};
    } else if (waitms > 10) {
      waitms = 10;  // no pidfd: look at the child every 10 ms
    }
    const nfds_t outindex = count;
    if (out != nullptr && out->open) fds[count++] = {out->read.get(), POLLIN, 0};
    const nfds_t errindex = count;
    if (err != nullptr && err->open) fds[count++] = {err->read.get(), POLLIN, 0};
    const int ready = ::poll(fds, count, static_cast<int>(waitms) + 1);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0) {
      if (out != nullptr && out->open && outindex < count && fds[outindex].revents != 0)
        drain(*out, *outtext, maxbytes);
      if (err != nullptr && err->open && errindex < count && fds[errindex].revents != 0)
        drain(*err, *errtext, maxbytes);
    }
  }
  // What the child wrote before it ended is in the pipes now; something it left running may keep
  // them open, so read only what is there.
  if (err != nullptr && err->open) drain(*err, *errtext, maxbytes);
  if (out != nullptr && out->open) drain(*out, *outtext, maxbytes);
  return result;
}

void appendline(std::string& stream, const std::string& line) {
  stream += line + "\r\n";
}

}  // namespace

void killrunningchildren() {
  std::lock_guard guard(childrenlock());
  // Still unreaped while registered, so the number cannot belong to another process yet.
  for (const pid_t pid : runningchildren()) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  }
}

std::vector<std::string> splitcommandline(std::string_view line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  const std::size_t n = line.size();
  for (;;) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n) {
      const char c = line[i];
      if (!quoted && (c == ' ' || c == '\t')) break;
      if (c == '\\') {
        std::size_t slashes = 0;
        while (i < n && line[i] == '\\') {
          ++slashes;
          ++i;
        }
        if (i < n && line[i] == '"') {
          arg.append(slashes / 2, '\\');
          if (slashes % 2 == 1) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(slashes, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg += c;
      ++i;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

std::string ersetzeplatzhalter(std::string_view argument, std::string_view input,
                               std::string_view output) {
  std::string result;
  result.reserve(argument.size() + input.size());
  for (std::size_t i = 0; i < argument.size(); ++i) {
    if (argument[i] == '%' && i + 1 < argument.size()) {
      const char kind = argument[i + 1];
      if (kind == 'i' || kind == 'I') {
        result += input;
        ++i;
        continue;
      }
      if (kind == 'o' || kind == 'O') {
        result += output;
        ++i;
        continue;
      }
    }
    result += argument[i];
  }
  return result;
}

std::vector<std::string> buildcommand(std::string_view kommandozeile, std::string_view input,
                                      std::string_view output) {
  std::vector<std::string> args = splitcommandline(kommandozeile);
  for (auto& arg : args) arg = ersetzeplatzhalter(arg, input, output);
  return args;
}

bool runprocess(const std::vector<std::string>& argv, std::string& fehlertext,
                std::int32_t timeoutms) {
  fehlertext.clear();
  const RRunResult run = runandwait(argv, nullptr, nullptr, nullptr, nullptr, timeoutms, 0);
  if (!run.started) {
    fehlertext = errortext(run.error);
    return false;
  }
  if (run.timedout) {
    fehlertext = formattext("processtimeout after %d ms", {std::to_string(timeoutms)});
    return false;
  }
  if (run.exitcode != 0) {
    fehlertext = formattext("process exit code %d", {std::to_string(run.exitcode)});
    return false;
  }
  return true;
}

bool runprocess(std::string_view kommandozeile, std::string& fehlertext, std::int32_t timeoutms) {
  return runprocess(splitcommandline(kommandozeile), fehlertext, timeoutms);
}

bool runprocesscaptured(const std::vector<std::string>& argv, std::string& stdouttext,
                        std::string& stderrtext, std::int32_t timeoutms, std::int64_t maxbytes) {
  RPipe out;
  RPipe err;
  if (!makepipe(out) || !makepipe(err)) {
    appendline(stderrtext, errortext(errno));
    return false;
  }
  const RRunResult run =
      runandwait(argv, &out, &err, &stdouttext, &stderrtext, timeoutms, maxbytes);
  if (!run.started) {
    appendline(stderrtext, errortext(run.error));
    return false;
  }
  if (run.timedout) {
    appendline(stderrtext, formattext("processtimeout after %d ms", {std::to_string(timeoutms)}));
    return false;
  }
  if (run.exitcode != 0) {
    appendline(stderrtext, formattext("process exit code %d", {std::to_string(run.exitcode)}));
    return false;
  }
  return true;
}

bool runprocesscaptured(std::string_view kommandozeile, std::string& stdouttext,
                        std::string& stderrtext, std::int32_t timeoutms, std::int64_t maxbytes) {
  return runprocesscaptured(splitcommandline(kommandozeile), stdouttext, stderrtext, timeoutms,
                            maxbytes);
}

namespace {

// Starts the desktop's opener and lets it run on its own; a thread collects its exit status.
std::int32_t startopener(const std::string& target) {
  const char* custom = std::getenv("KB_OPENER");
  const std::string opener = (custom != nullptr && custom[0] != '\0') ? custom : "xdg-open";
  const RChild child = spawn({opener, target}, RRedirect{});
  if (child.pid < 0) return 2;
  std::thread([pid = child.pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 42;
}

}  // namespace

std::int32_t shellexecute(std::string_view operation, std::string_view datei,
                          std::string_view parameter, std::string_view verzeichnis,
                          std::int32_t showcmd) {
  (void)showcmd;
  (void)verzeichnis;
  if (operation.empty() || datei.empty()) return 2147483647;
  // "Open" with "Explorer" and a folder as parameter is how the program asks for a folder view.
  if (sameascii_ci(datei, "Explorer") && !parameter.empty())
    return startopener(std::string(parameter));
  if (sameascii_ci(operation, "explore") || sameascii_ci(operation, "properties"))
    return startopener(directoryexists(std::string(datei)) ? std::string(datei) : ordnervon(datei));
  return startopener(std::string(datei));
}

std::int32_t openinexplorer(std::string_view pfad) {
  return shellexecute("Open", "Explorer", pfad, "", 5);
}

bool showfileproperties(std::string_view datei) {
  return shellexecute("properties", datei, "", "", 5) > 32;
}

}  // namespace kb
