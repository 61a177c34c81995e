/*
 * Wraps a mutex with held-state and owner tracking and an optional event log. take and give keep
 * active_ and owner_ in step with the mutex: both are set right after locking and cleared right
 * before unlocking. The re-entry check therefore sees the caller as owner while it holds the
 * section.
 */
#include "foundation/extcriticalsection.h"

#include <cstdio>
#include <ctime>

namespace kb {

namespace {

std::string hex8(std::uint32_t value) {
  char buffer[9];
  // Eight upper-case hex digits, zero-padded, e.g. 255 gives 000000FF, appended to each event
  // text.
  std::snprintf(buffer, sizeof buffer, "%08X", value);
  return buffer;
}

std::string uhrzeit() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
  return buffer;
}

}  // namespace

TExtCriticalSection::TExtCriticalSection(std::string sname) : debugname_(std::move(sname)) {}

void TExtCriticalSection::take(const char* verb, std::uint32_t debugid) {
  const std::string name(verb);
  if (log_) record(name + " (request)" + hex8(debugid));
  // The platform section would let its holder in again; we refuse before blocking for ever.
  if (active_.load() && owner_.load() == std::this_thread::get_id())
    throw std::logic_error("TExtCriticalSection() still active!");
  section_.lock();
  owner_.store(std::this_thread::get_id());
  active_.store(true);
  if (log_) record(name + " (done)" + hex8(debugid));
}

bool TExtCriticalSection::TryEnter(std::uint32_t debugid) {
  const bool taken = section_.try_lock();
  if (taken) {
    owner_.store(std::this_thread::get_id());
    active_.store(true);
  }
  if (log_) record(std::string(taken ? "TryEnter (done)" : "TryEnter (fail)") + hex8(debugid));
  return taken;
}

void TExtCriticalSection::give(const char* verb, std::uint32_t debugid) {
  if (!active_.load()) throw std::logic_error("TExtCriticalSection() not active!");
  // Cleared before unlocking, so the next holder never sees the previous holder's flag or owner.
  active_.store(false);
  owner_.store(std::thread::id{});
  if (log_) record(std::string(verb) + hex8(debugid));
  section_.unlock();
}

void TExtCriticalSection::record(const std::string& text) {
  {
    std::lock_guard guard(logmutex_);
    ring_[static_cast<std::size_t>(logpos_)] = uhrzeit() + "> " + text;
    // Wraps after slot 99, so the 101st event overwrites the first, and GetLog then starts
    // mid-history.
    logpos_ = logpos_ + 1 >= static_cast<int>(ring_.size()) ? 0 : logpos_ + 1;
  }
  // The callback runs outside logmutex_, so it may call GetLog without deadlocking.
  if (onlog_) onlog_(text);
}

std::string TExtCriticalSection::GetLog() const {
  std::lock_guard guard(logmutex_);
  std::string result;
  for (const auto& slot : ring_) result += slot + "\r";
  return result;
}

}  // namespace kb
