/*
 * Runs external decoder processes and turns their output into fingerprint input. Audio is decoded
 * either to a temporary WAV file named per instance, or through captured standard output. In the
 * second case the WAV header is parsed, and the bytes, header included, are walked in blocks by
 * TAFPDecoder_pcm::walkblock. The image decoder's captured bitmap goes to
 * TAFPImageAnalysis::CreateAfp. A failed run's error output becomes `lasterror` through
 * decodererrortext.
 */
#include "fingerprint/afpdecoder_ext.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "fingerprint/afpimage.h"
#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "mediainfo/bytesource.h"
#include "mediainfo/mediainfo.h"
#include "platform/process.h"

namespace kb {

namespace {

// A new GUID in its registry text form without braces: 8-4-4-4-12 hexadecimal digits.
std::string newguid() {
  std::random_device device;
  std::uint8_t bytes[16];
  for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  std::string text;
  char hex[3];
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 group the 32 digits as 8-4-4-4-12.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
    text += hex;
  }
  return text;
}

}  // namespace

// Example: error output "a", CR, LF, "b", LF becomes "a b ". The carriage return is dropped, and
// the final newline adds no empty piece.
std::string decodererrortext(std::string_view stderrtext) {
  if (stderrtext.empty()) return "unknown error";
  std::string text;
  std::size_t start = 0;
  while (start < stderrtext.size()) {
    auto end = stderrtext.find('\n', start);
    if (end == std::string_view::npos) end = stderrtext.size();
    std::string_view line = stderrtext.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    text.append(line).append(" ");
    start = end + 1;
  }
  return text;
}

// The kernel thread id and a random GUID make the temporary file name differ between instances, so
// instances running in parallel do not share an output file.
TAFPDecoder_ext::TAFPDecoder_ext()
    : FTempdir(temppfad()),
      Finstanceuniquetmpname(std::to_string(static_cast<long>(::syscall(SYS_gettid))) + "_" +
                             newguid()) {}

bool TAFPDecoder_ext::extdodecodetofile(const std::string& sinputfile, std::string& soutputfile) {
  // A configured folder that is empty or does not exist falls back to temppfad. Every call on one
  // instance reuses the same file name.
  const std::string folder = !FTempdir.empty() && directoryexists(FTempdir) ? FTempdir : temppfad();
  soutputfile = includetrailingdelim(folder) + Finstanceuniquetmpname + ".wav";
  std::string fehlertext;
  return runprocess(buildcommand(Fextdecodercmd, sinputfile, soutputfile), fehlertext, timeoutms);
}

bool TAFPDecoder_ext::readpcmstream(std::string_view stream,
                                    const PcbSampleprocessing& sampleprocessing,
                                    std::string& lasterror) {
  RHeaderinf hi;
  TMediaInfo::reset(hi);
  bool headerread = false;
  try {
    // A parser exception counts as an unreadable header, so a malformed stream ends with false
    // instead of throwing.
    headerread = TMediaInfoWAV::ReadFrameHeaderWAV(TMemorySource(stream), hi);
  } catch (const std::exception&) {
    headerread = false;
  }
  if (!headerread) {
    lasterror = "decoderoutputstream error (read header)";
    return false;
  }
  if (!ispcmwav(hi)) {
    lasterror = "decoderoutputstream error (not pcm)";
    return false;
  }
  const auto& format = hi.Wave.WaveFormatEx;
  int failures = 0;
  std::vector<std::uint8_t> block;
  // Blocks of blocksize bytes are taken from the stream's start: a 25 MiB output gives blocks of
  // 10, 10 and 5 MiB.
  for (std::size_t position = 0; position < stream.size(); position += TAFPDecoder_pcm::blocksize) {
    const std::size_t length = std::min(TAFPDecoder_pcm::blocksize, stream.size() - position);
    // The walk may look one sample past a block's end; the copy has zero bytes there.
    block.assign(stream.begin() + static_cast<std::ptrdiff_t>(position),
                 stream.begin() + static_cast<std::ptrdiff_t>(position + length));
    block.resize(length + 2, 0);
    try {
      TAFPDecoder_pcm::walkblock(block.data(), length, format.nChannels, format.wBitsPerSample,
                                 static_cast<std::int32_t>(format.nSamplesPerSec),
                                 sampleprocessing);
    } catch (const std::exception& e) {
      // A block that throws is skipped. With toleratedfailures at 3, the fourth such block ends
      // the walk with false.
      if (++failures > TAFPDecoder_pcm::toleratedfailures) {
        lasterror = std::string("pcm read error ") + e.what();
        return false;
      }
    }
  }
  return true;
}

bool TAFPDecoder_ext::extdodecode(const std::string& filename,
                                  const PcbSampleprocessing& sampleprocessing,
                                  std::string& lasterror) {
  lasterror.clear();
  std::string out;
  std::string err;
  // The pipe parameter takes the %o place. Output is captured with a 60-second timeout and a limit
  // of 262144000 bytes.
  if (!runprocesscaptured(buildcommand(Fextdecodercmd, filename, FextDecoderPipeOutParam), out, err,
                          timeoutms, maxoutput)) {
    lasterror = decodererrortext(err);
    return false;
  }
  if (out.empty()) {
    lasterror = "decoderoutputstream error (empty)";
    return false;
  }
  return readpcmstream(out, sampleprocessing, lasterror);
}

std::string TAFPDecoder_img::programname() {
  return "ImgDecoder";
}

bool TAFPDecoder_img::ExtDoDecode(const std::string& filename, RAFP& AFP, std::string& lasterror) {
  lasterror.clear();
  // Cleared first, so every false return, the skipped case included, leaves no loaded fingerprint.
  AFP.loaded = false;
  // Without a configured folder, images are skipped: the result is false with an empty
  // `lasterror`.
  if (fExtDecoderPath.empty()) return false;
  const std::string program = includetrailingdelim(fExtDecoderPath) + programname();
  if (!fileexists(program))
    throw std::runtime_error(formattext(tr("Decoder nicht gefunden: %s"), {programname()}));
  // The arguments go to the program as they are: a file name never passes through a shell or a
  // command line that would have to be quoted.
  std::string out;
  std::string err;
  // Arguments: the file, the edge length 15 the bitmap must have, and "pipe:1" as the output
  // target.
  if (!runprocesscaptured(
          std::vector<std::string>{program, filename,
                                   std::to_string(TAFPImageAnalysis::afpimagesize), "pipe:1"},
          out, err, TAFPDecoder_ext::timeoutms, TAFPDecoder_ext::maxoutput)) {
    lasterror = decodererrortext(err);
    return false;
  }
  if (out.empty()) {
    lasterror = "decoderoutputstream error (empty)";
    return false;
  }
  return TAFPImageAnalysis::CreateAfp(reinterpret_cast<const std::uint8_t*>(out.data()), out.size(),
                                      AFP, lasterror);
}

}  // namespace kb
