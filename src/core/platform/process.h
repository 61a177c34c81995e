#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Starting external programs (decoders, the image decoder, encoders) with a time limit, judging
// their exit code and optionally capturing their output. Never through a shell: a configured
// command line is split into arguments first, and only then are "%i"/"%o" replaced inside them,
// so no file name can ever become part of a command.
namespace kb {

// Splits a command line as Windows programs parse theirs: blanks separate arguments, double
// quotes group (a doubled quote inside quotes is one quote), backslashes escape a quote only
// when they directly precede it.
std::vector<std::string> splitcommandline(std::string_view kommandozeile);

// Replaces every "%i" by `input` and every "%o" by `output` (letter case of the placeholder
// ignored) in one pass, so that a placeholder inside a substituted name stays as it is.
std::string ersetzeplatzhalter(std::string_view argument, std::string_view input,
                               std::string_view output);
// Both steps: the argument vector of a configured command line for one file.
std::vector<std::string> buildcommand(std::string_view kommandozeile, std::string_view input,
                                      std::string_view output);

// Runs the program without standard handles; waits at most `timeoutms`. False with
// "processtimeout after %d ms", "process exit code %d" or the system's error text.
bool runprocess(const std::vector<std::string>& argv, std::string& fehlertext,
                std::int32_t timeoutms);
bool runprocess(std::string_view kommandozeile, std::string& fehlertext, std::int32_t timeoutms);

// Runs the program and collects its standard output and standard error while it runs. A stream
// takes further chunks only while it is smaller than `maxbytes` (the rest is read and dropped, so
// the child never blocks on a full pipe). Failure texts are appended to `stderrtext` as lines.
bool runprocesscaptured(const std::vector<std::string>& argv, std::string& stdouttext,
                        std::string& stderrtext, std::int32_t timeoutms, std::int64_t maxbytes);
bool runprocesscaptured(std::string_view kommandozeile, std::string& stdouttext,
                        std::string& stderrtext, std::int32_t timeoutms, std::int64_t maxbytes);

// Kills every program that a runprocess call of this process is waiting for (with what it started),
// so that the calls return at once as failed: the way out when the user will not wait.
void killrunningchildren();

// Opens a file, folder or address with the desktop's handler (xdg-open, or the program named by
// $KB_OPENER). Returns 2147483647 when `operation` or `datei` is empty, a value above 32 when
// the handler was started, 2 when it could not be started.
std::int32_t shellexecute(std::string_view operation, std::string_view datei,
                          std::string_view parameter, std::string_view verzeichnis,
                          std::int32_t showcmd);
std::int32_t openinexplorer(std::string_view pfad);
// There is no property sheet on Linux desktops: opens the folder of the file.
bool showfileproperties(std::string_view datei);

}  // namespace kb
