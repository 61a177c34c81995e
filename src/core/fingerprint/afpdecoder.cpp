/*
 * Turns a media file into a fingerprint. Images go whole to an external decoder. Audio is decoded
 * into 16-bit sample runs that a callback feeds to the shared analysis, which then yields the
 * fingerprint. The analysis is reset before and after each audio decode, and any temporary file is
 * removed at the end.
 */
#include "fingerprint/afpdecoder.h"

#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

#include "foundation/fileprimitives.h"
#include "mediainfo/filetypes.h"
#include "mediainfo/mediainfo.h"

namespace kb {

void TAFPDecoder::Init() {
  Flasterror.clear();
  FAnalysis.resetafpdata(true);
}

// Failures are caught, leaving their text in Flasterror and returning false. An empty name, a
// missing image decoder or a MIDI file returns false with no text. After a failure, resafp may
// still carry its type letter.
bool TAFPDecoder::AFPDecode(const std::string& datei, RAFP& resafp) {
  Flasterror.clear();
  resafp = RAFP::blank();
  if (datei.empty()) return false;
  bool result = false;
  std::string tempname;
  const PcbSampleprocessing samples = [this](const std::int16_t* run, std::size_t count,
                                             std::int32_t rate) {
    FAnalysis.processsamples(run, count, rate);
  };
  try {
    // A FIFO or a device would block the reader or the decoder program (or never end); a
    // missing file is left to the decoders, which say so in their own words.
    struct stat st {};
    if (::stat(datei.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      throw std::runtime_error("not a regular file");
    // The external image decoder fills resafp itself, so this path returns before any audio
    // analysis.
    if (isimagefile(datei)) {
      if (FAFPDecoder_img.ExtDecoderPath().empty()) return false;
      resafp.typ = u'I';
      std::string detail;
      if (!FAFPDecoder_img.ExtDoDecode(datei, resafp, detail))
        throw std::runtime_error("img decode error");
      return true;
    }
    resafp.typ = u'A';
    if (extinlist(datei, filetypes().ftmidi)) return false;
    FAnalysis.resetafpdata(true);
    RHeaderinf hi;
    TMediaInfo::ReadFrameHeader(datei, false, false, nullptr, hi);
    std::string detail;
    if (ispcmwav(hi)) {
      if (!FAFPDecoder_pcm.pcmdodecode(datei, hi, samples, detail))
        throw std::runtime_error("pcm decode error");
    } else {
      switch (FDecodertype) {
        // Even when the fingerprint then succeeds, the ACM detail text stays in Flasterror.
        case RAfpDecodertype::dtACM:
          // A decoding that stopped early still counts when enough audio was analysed.
          FAFPDecoder_acm.acmdodecode(datei, hi, samples, detail);
          Flasterror = detail;
          break;
        case RAfpDecodertype::dtExtFile: {
          if (!FAFPDecoder_ext.extdodecodetofile(datei, tempname))
            throw std::runtime_error("ext decode error (filemode,decode)");
          RHeaderinf temphi;
          TMediaInfo::ReadFrameHeader(tempname, false, false, nullptr, temphi);
          // A temporary file that is not PCM WAV feeds no samples, leaving afpfromdata to decide
          // the outcome.
          if (ispcmwav(temphi) && !FAFPDecoder_pcm.pcmdodecode(tempname, temphi, samples, detail))
            throw std::runtime_error("ext decode error (filemode,pcmread)");
          break;
        }
        case RAfpDecodertype::dtExtPipe:
          if (!FAFPDecoder_ext.extdodecode(datei, samples, detail))
            throw std::runtime_error("ext decode error (pipemode)");
          break;
        default:
          throw std::runtime_error("invalid FDecodertype");
      }
    }
    FAnalysis.finishafpdata();
    if (!FAnalysis.afpfromdata(resafp)) throw std::runtime_error("decode result fehler (length)");
    result = true;
  } catch (const std::exception& e) {
    Flasterror = e.what();
    result = false;
  }
  // Runs after success and failure alike, so the next file starts with empty analysis data and no
  // temporary file stays behind.
  FAnalysis.resetafpdata(true);
  if (!tempname.empty() && fileexists(tempname)) std::remove(tempname.c_str());
  return result;
}

}  // namespace kb
