#pragma once

#include <string>

// Trying a decoder configuration on a file the user picked: the decoder must finish and write a
// PCM WAV, to a file (file mode) or to standard output (pipe mode). Every outcome is told to the
// user through the messages seam; a test leaves no file behind.
namespace kb {

// `tempdirtext` is the working folder as the dialog shows it (empty: the system's temporary
// folder); the output file is that text + "TestOut.Wav".
void decodertestfile(const std::string& command, const std::string& tempdirtext,
                     const std::string& input);
// `pipeparam` stands for "%o".
void decodertestpipe(const std::string& command, const std::string& pipeparam,
                     const std::string& input);

}  // namespace kb
