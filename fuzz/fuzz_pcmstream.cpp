// A decoder's standard output is outside input: the WAV header and the sample walk over it.
#include <string_view>

#include "fingerprint/afpanalysis.h"
#include "fingerprint/afpdecoder_ext.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::TAFPAudioAnalysis analysis;
  analysis.resetafpdata(true);
  std::string error;
  kb::TAFPDecoder_ext::readpcmstream(
      std::string_view(reinterpret_cast<const char*>(data), size),
      [&](const std::int16_t* run, std::size_t count, std::int32_t rate) {
        analysis.processsamples(run, count, rate);
      },
      error);
  analysis.finishafpdata();
  kb::RAFP afp;
  (void)analysis.afpfromdata(afp);
  return 0;
}
