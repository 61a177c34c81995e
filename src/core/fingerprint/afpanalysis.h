#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "fingerprint/afp.h"

// The audio analysis: PCM samples become two series, one value per quarter second: the level
// ("mp") and the part of it in fast changes ("zc"), both scaled to 0..127 against twice the mean.
namespace kb {

struct RAFPDecoderTempData {
  std::int32_t samples = 0;
  std::int32_t samplestate = 0;  // 0 until the first loud sample
  std::int64_t spnorm = 0;
  std::int64_t spfilter = 0;
  std::int32_t tpval = INT_MAX;  // INT_MAX: not yet set
};

struct RAFPDecoderDatapart {
  std::int32_t mp = 0;
  std::int32_t zc = 0;
  friend bool operator==(const RAFPDecoderDatapart&, const RAFPDecoderDatapart&) = default;
};

struct RAFPDecoderData {
  std::vector<RAFPDecoderDatapart> afpdaten;
  std::int32_t afpdatenindex = 0;
};

// Rounds to the nearest integer, halves to the even neighbour.
std::int64_t afpround(double value);

class TAFPAudioAnalysis {
 public:
  static constexpr std::int32_t gate = 25;
  static constexpr std::int32_t minframes = 60;
  static constexpr std::int32_t maxframes = 4800;
  static constexpr std::int32_t dropframes = 8;
  static constexpr std::int32_t minkeptframes = 75;
  static constexpr double silence = 6.35;

  void resetafpdata(bool full);
  void processsample(std::int16_t sample, std::int32_t samplespersec);
  // The same for a run of samples, one after the other.
  void processsamples(const std::int16_t* samples, std::size_t count, std::int32_t samplespersec);
  void finishafpdata();
  // The fingerprint from the analysed frames: false when fewer than 76 are left.
  bool afpfromdata(RAFP& afp) const;

  const RAFPDecoderData& data() const { return FAFPDecoderData; }
  const RAFPDecoderTempData& tempdata() const { return FAFPDecoderTempData; }

 private:
  RAFPDecoderData FAFPDecoderData;
  RAFPDecoderTempData FAFPDecoderTempData;
};

}  // namespace kb
