// The selection log the user may edit before its files are deleted or moved: read into groups.
#include "functions/duplicates/autoselect.h"
#include "fuzzsupport.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  const std::string file = kb::fuzz::asfile(data, size);
  try {
    for (const auto& gruppe : kb::leselog(file))
      if (!gruppe.mitbehalten && !gruppe.behalten.empty()) __builtin_trap();
  } catch (const std::exception&) {
    // A file without the byte-order mark is refused with an error, as every text file is.
  }
  (void)kb::logzeilen();
  return 0;
}
