#pragma once

#include <string>

#include "mediainfo/bytesource.h"
#include "mediainfo/headerinf.h"

// The one entry point for the technical properties and playing time of a media file, and the
// FLAC and WAV readers behind it (the MPEG scanner is in mpegscanner.h).
namespace kb {

class TMediaInfo {
 public:
  // Resets `Headerinf` and asks the reader for the file's extension; false for other files.
  static bool ReadFrameHeader(const std::string& Filename, bool doalwaysframescan,
                              bool donotframescan, const PcbStatus& cb_status,
                              RHeaderinf& Headerinf);
  static void reset(RHeaderinf& Headerinf);
};

class TMediaInfoFLAC {
 public:
  static bool ReadFrameHeaderFLAC(const std::string& Filename, RHeaderinf& Headerinf);
};

class TMediaInfoWAV {
 public:
  static bool ReadFrameHeaderWAV(const std::string& Filename, RHeaderinf& Headerinf);
  // Reads from the start of the source (decoded output of a decoder, for example).
  static bool ReadFrameHeaderWAV(const iByteSource& stream, RHeaderinf& Headerinf);
};

}  // namespace kb
