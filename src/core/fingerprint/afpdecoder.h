#pragma once

#include <string>

#include "fingerprint/afp.h"
#include "fingerprint/afpanalysis.h"
#include "fingerprint/afpdecoder_acm.h"
#include "fingerprint/afpdecoder_ext.h"
#include "fingerprint/afpdecoder_pcm.h"

// Makes the fingerprint of one file: images through the image decoder program, PCM WAV files
// directly, other audio (and the sound of videos) through the codec library or an external
// decoder. One instance per thread.
namespace kb {

enum class RAfpDecodertype { dtACM, dtExtFile, dtExtPipe };

class TAFPDecoder {
 public:
  TAFPDecoder() { Init(); }

  void Init();
  // False with `LastError` when the file could not be fingerprinted; false with an empty
  // `LastError` for files that are skipped (empty name, images without decoder, MIDI).
  bool AFPDecode(const std::string& datei, RAFP& resafp);

  const std::string& LastError() const { return Flasterror; }
  RAfpDecodertype Decodertype() const { return FDecodertype; }
  void setDecodertype(RAfpDecodertype value) { FDecodertype = value; }
  void setImgDecoderDir(std::string value) { FAFPDecoder_img.setExtDecoderPath(std::move(value)); }
  void setExtDecodercmd(std::string value) { FAFPDecoder_ext.setExtDecodercmd(std::move(value)); }
  void setExtDecoderPipeOutParam(std::string value) {
    FAFPDecoder_ext.setExtDecoderPipeOutParam(std::move(value));
  }
  void setTempDir(std::string value) { FAFPDecoder_ext.setTempDir(std::move(value)); }

 private:
  std::string Flasterror;
  RAfpDecodertype FDecodertype = RAfpDecodertype::dtACM;
  TAFPDecoder_ext FAFPDecoder_ext;
  TAFPDecoder_pcm FAFPDecoder_pcm;
  TAFPDecoder_img FAFPDecoder_img;
  TAFPDecoder_acm FAFPDecoder_acm;
  TAFPAudioAnalysis FAnalysis;
};

}  // namespace kb
