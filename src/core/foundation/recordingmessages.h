/*
 * An iMessages implementation that appends every call to a list and answers questions from a
 * first-in, first-out queue of results filled by answer. Confirmations and meldungen draw from the
 * same queue in call order, and one mutex guards both the list and the queue.
 */
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/messages.h"

namespace kb {

// Records every message and answers questions from a script (tests, and front ends that must not
// ask). Without a scripted answer a confirmation is declined and a meldung returns `mr::cancel`.
class TRecordingMessages : public iMessages {
 public:
  enum class RKind { warning, error, information, confirmation, meldung };
  struct REntry {
    RKind kind;
    std::string text;
    int art = 0;
    int schaltflaechen = 0;
    int nummer = 0;
  };

  void warning(std::string_view text) override { record({RKind::warning, std::string(text)}); }
  void error(std::string_view text) override { record({RKind::error, std::string(text)}); }
  void information(std::string_view text) override {
    record({RKind::information, std::string(text)});
  }
  // Pushes directly instead of through record, because record locks lock_ itself and a std::mutex
  // cannot be locked twice by one thread; recording and taking the answer happen under one lock.
  bool confirmation(std::string_view text, RConfirmButtons) override {
    std::lock_guard guard(lock_);
    entries_.push_back({RKind::confirmation, std::string(text)});
    // Only a queued mr::yes confirms; a queued mr::ok counts as declined.
    return takeanswer(mr::no) == mr::yes;
  }
  int meldung(std::string_view text, int art, int schaltflaechen, int nummer) override {
    std::lock_guard guard(lock_);
    entries_.push_back({RKind::meldung, std::string(text), art, schaltflaechen, nummer});
    return takeanswer(mr::cancel);
  }

  // Queues the answer of the next question: `mr::yes`, `mr::no`, `mr::ok` ...
  void answer(int result) {
    std::lock_guard guard(lock_);
    answers_.push_back(result);
  }

  std::vector<REntry> entries() const {
    std::lock_guard guard(lock_);
    return entries_;
  }
  std::vector<std::string> texts(RKind kind) const {
    std::lock_guard guard(lock_);
    std::vector<std::string> result;
    for (const auto& entry : entries_)
      if (entry.kind == kind) result.push_back(entry.text);
    return result;
  }
  std::vector<std::string> warnings() const { return texts(RKind::warning); }
  std::size_t count() const {
    std::lock_guard guard(lock_);
    return entries_.size();
  }
  // Only the recorded entries are cleared; queued answers stay for the next questions.
  void clear() {
    std::lock_guard guard(lock_);
    entries_.clear();
  }

 private:
  void record(REntry entry) {
    std::lock_guard guard(lock_);
    entries_.push_back(std::move(entry));
  }
  // Must be called with lock_ held.
  int takeanswer(int fallback) {
    if (answers_.empty()) return fallback;
    const int result = answers_.front();
    answers_.pop_front();
    return result;
  }

  mutable std::mutex lock_;
  std::vector<REntry> entries_;
  std::deque<int> answers_;
};

}  // namespace kb
