// MP3 files come from anywhere; the frame scanner must survive every byte sequence.
#include "fuzzsupport.h"
#include "mediainfo/mediainfo.h"
#include "mediainfo/mpegscanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  const std::string file = kb::fuzz::asfile(data, size, ".mp3");
  const bool always = size > 0 && (data[0] & 1);
  const bool never = size > 0 && (data[0] & 2);
  kb::RHeaderinf h;
  kb::TMediaInfo::ReadFrameHeader(
      file, always, never, [](const std::string&) {}, h);
  if (size >= 4) {
    kb::RHeaderinf single;
    kb::TMediaInfoMP3::parsempegheader({data[0], data[1], data[2], data[3]}, single);
  }
  return 0;
}
