/*
 * Holds the process-wide iMessages implementation behind a mutex; until one is installed,
 * messages() hands out a stderr implementation created on first use and kept for the rest of the
 * run.
 */
#include "foundation/messages.h"

#include <mutex>

#include "foundation/stderrmessages.h"

namespace kb {

namespace {
std::mutex implementationlock;
std::shared_ptr<iMessages>& installed() {
  static std::shared_ptr<iMessages> implementation;
  return implementation;
}
std::shared_ptr<iMessages> fallback() {
  static const std::shared_ptr<iMessages> implementation = std::make_shared<TStderrMessages>();
  return implementation;
}
}  // namespace

iMessages& messages() {
  std::lock_guard guard(implementationlock);
  const auto& current = installed();
  return current ? *current : *fallback();
}

std::shared_ptr<iMessages> setmessages(std::shared_ptr<iMessages> implementation) {
  std::lock_guard guard(implementationlock);
  // The moved-from slot is overwritten at once; a nullptr argument leaves it empty, so messages()
  // falls back to stderr.
  auto previous = std::move(installed());
  installed() = std::move(implementation);
  return previous;
}

}  // namespace kb
