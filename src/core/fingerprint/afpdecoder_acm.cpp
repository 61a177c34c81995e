#include "fingerprint/afpdecoder_acm.h"

#include <sndfile.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "mediainfo/filetypes.h"

namespace kb {

namespace {

struct RSndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

bool TAFPDecoder_acm::acmdodecode(const std::string& filename, const RHeaderinf&,
                                  const PcbSampleprocessing& sampleprocessing,
                                  std::string& lasterror) {
  lasterror.clear();
  if (!extinlist(filename, filetypes().ftwav) && !extinlist(filename, filetypes().ftmp3))
    throw std::runtime_error("acm decode init error");
  SF_INFO info{};
  std::unique_ptr<SNDFILE, RSndfileCloser> file(sf_open(filename.c_str(), SFM_READ, &info));
  if (!file) throw std::runtime_error(std::string("Openstream ") + sf_strerror(nullptr));
  if (info.channels < 1) throw std::runtime_error("Openstream channels");
  // Samples as 16-bit values of the first channel, whatever the stored format.
  std::vector<short> frames(static_cast<std::size_t>(framesperblock) *
                            static_cast<std::size_t>(info.channels));
  int failures = 0;
  for (;;) {
    const sf_count_t got = sf_readf_short(file.get(), frames.data(), framesperblock);
    if (got <= 0) {
      if (sf_error(file.get()) == SF_ERR_NO_ERROR) break;
      if (++failures > toleratedfailures) {
        lasterror = std::string("acmdecode error ") + sf_strerror(file.get());
        return false;
      }
      continue;
    }
    for (sf_count_t k = 0; k < got; ++k)
      sampleprocessing(frames[static_cast<std::size_t>(k * info.channels)], info.samplerate);
  }
  return true;
}

}  // namespace kb
