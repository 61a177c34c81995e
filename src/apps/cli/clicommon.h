#pragma once

#include <signal.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "args.h"

// What the commands share: exit codes, reading folders into the file list.
namespace kb::cli {

inline constexpr int exitok = 0;
inline constexpr int exitfailure = 1;
inline constexpr int exitusage = 2;

// Reads the folders into the file list as the selection page does; progress and the scanner's
// log go to `err`. exitfailure when a folder is missing or could not be read completely.
// A folder given on the command line as an absolute, normalised path (the files of the file
// list and the folder lists of the evaluation compare such paths).
std::string absolutefolder(const std::string& folder);

int scanfolders(const std::vector<std::string>& folders, bool unterverz, bool alledateitypen,
                std::FILE* err);

// While it lives, Ctrl-C (and SIGTERM) only count: the run asks for them and stops after the
// files being worked on, so that no half-written file or temporary folder is left behind. With
// `einmal` a second one ends the program at once; otherwise what a further one does is the
// run's to decide.
class TInterruptScope {
 public:
  explicit TInterruptScope(bool einmal = false);
  ~TInterruptScope();
  TInterruptScope(const TInterruptScope&) = delete;
  TInterruptScope& operator=(const TInterruptScope&) = delete;
  static bool requested() { return signals() > 0; }
  // The signals taken since the scope began.
  static int signals();

 private:
  struct sigaction oldint_ {};
  struct sigaction oldterm_ {};
};

}  // namespace kb::cli
