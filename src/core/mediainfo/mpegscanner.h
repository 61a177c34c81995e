#pragma once

#include <string>

#include "mediainfo/headerinf.h"

// The MPEG audio frame scanner: finds the frames of an MP3 file, decodes their headers and
// derives playing time, bit rate and whether the rate varies.
namespace kb {

class TMediaInfoMP3 {
 public:
  // `doalwaysframescan`: walk the whole file; `donotframescan`: stop after 10 frames whatever the
  // rate does. The caller resets `Headerinf` first.
  static bool ReadFrameHeaderMP3(const std::string& Filename, bool doalwaysframescan,
                                 bool donotframescan, const PcbStatus& cb_status,
                                 RHeaderinf& Headerinf);
  // Decodes one 4-byte header into `Headerinf.Mpeg`; false for an invalid header.
  static bool parsempegheader(const RFrameHeaderBuf& header, RHeaderinf& Headerinf);
};

}  // namespace kb
