#pragma once

#include <string>
#include <string_view>

#include "foundation/settings.h"

// The external decoder and encoder configuration: ready-made settings for an FFmpeg program, and
// trying a decoder configuration on a file the user picked: the decoder must finish and write a
// PCM WAV, to a file (file mode) or to standard output (pipe mode). Every outcome of a test is
// told to the user through the messages seam; a test leaves no file behind.
namespace kb {

class TAFPDecoder;

// The decoder settings a fingerprint decoder is set up with.
struct RDecoderEinstellungen {
  bool verwenden = false;  // external decoder instead of the codec libraries
  bool pipemodus = false;
  std::string cmd;
  std::string pipeoutparam;
  std::string tempdir;
  static RDecoderEinstellungen fromsettings();
  // From the "DECODER" section of a settings file ("#" stands for a double quote there).
  static RDecoderEinstellungen fromini(const std::string& ininame);
  // The external decoder when it is switched on and has a command (file or pipe mode; the
  // working folder only when it exists), else the codec libraries; images through the image
  // decoder of `imgdir`.
  void configure(TAFPDecoder& decoder, const std::string& imgdir) const;
};

// The FFmpeg program of this system: the first "ffmpeg" on PATH, else /usr/bin/ffmpeg.
std::string ffmpegprogram();
// Fills every decoder and encoder setting for the FFmpeg program `ffmpeg` (the working folder
// stays) and switches the external decoder on in pipe mode.
void ffmpegpreset(RSettings& settings, std::string_view ffmpeg);

// `tempdirtext` is the working folder as the dialog shows it (empty: the system's temporary
// folder); the output file is that text + "TestOut.Wav".
void decodertestfile(const std::string& command, const std::string& tempdirtext,
                     const std::string& input);
// `pipeparam` stands for "%o".
void decodertestpipe(const std::string& command, const std::string& pipeparam,
                     const std::string& input);

}  // namespace kb
