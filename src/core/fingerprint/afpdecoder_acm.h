#pragma once

#include <string>

#include "fingerprint/afpdecoder_pcm.h"
#include "mediainfo/headerinf.h"

// Compressed WAV (ADPCM, A-law, µ-law, GSM, ...) decoded by libsndfile and MP3 files by
// libmpg123, the system's codec libraries. Only the WAV and MP3 extensions are taken.
// The stream is decoded continuously: no audio is lost between the blocks that are read.
namespace kb {

class TAFPDecoder_acm {
 public:
  static constexpr std::int64_t framesperblock = 65536;
  static constexpr int toleratedfailures = 3;

  // Other extensions: std::runtime_error "acm decode init error"; a file the library cannot
  // open: "Openstream " + its message. A read error ends the decoding with "acmdecode error ".
  bool acmdodecode(const std::string& filename, const RHeaderinf& hi,
                   const PcbSampleprocessing& sampleprocessing, std::string& lasterror);
};

}  // namespace kb
