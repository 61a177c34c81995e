/*
 * Provides the program values and two folder selections as function-local statics, created on
 * first call. Each TFolderSelection method holds lock_ for its whole body, and entries returns a
 * copy so callers iterate without holding the lock.
 */
#include "foundation/programvalues.h"

namespace kb {

RProgramValues& programvalues() {
  static RProgramValues values;
  return values;
}

void TFolderSelection::clear() {
  std::lock_guard guard(lock_);
  entries_.clear();
}

void TFolderSelection::add(const std::string& entry) {
  std::lock_guard guard(lock_);
  entries_.push_back(entry);
}

void TFolderSelection::assign(std::vector<std::string> entries) {
  std::lock_guard guard(lock_);
  entries_ = std::move(entries);
}

std::vector<std::string> TFolderSelection::entries() const {
  std::lock_guard guard(lock_);
  return entries_;
}

bool TFolderSelection::empty() const {
  std::lock_guard guard(lock_);
  return entries_.empty();
}

TFolderSelection& verzeichnisauswahl() {
  static TFolderSelection selection;
  return selection;
}

TFolderSelection& letzteverzeichnisauswahl() {
  static TFolderSelection selection;
  return selection;
}

}  // namespace kb
