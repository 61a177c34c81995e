#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

// A critical section that knows whether it is held, refuses re-entry by its holder (a programming
// error: it throws std::logic_error instead of deadlocking) and can keep a ring of its last 100
// lock events for diagnosis.
namespace kb {

using PcbEventOnLog = std::function<void(const std::string&)>;

class TExtCriticalSection {
 public:
  explicit TExtCriticalSection(std::string sname);
  TExtCriticalSection(const TExtCriticalSection&) = delete;
  TExtCriticalSection& operator=(const TExtCriticalSection&) = delete;

  bool TryEnter(std::uint32_t debugid);
  void Enter(std::uint32_t debugid) { take("Enter", debugid); }
  void Acquire(std::uint32_t debugid) { take("Aquire", debugid); }
  void Leave(std::uint32_t debugid) { give("Leave", debugid); }
  void Release(std::uint32_t debugid) { give("Release", debugid); }

  bool IsActive() const { return active_.load(); }
  bool DoLog() const { return log_; }
  void setDoLog(bool value) { log_ = value; }
  void setonLog(PcbEventOnLog callback) { onlog_ = std::move(callback); }
  // The 100 ring slots in slot order, each followed by CR.
  std::string GetLog() const;
  const std::string& debugname() const { return debugname_; }

 private:
  void take(const char* verb, std::uint32_t debugid);
  void give(const char* verb, std::uint32_t debugid);
  void record(const std::string& text);

  std::mutex section_;
  std::string debugname_;
  std::atomic<bool> active_{false};
  std::atomic<std::thread::id> owner_{};
  bool log_ = false;
  mutable std::mutex logmutex_;  // the request event is recorded before the section is held
  int logpos_ = 0;
  std::array<std::string, 100> ring_;
  PcbEventOnLog onlog_;
};

// RAII holder for the sections.
class TExtLock {
 public:
  TExtLock(TExtCriticalSection& section, std::uint32_t debugid)
      : section_(section), debugid_(debugid) {
    section_.Enter(debugid_);
  }
  ~TExtLock() { section_.Leave(debugid_); }
  TExtLock(const TExtLock&) = delete;
  TExtLock& operator=(const TExtLock&) = delete;

 private:
  TExtCriticalSection& section_;
  std::uint32_t debugid_;
};

}  // namespace kb
