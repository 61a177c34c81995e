#include "fingerprint/afpanalysis.h"

#include <gtest/gtest.h>

#include <random>

namespace kb {
namespace {

std::vector<RAFPDecoderDatapart> frames(const TAFPAudioAnalysis& a) {
  const auto& d = a.data();
  return {d.afpdaten.begin(), d.afpdaten.begin() + d.afpdatenindex};
}

TEST(AfpAudioAnalysis, GateSmoothingAndFrames) {
  TAFPAudioAnalysis a;
  a.resetafpdata(true);
  // 8 samples per second: a frame every 2 samples. Samples below 25 (and all negative ones)
  // before the first loud one are ignored.
  for (const std::int16_t s : {10, -30, 24, 25, 27, -100, 100, 25, 25, 7}) a.processsample(s, 8);
  // {25,27}: level 52/4 = 13, fast part (27 - 26)/4 -> 0.
  // {-100,100}: smoothed -37 then 31.5 -> 32 (half to even); level 200/4 = 50, fast 131/4 -> 33.
  // {25,25}: smoothed 28.5 -> 28, 26.5 -> 26; level 12.5 -> 12; fast part -4/4 < 0 -> 127.
  EXPECT_EQ(frames(a), (std::vector<RAFPDecoderDatapart>{{13, 0}, {50, 33}, {12, 127}}));
  EXPECT_EQ(a.tempdata().samples, 1);  // the 7 waits for a frame that never closes
}

// One sample per frame (4 samples per second), so each sample sets its frame's level.
TAFPAudioAnalysis analysed(const std::vector<std::int16_t>& samples) {
  TAFPAudioAnalysis a;
  a.resetafpdata(true);
  for (const auto s : samples) a.processsample(s, 4);
  a.finishafpdata();
  return a;
}

TEST(AfpAudioAnalysis, ScalingAgainstTwiceTheMean) {
  // Constant level 500 in 100 frames: twice the mean is 1000, 500 scales to 63.5 -> 64.
  RAFP afp;
  ASSERT_TRUE(analysed(std::vector<std::int16_t>(100, 1000)).afpfromdata(afp));
  EXPECT_EQ(afp.p1, RAFPValArray(84, 64));
  EXPECT_EQ(afp.p2, RAFPValArray(84, 0));
  EXPECT_EQ(afp.typ, u'A');

  // A quiet file with one loud frame: the mean is 54.5 -> 54, so the cap is 108 (below 127)
  // and the loud frame becomes 108, not 127.
  std::vector<std::int16_t> quiet(100, 100);
  quiet[50] = 1000;
  const auto a = analysed(quiet);
  EXPECT_EQ(a.data().afpdaten[50].mp, 108);
  EXPECT_EQ(a.data().afpdaten[10].mp, 59);  // 50 / 108 * 127 = 58.8
}

TEST(AfpAudioAnalysis, LengthLimitsAndTrailingSilence) {
  struct Case {
    std::size_t loud;
    std::size_t silent;
    std::int32_t frames;  // after the post-processing
    std::size_t values;   // 0: no fingerprint
  };
  for (const Case& c : {
           Case{59, 0, 0, 0},          // under 15 s: nothing
           Case{74, 0, 74, 0},         // kept, but under the 75-frame minimum
           Case{75, 0, 75, 59},        // 18.75 s: the shortest fingerprint
           Case{4900, 0, 4800, 4784},  // only the first 20 minutes
           // Silence at the end: the smoothed value decays over nine frames whose fast part is
           // negative (127, scaled to 20: not silent); the rest of the tail is cut.
           Case{100, 20, 109, 93},
       }) {
    SCOPED_TRACE(c.loud);
    std::vector<std::int16_t> samples(c.loud, 1000);
    samples.resize(c.loud + c.silent, 0);
    const auto a = analysed(samples);
    EXPECT_EQ(a.data().afpdatenindex, c.frames);
    RAFP afp;
    EXPECT_EQ(a.afpfromdata(afp), c.values > 0);
    if (c.values > 0) {
      EXPECT_EQ(afp.p1.size(), c.values);
    }
  }
  // Never loud enough to open the gate: no frames at all.
  EXPECT_EQ(analysed(std::vector<std::int16_t>(1000, 24)).data().afpdatenindex, 0);
}

// The smoothing in integers must equal rounding the floating-point mean, halves to even.
TEST(AfpAudioAnalysis, SmoothingEqualsTheRoundedMean) {
  std::mt19937 random(8);
  for (int round = 0; round < 20000; ++round) {
    const auto first = static_cast<std::int16_t>(25 + random() % 32000);
    const auto second = static_cast<std::int16_t>(static_cast<int>(random() % 65536) - 32768);
    TAFPAudioAnalysis a;
    a.resetafpdata(true);
    a.processsample(first, 44100);
    a.processsample(second, 44100);
    ASSERT_EQ(a.tempdata().tpval, afpround(0.5 * first + 0.5 * second)) << first << " " << second;
  }
}

// Samples arrive in blocks of any size: the gate, the smoothing and the open frame carry over
// from block to block, so any cut gives the frames of one long block.
TEST(AfpAudioAnalysis, BlocksOfAnySizeGiveTheSameFrames) {
  std::mt19937 random(3);
  std::vector<std::int16_t> samples(300, 3);  // quiet lead-in, then 80 frames of 250
  samples.push_back(5000);
  for (int k = 1; k < 20000; ++k)
    samples.push_back(static_cast<std::int16_t>(static_cast<int>(random() % 20001) - 10000));
  TAFPAudioAnalysis whole;
  whole.resetafpdata(true);
  whole.processsamples(samples.data(), samples.size(), 1000);
  for (int round = 0; round < 20; ++round) {
    TAFPAudioAnalysis cut;
    cut.resetafpdata(true);
    for (std::size_t at = 0; at < samples.size();) {
      const std::size_t count = std::min<std::size_t>(random() % 400, samples.size() - at);
      cut.processsamples(samples.data() + at, count, 1000);
      at += count;
    }
    ASSERT_EQ(frames(cut), frames(whole)) << round;
    ASSERT_EQ(cut.tempdata().tpval, whole.tempdata().tpval);
    ASSERT_EQ(cut.tempdata().samples, whole.tempdata().samples);
  }
  EXPECT_EQ(whole.data().afpdatenindex, 80);
}

TEST(AfpAudioAnalysis, RoundsHalvesToEven) {
  EXPECT_EQ(afpround(0.5), 0);
  EXPECT_EQ(afpround(1.5), 2);
  EXPECT_EQ(afpround(2.5), 2);
  EXPECT_EQ(afpround(-0.5), 0);
  EXPECT_EQ(afpround(-1.5), -2);
  EXPECT_EQ(afpround(2.4999), 2);
}

}  // namespace
}  // namespace kb
