// The selection log the user may edit before its files are deleted or moved: read into groups.
#include "functions/duplicates/autoselect.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  const std::string file = kb::fuzz::asfile(data, size);
  std::size_t lines = 0;
  for (const auto& gruppe : kb::leselog(file)) {
    lines += gruppe.dateien.size();
    if (!gruppe.mitbehalten && !gruppe.behalten.empty()) __builtin_trap();
  }
  (void)lines;
  return 0;
}
