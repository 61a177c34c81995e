#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "mediainfo/headerinf.h"

// Reads a PCM WAV file and hands the first channel's samples to the audio analysis. The file is
// read from its first byte, so the header bytes are analysed as samples too.
namespace kb {

// A PCM WAV: its header was read, it is a WAV, and its format tag is 1.
inline bool ispcmwav(const RHeaderinf& hi) {
  return hi.FormatReadOk && hi.Format == RHeaderInfFormat::HIF_WAV &&
         hi.Wave.WaveFormatEx.wFormatTag == 1;
}

// Receives the samples of the first channel in order, a run at a time.
using PcbSampleprocessing =
    std::function<void(const std::int16_t* samples, std::size_t count, std::int32_t samplespersec)>;

class TAFPDecoder_pcm {
 public:
  static constexpr std::size_t blocksize = 10485760;
  static constexpr int toleratedfailures = 3;

  bool pcmdodecode(const std::string& filename, const RHeaderinf& hi,
                   const PcbSampleprocessing& sampleprocessing, std::string& lasterror);
  // One block: a sample every frame (first channel only); the block's first sample is always
  // taken. Throws "unknown bitspersample" for sizes other than 8 and 16 bits.
  static void walkblock(const std::uint8_t* block, std::size_t length, std::int32_t channels,
                        std::int32_t bitspersample, std::int32_t samplespersec,
                        const PcbSampleprocessing& sampleprocessing);
};

}  // namespace kb
