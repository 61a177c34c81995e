#pragma once

#include <string>
#include <string_view>

#include "foundation/settings.h"

// The external decoder and encoder configuration: ready-made settings for an FFmpeg program, and
// trying a decoder configuration on a file the user picked: the decoder must finish and write a
// PCM WAV, to a file (file mode) or to standard output (pipe mode). Every outcome of a test is
// told to the user through the messages seam; a test leaves no file behind.
namespace kb {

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
