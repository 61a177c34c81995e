// The ID3v1 block at the end of a file, and the text decoding of its fields.
#include <array>

#include "fuzzsupport.h"
#include "tags/simpletag.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  std::array<std::uint8_t, 128> block{'T', 'A', 'G'};
  for (std::size_t i = 0; i < size && i + 3 < block.size(); ++i) block[i + 3] = data[i];
  kb::RSimpleTags tags;
  kb::parseid3v1(block.data(), tags);
  kb::TSimpleTag tag;
  tag.loadfromfile(kb::fuzz::asfile(data, size, ".mp3"));
  for (int page : {0, 1200, 1201, 65001, 1250, 28605}) (void)kb::bytestostring(data, size, page);
  return 0;
}
