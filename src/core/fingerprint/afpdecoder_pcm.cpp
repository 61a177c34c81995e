/*
 * pcmdodecode reads a WAV file with pread into zero-filled blocks of up to blocksize bytes and
 * gives each block to walkblock. walkblock takes the first channel's sample of every frame and
 * passes the samples to the callback in runs of up to 4096. The format comes from the header the
 * caller already read. An exception in a block is counted and tolerated up to toleratedfailures.
 */
#include "fingerprint/afpdecoder_pcm.h"

#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "foundation/fileprimitives.h"
#include "foundation/uniquefd.h"

namespace kb {

void TAFPDecoder_pcm::walkblock(const std::uint8_t* block, std::size_t length,
                                std::int32_t channels, std::int32_t bitspersample,
                                std::int32_t samplespersec,
                                const PcbSampleprocessing& sampleprocessing) {
  if (bitspersample != 8 && bitspersample != 16) throw std::runtime_error("unknown bitspersample");
  const std::int64_t bytes = bitspersample / 8;
  // A header without channels would not move on; it is read as one channel.
  const std::int64_t step = std::max<std::int32_t>(channels, 1) * bytes;
  // Trace for 16-bit stereo and a 10-byte block: step is 4 and end is 7, so samples are taken at
  // offsets 0 and 4.
  const std::int64_t end = static_cast<std::int64_t>(length) - bytes - 1;
  std::int16_t run[4096];
  std::size_t inrun = 0;
  std::int64_t offset = 0;
  do {
    const std::uint8_t* p = block + offset;
    // 8-bit values stay in 0 to 255; 16-bit values are assembled little-endian and read as signed.
    run[inrun++] = bytes == 1
                       ? static_cast<std::int16_t>(p[0])
                       : static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    // A full run is flushed to the callback, so the stack buffer never overflows.
    if (inrun == std::size(run)) {
      sampleprocessing(run, inrun, samplespersec);
      inrun = 0;
    }
    offset += step;
  } while (offset < end);
  if (inrun > 0) sampleprocessing(run, inrun, samplespersec);
}

bool TAFPDecoder_pcm::pcmdodecode(const std::string& filename, const RHeaderinf& hi,
                                  const PcbSampleprocessing& sampleprocessing,
                                  std::string& lasterror) {
  lasterror.clear();
  // O_CLOEXEC keeps the descriptor out of programs started through exec.
  TUniqueFd fd(::open(filename.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
    lasterror = "pcm read error " + errortext(errno);
    return false;
  }
  const auto& format = hi.Wave.WaveFormatEx;
  const auto filesize = static_cast<std::int64_t>(st.st_size);
  // Two spare zero bytes: the first sample of a one-byte block reads past the block, not the
  // buffer.
  std::vector<std::uint8_t> buffer(
      static_cast<std::size_t>(std::clamp<std::int64_t>(filesize, 1, blocksize)) + 2);
  int failures = 0;
  // An empty file runs no block and returns true without any callback.
  for (std::int64_t position = 0; position < filesize;) {
    // Zeroing before every read makes the spare bytes, and anything past a short read, zero
    // instead of leftovers from the previous block.
    std::fill(buffer.begin(), buffer.end(), 0);
    const auto want =
        static_cast<std::size_t>(std::min<std::int64_t>(blocksize, filesize - position));
    const ssize_t got = ::pread(fd.get(), buffer.data(), want, position);
    if (got <= 0) {
      lasterror = "pcm read error " + (got < 0 ? errortext(errno) : std::string("streamreaderror"));
      return false;
    }
    // A short read moves on by the amount read. Reading zero bytes before the fstat size is
    // reached ends with "streamreaderror".
    position += got;
    try {
      walkblock(buffer.data(), static_cast<std::size_t>(got), format.nChannels,
                format.wBitsPerSample, static_cast<std::int32_t>(format.nSamplesPerSec),
                sampleprocessing);
    } catch (const std::exception& e) {
      if (++failures > toleratedfailures) {
        lasterror = std::string("pcm read error ") + e.what();
        return false;
      }
    }
  }
  return true;
}

}  // namespace kb
