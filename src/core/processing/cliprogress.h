#pragma once

#include <cstdio>
#include <string>

#include "processing/statusmodel.h"

// The status frame of the command line: one progress line with bar, counts and remaining time,
// rewritten in place on stderr, and the log of problems at the end.
namespace kb {

class TCliProgressView : public iStatusView {
 public:
  explicit TCliProgressView(std::FILE* out = stderr, bool interactive = true)
      : out_(out), interactive_(interactive) {}

  bool visible() const override { return true; }
  void processmessages() override {}
  void refresh(const RStatusTexts& texts) override;
  void finish(bool close) override;
  // Whether the run's end was shown (an engine that ends early, or leaves that to its caller,
  // would keep its log to itself otherwise).
  bool finished() const { return finished_; }

  // The progress line for the values, without line end.
  static std::string progressline(const RStatusTexts& texts);

 private:
  std::FILE* out_;
  bool interactive_;  // a terminal: rewrite the line; else print nothing until the end
  std::string last_;
  std::size_t loggedlines_ = 0;
  const RStatusTexts* texts_ = nullptr;
  bool finished_ = false;
};

}  // namespace kb
