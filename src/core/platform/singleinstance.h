#pragma once

#include <string>

#include "foundation/uniquefd.h"

// One running instance per program file: an exclusive lock on a lock file named after the
// program file, in $XDG_RUNTIME_DIR (else the temporary folder, with the user id in the name).
// A copy of the program under another file name is not blocked.
namespace kb {

class TSingleInstance {
 public:
  // Takes the lock for `programfile` (its name without folder, trimmed). False: another instance
  // holds it.
  bool acquire(const std::string& programfile);
  bool held() const { return fd_.valid(); }
  void release() { fd_.reset(); }
  static std::string lockfilename(const std::string& programfile);

 private:
  TUniqueFd fd_;
};

}  // namespace kb
