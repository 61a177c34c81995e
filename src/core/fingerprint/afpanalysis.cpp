#include "fingerprint/afpanalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kb {

std::int64_t afpround(double value) {
  // nearbyint follows the default rounding mode, which is to nearest, ties to even.
  return static_cast<std::int64_t>(std::nearbyint(value));
}

void TAFPAudioAnalysis::resetafpdata(bool full) {
  auto& t = FAFPDecoderTempData;
  if (full) {
    t.samplestate = 0;
    t.tpval = INT_MAX;
    FAFPDecoderData.afpdaten.clear();
    FAFPDecoderData.afpdatenindex = 0;
  }
  t.samples = 0;
  t.spnorm = 0;
  t.spfilter = 0;
}

void TAFPAudioAnalysis::processsample(std::int16_t sample, std::int32_t samplespersec) {
  processsamples(&sample, 1, samplespersec);
}

void TAFPAudioAnalysis::processsamples(const std::int16_t* samples, std::size_t count,
                                       std::int32_t samplespersec) {
  auto& t = FAFPDecoderTempData;
  std::size_t k = 0;
  if (t.samplestate == 0) {
    while (k < count && samples[k] < gate) ++k;
    if (k == count) return;
    t.samplestate = 1;
  }
  if (t.tpval == INT_MAX) t.tpval = samples[k];  // the first sample starts the smoothing
  // The running values live in registers for the block and go back at every frame's end.
  const std::int32_t frame = samplespersec / 4;
  std::int32_t n = t.samples;
  std::int32_t tp = t.tpval;
  std::int64_t norm = t.spnorm;
  std::int64_t filter = t.spfilter;
  for (; k < count; ++k) {
    const std::int32_t sample = samples[k];
    ++n;
    // Round(0.5 x tp + 0.5 x sample) in integers: the mean of two integers is whole or ends in
    // .5, and a .5 goes to the even neighbour (the shift rounds down, also below zero).
    const std::int32_t sum = tp + sample;
    tp = (sum >> 1) + (sum & (sum >> 1) & 1);
    norm += std::abs(sample);
    filter += std::abs(sample) - std::abs(tp);
    if (n < frame) continue;
    auto& d = FAFPDecoderData;
    if (static_cast<std::size_t>(d.afpdatenindex) >= d.afpdaten.size())
      d.afpdaten.resize(d.afpdaten.size() + 100);
    auto& entry = d.afpdaten[static_cast<std::size_t>(d.afpdatenindex)];
    entry.mp = static_cast<std::int32_t>(afpround(static_cast<double>(norm) / n / 2));
    entry.zc = static_cast<std::int32_t>(afpround(static_cast<double>(filter) / n / 2));
    if (entry.mp < 0) entry.mp = 127;
    if (entry.zc < 0) entry.zc = 127;
    ++d.afpdatenindex;
    n = 0;
    norm = 0;
    filter = 0;
  }
  t.samples = n;
  t.tpval = tp;
  t.spnorm = norm;
  t.spfilter = filter;
}

void TAFPAudioAnalysis::finishafpdata() {
  auto& d = FAFPDecoderData;
  std::int32_t n = d.afpdatenindex;
  if (n < minframes) {
    d.afpdaten.clear();
    d.afpdatenindex = 0;
    return;
  }
  if (n > maxframes) n = maxframes;
  d.afpdaten.resize(static_cast<std::size_t>(n) + 1);  // slot n: the entry after the last kept one
  std::int64_t summp = 0;
  std::int64_t sumzc = 0;
  for (const auto& entry : d.afpdaten) {
    summp += entry.mp;
    sumzc += entry.zc;
  }
  const std::int64_t amp = 2 * afpround(static_cast<double>(summp) / n);
  const std::int64_t azc = 2 * afpround(static_cast<double>(sumzc) / n);
  auto scale = [](std::int32_t& value, std::int64_t a) {
    if (a <= 0) return;
    if (value > a)
      value = static_cast<std::int32_t>(a);  // twice the mean, not scaled
    else
      value = static_cast<std::int32_t>(
          afpround(static_cast<double>(value) / static_cast<double>(a) * 127));
    if (value > 127) value = 127;
  };
  for (auto& entry : d.afpdaten) {
    scale(entry.mp, amp);
    scale(entry.zc, azc);
  }
  std::int32_t end = n;
  for (std::int32_t i = n; i >= 1; --i) {
    const auto& entry = d.afpdaten[static_cast<std::size_t>(i)];
    if (!(entry.mp < silence && entry.zc < silence)) break;
    end = i;
  }
  if (end < n) {
    n = end;
    d.afpdaten.resize(static_cast<std::size_t>(end) + 1);
  }
  d.afpdatenindex = n;
}

bool TAFPAudioAnalysis::afpfromdata(RAFP& afp) const {
  const auto& d = FAFPDecoderData;
  const std::int32_t n = d.afpdatenindex;
  if (n < minkeptframes) return false;
  const auto count = static_cast<std::size_t>(n - 2 * dropframes);
  afp.p1.resize(count);
  afp.p2.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto& entry = d.afpdaten[static_cast<std::size_t>(dropframes) + i];
    // Series values are 0..127; a frame left unscaled (mean rounded to 0) is capped there.
    afp.p1[i] = static_cast<std::uint8_t>(std::clamp(entry.mp, 0, 127));
    afp.p2[i] = static_cast<std::uint8_t>(std::clamp(entry.zc, 0, 127));
  }
  afp.typ = u'A';
  afp.loaded = true;
  return true;
}

}  // namespace kb
