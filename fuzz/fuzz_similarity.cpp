// The text-similarity routines on tag texts and file names: two texts split from the input.
#include <string_view>

#include "functions/duplicates/similarity.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  // Splits at the first NUL: "ab\0cd" gives a = "ab" and b = "cd". Without a NUL, the whole input
  // is a and b is empty.
  const std::size_t cut = all.find('\0');
  const std::string_view a = all.substr(0, cut);
  const std::string_view b =
      cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
  (void)kb::vglprozent(a, b, false);
  (void)kb::vglprozent(a, b, true);
  (void)kb::vglzeichenpaare(a, b);
  (void)kb::vglnummerierung(a, b);
  (void)kb::ansi::vglnummerierung(a, b);
  (void)kb::vglignoriert(a, kb::RIgnoreWords{std::string(b)}, true);
  (void)kb::tabtrim(a);
  return 0;
}
