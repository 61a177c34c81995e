/*
 * Holds the helpers the commands share. A scanner view draws one self-overwriting progress line on
 * a terminal. A signal scope turns SIGINT and SIGTERM into a counter that the run polls.
 * scanfolders makes the given folders absolute, attaches the view to the subdirectory scanner,
 * adds each folder, and prints and clears the view's log after each one.
 */
#include "clicommon.h"

#include <filesystem>

#include "foundation/toolbox.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>

#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "processing/subdirectory.h"
#include "processing/verzeichniswahl.h"

namespace kb::cli {

namespace {

// The scanner's window on a terminal: the folder being read, rewritten in place now and then.
class TCliScannerView : public THeadlessScannerView {
 public:
  // isatty is checked once, at construction; progress is drawn only when err is a terminal.
  explicit TCliScannerView(std::FILE* err) : err_(err), tty_(::isatty(::fileno(err)) != 0) {}
  void setcurrentfolder(std::string_view text) override {
    if (!tty_) return;
    const auto now = std::chrono::steady_clock::now();
    // Updates are throttled to one every 200 ms; last_ starts at the clock's epoch, so the first
    // call prints.
    if (now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    std::string line = tr("Lese Verzeichnisse") + ": " + std::string(text);
    if (line.size() > 100) line = line.substr(0, 97) + "...";
    // The line is padded to 100 columns after \r, so a short path fully covers a longer one before
    // it; a line over 100 characters becomes 97 characters plus "...".
    std::fprintf(err_, "\r%-100s", line.c_str());
    std::fflush(err_);
    shown_ = true;
  }
  void endline() {
    if (shown_) std::fprintf(err_, "\r%-100s\r", "");
    shown_ = false;
  }

 private:
  std::FILE* err_;
  bool tty_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_{};
};

// Counts the signals received; sig_atomic_t is the type a handler may write.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void oninterrupt(int) {
  interrupted = interrupted + 1;
}

}  // namespace

TInterruptScope::TInterruptScope(bool einmal) {
  interrupted = 0;
  struct sigaction action {};
  action.sa_handler = oninterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND restores the default action after the first signal, so with einmal a second
  // Ctrl-C ends the program; SA_RESTART resumes system calls the signal interrupted.
  action.sa_flags = einmal ? SA_RESTART | SA_RESETHAND : SA_RESTART;
  ::sigaction(SIGINT, &action, &oldint_);
  ::sigaction(SIGTERM, &action, &oldterm_);
}

TInterruptScope::~TInterruptScope() {
  ::sigaction(SIGINT, &oldint_, nullptr);
  ::sigaction(SIGTERM, &oldterm_, nullptr);
}

int TInterruptScope::signals() {
  return interrupted;
}

std::string absolutefolder(const std::string& folder) {
  std::error_code error;
  const auto absolute = std::filesystem::absolute(folder, error);
  // On failure the folder is returned as given, neither absolute nor normalised.
  if (error) return folder;
  return excludetrailingdelim(absolute.lexically_normal().string());
}

int scanfolders(const std::vector<std::string>& given, bool unterverz, bool alledateitypen,
                std::FILE* err) {
  std::vector<std::string> folders;
  for (const auto& folder : given) folders.push_back(absolutefolder(folder));
  TCliScannerView view(err);
  subdirectory().setview(&view);
  int status = exitok;
  for (const auto& folder : folders) {
    if (!directoryexists(folder)) {
      messages().error(formattext(tr("Datei %s existiert nicht!"), {folder}));
      status = exitfailure;
      continue;
    }
    if (!verzeichniswahl::verzeichnishinzufuegen(folder, unterverz, false, alledateitypen))
      status = exitfailure;
    // Clears the progress line first, so the log lines start at column 0.
    view.endline();
    for (const auto& line : view.log()) std::fprintf(err, "%s\n", line.c_str());
    // Any log line marks the run as failed, even when adding the folder succeeded.
    if (!view.log().empty()) status = exitfailure;
    view.clearlog();
  }
  // The view is detached before it, a local, goes out of scope.
  subdirectory().setview(nullptr);
  return status;
}

}  // namespace kb::cli
