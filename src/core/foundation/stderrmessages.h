#pragma once

#include <cstdio>
#include <mutex>

#include "foundation/messages.h"

namespace kb {

// Messages for the command line: texts go to stderr, questions are answered from the flags of the
// command (`--yes`), never by guessing.
class TStderrMessages : public iMessages {
 public:
  explicit TStderrMessages(bool assumeyes = false, std::FILE* out = stderr)
      : assumeyes_(assumeyes), out_(out) {}

  void warning(std::string_view text) override;
  void error(std::string_view text) override;
  void information(std::string_view text) override;
  bool confirmation(std::string_view text, RConfirmButtons buttons) override;
  int meldung(std::string_view text, int art, int schaltflaechen, int nummer) override;

 private:
  void write(std::string_view prefix, std::string_view text);

  bool assumeyes_;
  std::FILE* out_;
  std::mutex lock_;
};

}  // namespace kb
