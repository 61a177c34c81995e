/*
 * Decodes WAV files with libsndfile and MP3 files with libmpg123, passing first-channel 16-bit
 * samples to the callback block by block, each with its sample rate. Open failures throw
 * std::runtime_error. Read failures are counted; once there are more than `toleratedfailures`, the
 * decoding returns false with `lasterror`. The closers below let unique_ptr release each handle on
 * every exit, thrown ones included.
 */
#include "fingerprint/afpdecoder_acm.h"

#include <mpg123.h>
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

struct RMpg123Closer {
  // close releases the opened stream; delete frees the handle itself.
  void operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};

// MPEG audio through libmpg123, which can synthesise the left channel alone: the analysis
// takes only the first channel, so the right one is never computed.
bool decodempeg(const std::string& filename, const PcbSampleprocessing& sampleprocessing,
                std::string& lasterror, int toleratedfailures) {
  int error = MPG123_OK;
  std::unique_ptr<mpg123_handle, RMpg123Closer> handle(mpg123_new(nullptr, &error));
  if (!handle) throw std::runtime_error(std::string("Openstream ") + mpg123_plain_strerror(error));
  mpg123_param(handle.get(), MPG123_FLAGS, MPG123_MONO_LEFT | MPG123_QUIET | MPG123_GAPLESS, 0);
  if (mpg123_open(handle.get(), filename.c_str()) != MPG123_OK)
    throw std::runtime_error(std::string("Openstream ") + mpg123_strerror(handle.get()));
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK)
    throw std::runtime_error(std::string("Openstream ") + mpg123_strerror(handle.get()));
  // format_none clears every output format the library would accept. Only the rate just read, in
  // mono and signed 16-bit, is then allowed, so the output matches the int16 buffer.
  mpg123_format_none(handle.get());
  mpg123_format(handle.get(), rate, MPG123_MONO, MPG123_ENC_SIGNED_16);
  std::vector<std::int16_t> samples(65536);
  int failures = 0;
  for (;;) {
    std::size_t bytes = 0;
    // The size is given in bytes: 65536 samples ask for up to 131072 bytes.
    const int result =
        mpg123_read(handle.get(), samples.data(), samples.size() * sizeof(short), &bytes);
    if (bytes >= sizeof(short))
      sampleprocessing(samples.data(), bytes / sizeof(short), static_cast<std::int32_t>(rate));
    // Checked after the samples are handed on, so the data delivered together with MPG123_DONE is
    // kept.
    if (result == MPG123_DONE) break;
    if (result == MPG123_NEW_FORMAT) {
      mpg123_getformat(handle.get(), &rate, &channels, &encoding);
      continue;
    }
    // Failures add up over the whole file, not in a row. With toleratedfailures at 3, the fourth
    // one ends the decoding.
    if (result != MPG123_OK && ++failures > toleratedfailures) {
      lasterror = std::string("acmdecode error ") + mpg123_strerror(handle.get());
      return false;
    }
  }
  return true;
}

}  // namespace

bool TAFPDecoder_acm::acmdodecode(const std::string& filename, const RHeaderinf&,
                                  const PcbSampleprocessing& sampleprocessing,
                                  std::string& lasterror) {
  lasterror.clear();
  if (!extinlist(filename, filetypes().ftwav) && !extinlist(filename, filetypes().ftmp3))
    throw std::runtime_error("acm decode init error");
  if (extinlist(filename, filetypes().ftmp3))
    return decodempeg(filename, sampleprocessing, lasterror, toleratedfailures);
  SF_INFO info{};
  std::unique_ptr<SNDFILE, RSndfileCloser> file(sf_open(filename.c_str(), SFM_READ, &info));
  if (!file) throw std::runtime_error(std::string("Openstream ") + sf_strerror(nullptr));
  if (info.channels < 1) throw std::runtime_error("Openstream channels");
  // Samples as 16-bit values of the first channel, whatever the stored format.
  std::vector<std::int16_t> frames(static_cast<std::size_t>(framesperblock) *
                                   static_cast<std::size_t>(info.channels));
  std::vector<std::int16_t> first(static_cast<std::size_t>(framesperblock));
  int failures = 0;
  for (;;) {
    // libsndfile converts any stored format to 16-bit values and reads at most framesperblock
    // interleaved frames per call.
    const sf_count_t got = sf_readf_short(file.get(), frames.data(), framesperblock);
    if (got <= 0) {
      // Zero frames without an error is the end of the file; an error is counted and the read is
      // tried again.
      if (sf_error(file.get()) == SF_ERR_NO_ERROR) break;
      if (++failures > toleratedfailures) {
        lasterror = std::string("acmdecode error ") + sf_strerror(file.get());
        return false;
      }
      continue;
    }
    const auto count = static_cast<std::size_t>(got);
    const auto channels = static_cast<std::size_t>(info.channels);
    // Frame k begins at k * channels: in stereo the first channel sits at 0, 2, 4, ...
    for (std::size_t k = 0; k < count; ++k) first[k] = frames[k * channels];
    sampleprocessing(first.data(), count, info.samplerate);
  }
  return true;
}

}  // namespace kb
