// FLAC stream information and WAV chunks of untrusted files and decoder output.
#include "fuzzsupport.h"
#include "mediainfo/mediainfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  kb::RHeaderinf h;
  kb::TMediaInfo::ReadFrameHeader(kb::fuzz::asfile(data, size, ".flac"), false, false, nullptr, h);
  const std::vector<std::uint8_t> bytes(data, data + size);
  kb::TMemorySource source(bytes);
  kb::RHeaderinf w;
  kb::TMediaInfoWAV::ReadFrameHeaderWAV(source, w);
  return 0;
}
