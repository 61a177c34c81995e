#pragma once

#include <string>
#include <string_view>

#include "foundation/uniquefd.h"

// A file of the program's own (table, log, inventory, settings) written completely beside its
// target and only then renamed over it: a full disk or any other failure while writing leaves
// the previous file as it was, never a shorter one that would load as a valid file.
namespace kb {

class TReplacingFile {
 public:
  TReplacingFile() = default;
  // Removes the temporary file unless `commit` succeeded.
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  // Creates a new, uniquely named temporary file in the target's folder (never an existing
  // name, so a planted link cannot redirect the write). False with `error` set on failure.
  bool open(const std::string& target);
  bool write(std::string_view data);
  // Flushes the data to disk, keeps the mode of an existing target and renames the temporary
  // file over it. False (temporary file removed, target untouched) when any step fails.
  bool commit();
  // Removes the temporary file; the target stays as it was.
  void discard();

  bool isopen() const { return fd_.valid(); }
  int error() const { return error_; }
  const std::string& tempname() const { return temp_; }
  const std::string& target() const { return target_; }

 private:
  bool fail(int error);

  TUniqueFd fd_;
  std::string target_;
  std::string temp_;
  int error_ = 0;
};

// Writes `content` as the whole new content of `target` through a TReplacingFile. Sets errno.
bool replacefile(const std::string& target, std::string_view content);

}  // namespace kb
