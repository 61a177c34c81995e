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
  // The FFmpeg decoder of the presets (pipe mode) for the program `ffmpeg`; the working folder
  // is `tempdir`.
  static RDecoderEinstellungen ffmpeg(std::string_view ffmpeg, std::string tempdir = {});
};

// What keeps a decoder command line from working: without "%i" no file reaches the decoder, and
// in file mode without "%o" nothing is read back; a program that cannot be found fails on every
// file. Checked before a run so that a wrong command does not silently skip every file.
enum class RDecoderBefehl { ok, leer, ohneeingabe, ohneausgabe, programmfehlt };
RDecoderBefehl pruefedecoderbefehl(std::string_view cmd, bool pipemodus);
// Whether `program` can be started: a path to an executable file, or a name found on PATH.
bool programmvorhanden(std::string_view program);
// The first executable file `name` in the folders of PATH; empty when there is none.
std::string programonpath(std::string_view name);

// The FFmpeg program of this system: the first "ffmpeg" on PATH, else /usr/bin/ffmpeg.
std::string ffmpegprogram();
// The decoder command line of the FFmpeg presets.
std::string ffmpegdecodercmd(std::string_view ffmpeg);
// Fills every decoder and encoder setting for the FFmpeg program `ffmpeg` (the working folder
// stays) and switches the external decoder on in pipe mode.
void ffmpegpreset(RSettings& settings, std::string_view ffmpeg);

// `tempdirtext` is the working folder as the dialog shows it (empty: the system's temporary
// folder); the output file is "TestOut.Wav" in a new folder of a unique name made in it, both
// removed at the end.
void decodertestfile(const std::string& command, const std::string& tempdirtext,
                     const std::string& input);
// `pipeparam` stands for "%o".
void decodertestpipe(const std::string& command, const std::string& pipeparam,
                     const std::string& input);

}  // namespace kb
