#pragma once

#include <string>

#include "fingerprint/afp.h"
#include "fingerprint/afpdecoder_pcm.h"

// Decoding through an external command-line decoder: to a temporary WAV file (file mode) or
// from its standard output (pipe mode). The command is a configured line with "%i" (input) and
// "%o" (output) placeholders; it is split into arguments before they are filled in.
namespace kb {

class TAFPDecoder_ext {
 public:
  static constexpr std::int32_t timeoutms = 60000;
  static constexpr std::int64_t maxoutput = 262144000;

  TAFPDecoder_ext();

  void setExtDecodercmd(std::string value) { Fextdecodercmd = std::move(value); }
  void setExtDecoderPipeOutParam(std::string value) { FextDecoderPipeOutParam = std::move(value); }
  void setTempDir(std::string value) { FTempdir = std::move(value); }
  const std::string& TempDir() const { return FTempdir; }
  const std::string& instanceuniquetmpname() const { return Finstanceuniquetmpname; }

  // File mode: decodes to "<temp folder>/<thread id>_<GUID>.wav"; true when the decoder ended
  // with exit code 0 in time. The caller reads and deletes the file.
  bool extdodecodetofile(const std::string& sinputfile, std::string& soutputfile);
  // Pipe mode: decodes to standard output and walks the WAV stream like the PCM reader.
  bool extdodecode(const std::string& filename, const PcbSampleprocessing& sampleprocessing,
                   std::string& lasterror);
  // The walk over a decoder's output: a PCM WAV read from its first byte.
  static bool readpcmstream(std::string_view stream, const PcbSampleprocessing& sampleprocessing,
                            std::string& lasterror);

 private:
  std::string Fextdecodercmd;
  std::string FextDecoderPipeOutParam;
  std::string FTempdir;
  std::string Finstanceuniquetmpname;
};

// The image decoder program ("ImgDecoder" in `ExtDecoderPath`) writes a 15 x 15 bitmap to its
// standard output; the bitmap becomes the image fingerprint.
class TAFPDecoder_img {
 public:
  static std::string programname();

  void setExtDecoderPath(std::string value) { fExtDecoderPath = std::move(value); }
  const std::string& ExtDecoderPath() const { return fExtDecoderPath; }
  // Throws when the program is missing ("Decoder nicht gefunden: %s").
  bool ExtDoDecode(const std::string& filename, RAFP& AFP, std::string& lasterror);

 private:
  std::string fExtDecoderPath;
};

// Failure text of a decoder run: "unknown error" or every error line followed by a blank.
std::string decodererrortext(std::string_view stderrtext);

}  // namespace kb
