// Configured command lines and file names meet in the argument builder.
#include <string_view>

#include "fuzzsupport.h"
#include "platform/process.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto split = text.find('\n');
  const std::string_view line = text.substr(0, split);
  const std::string_view name = split == std::string_view::npos ? "" : text.substr(split + 1);
  const auto args = kb::buildcommand(line, name, name);
  // A substituted name is never split: the argument count is that of the configured line.
  if (args.size() != kb::splitcommandline(line).size()) __builtin_trap();
  return 0;
}
