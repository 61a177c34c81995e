/*
 * Builds external decoder settings from the global settings or an ini file and applies them to a
 * fingerprint decoder. It also checks decoder command lines, finds programs on PATH and fills
 * FFmpeg presets. The two test functions run a decoder once on a chosen file with a one-minute
 * limit. They read the WAV header of its output, either a file in a fresh temporary folder or
 * captured standard output, and pass it to judgeheader. Every outcome is reported through
 * messages.
 */
#include "fingerprint/decoderconfig.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fingerprint/afpdecoder.h"
#include "fingerprint/afpdecoder_ext.h"
#include "foundation/fileprimitives.h"
#include "foundation/inifile.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "mediainfo/bytesource.h"
#include "mediainfo/mediainfo.h"
#include "platform/process.h"

namespace kb {

namespace {

constexpr std::int32_t timeoutms = 60000;

// Uses the steady clock, so changes of the wall clock do not distort the time shown.
double secondssince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The verdict on a header that was read: PCM or the format tag it has instead.
void judgeheader(const RHeaderinf& hi, double seconds) {
  // Format tag 1 is WAVE_FORMAT_PCM; only then is success reported. The run time is shown to three
  // decimals with the locale's decimal separator, e.g. 1.5 s as "1,500" where that separator is a
  // comma.
  if (hi.FormatReadOk && hi.Format == RHeaderInfFormat::HIF_WAV &&
      hi.Wave.WaveFormatEx.wFormatTag == 1) {
    char time[32];
    std::snprintf(time, sizeof time, "%2.3f", seconds);
    std::string text(time);
    for (char& c : text)
      if (c == '.') c = decimalseparator();
    messages().information(tr("Der Deocoder wurde erfolgreich getestet. (Ausgabedaten sind PCM)") +
                           std::string(CR) + "(" + text + " s)");
    return;
  }
  // Otherwise the tag is shown as four hex digits, e.g. 3 as "0x0003".
  char tag[8];
  std::snprintf(tag, sizeof tag, "%04X", hi.Wave.WaveFormatEx.wFormatTag);
  messages().error(tr("Der Deocoder erzeugt kein PCM, Formattag ist kein WAVE_FORMAT_PCM(0x0001)") +
                   " : 0x" + tag);
}

}  // namespace

RDecoderEinstellungen RDecoderEinstellungen::fromsettings() {
  const RSettings& s = settings();
  return {s.extdecoderverwenden, s.extdecoderpipemodus, s.extdecodercmd, s.extdecoderpipeoutparam,
          s.extdecodertempdir};
}

RDecoderEinstellungen RDecoderEinstellungen::fromini(const std::string& ininame) {
  const TIniFile ini(ininame);
  constexpr std::string_view section = "DECODER";
  RDecoderEinstellungen e;
  e.verwenden = ini.readbool(section, "ExtDecoderVerwenden", false);
  e.pipemodus = ini.readbool(section, "ExtDecoderPipeModus", false);
  // hashtoquotes turns the ini's '#' back into double quotes.
  e.cmd = hashtoquotes(ini.readstring(section, "ExtDecoderCMD", ""));
  e.pipeoutparam = hashtoquotes(ini.readstring(section, "ExtDecoderPipeoutParam", ""));
  e.tempdir = hashtoquotes(ini.readstring(section, "ExtDecoderTempDir", ""));
  return e;
}

void RDecoderEinstellungen::configure(TAFPDecoder& decoder, const std::string& imgdir) const {
  // The image folder is set even when the external decoder stays off; the early return leaves the
  // decoder type untouched.
  decoder.setImgDecoderDir(imgdir);
  if (!verwenden || cmd.empty()) return;
  decoder.setDecodertype(pipemodus ? RAfpDecodertype::dtExtPipe : RAfpDecodertype::dtExtFile);
  decoder.setExtDecodercmd(cmd);
  decoder.setExtDecoderPipeOutParam(pipeoutparam);
  // A working folder that does not exist is skipped rather than passed on.
  if (!tempdir.empty() && directoryexists(tempdir)) decoder.setTempDir(tempdir);
}

RDecoderEinstellungen RDecoderEinstellungen::ffmpeg(std::string_view ffmpeg, std::string tempdir) {
  return {true, true, ffmpegdecodercmd(ffmpeg), "pipe:1", std::move(tempdir)};
}

bool programmvorhanden(std::string_view program) {
  const auto executable = [](const std::string& path) {
    return fileexists(path) && ::access(path.c_str(), X_OK) == 0;
  };
  if (program.empty()) return false;
  // Any slash means a path, which is tested directly (relative to the current folder); a bare name
  // is searched on PATH.
  if (program.find('/') != std::string_view::npos) return executable(std::string(program));
  return !programonpath(program).empty();
}

RDecoderBefehl pruefedecoderbefehl(std::string_view cmd, bool pipemodus) {
  const std::vector<std::string> args = splitcommandline(cmd);
  // The checks run in this order and the first failing one is returned, so a command missing both
  // placeholders reports ohneeingabe.
  if (args.empty()) return RDecoderBefehl::leer;
  // The placeholders count in the arguments only, in either letter case.
  const auto has = [&args](char letter) {
    return std::any_of(args.begin() + 1, args.end(), [letter](const std::string& arg) {
      for (std::size_t k = 0; k + 1 < arg.size(); ++k)
        if (arg[k] == '%' && (arg[k + 1] | 0x20) == letter) return true;
      return false;
    });
  };
  if (!has('i')) return RDecoderBefehl::ohneeingabe;
  // Pipe mode needs no "%o"; the pipe parameter takes its place.
  if (!pipemodus && !has('o')) return RDecoderBefehl::ohneausgabe;
  if (!programmvorhanden(args.front())) return RDecoderBefehl::programmfehlt;
  return RDecoderBefehl::ok;
}

std::string programonpath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    // Empty PATH entries are skipped, so the current folder is never searched through them; e.g.
    // "/usr/local/bin::/usr/bin" tries two folders.
    if (folder.empty()) continue;
    const std::string candidate = includetrailingdelim(folder) + std::string(name);
    if (fileexists(candidate) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::string ffmpegprogram() {
  const std::string found = programonpath("ffmpeg");
  // The fallback path is returned whether or not it exists.
  return found.empty() ? "/usr/bin/ffmpeg" : found;
}

std::string ffmpegdecodercmd(std::string_view ffmpeg) {
  // -fs caps the written output at 250,000,000 bytes. decodertestpipe passes the pipe parameter,
  // "pipe:1" in the presets, as the output given to buildcommand.
  return "\"" + std::string(ffmpeg) + "\" -loglevel quiet -i \"%i\" -f wav -fs 250000000 -y \"%o\"";
}

void ffmpegpreset(RSettings& s, std::string_view ffmpeg) {
  const std::string program = "\"" + std::string(ffmpeg) + "\"";
  s.extdecoderverwenden = true;
  s.extdecoderpipemodus = true;
  s.extdecodercmd = ffmpegdecodercmd(ffmpeg);
  s.extdecoderpipeoutparam = "pipe:1";
  // Encoder choices are ';'-separated lists; extdecodertempdir is left as it was.
  s.extencodercmd = program;
  s.extencoderparamfrei = "-loglevel quiet";
  s.extencoderparamin = "-i \"%i\"";
  s.extencoderparamoffset = "-ss";
  s.extencoderauswahloffset = "00:00:00.00";
  s.extencoderparamsamplingrate = "-ar";
  s.extencoderauswahlsamplingrate = "22050;44100;48000";
  s.extencoderparamchannels = "-ac";
  s.extencoderauswahlchannels = "1;2";
  s.extencoderparambitrate = "-b:a";
  s.extencoderauswahlbitrate = "128k;256k;320k";
  s.extencoderparamout = "-y \"%o\"";
  s.extencoderformats = "wav;mp3;ogg;flac;aac;wma";
}

void decodertestfile(const std::string& command, const std::string& tempdirtext,
                     const std::string& input) {
  // Empty text means the system temporary folder with a trailing delimiter; a given folder must
  // exist and is used as typed.
  std::string folder = tempdirtext;
  if (folder.empty()) {
    folder = includetrailingdelim(temppfad());
  } else if (!directoryexists(folder)) {
    messages().warning(formattext(tr("Das Angegebene Verzeichnis %s existiert nicht!"), {folder}));
    return;
  }
  // The output goes into a folder created here exclusively: a fixed name in a shared folder could
  // be a planted link that redirects the decoder's write, and the name inside the new folder does
  // not exist yet, so a decoder that refuses to overwrite works too.
  std::string workfolder = folder + "TestOut_XXXXXX";
  // mkdtemp replaces the XXXXXX in place and creates the folder with owner-only rights; on
  // failure, errno tells why.
  if (::mkdtemp(workfolder.data()) == nullptr) {
    messages().information(tr("Decode Fehler") + std::string(CR) + std::strerror(errno));
    return;
  }
  const std::string output = includetrailingdelim(workfolder) + "TestOut.Wav";
  // The timing covers the decoder run only, not the header check.
  const auto start = std::chrono::steady_clock::now();
  std::string fehlertext;
  if (runprocess(buildcommand(command, input, output), fehlertext, timeoutms)) {
    const double seconds = secondssince(start);
    RHeaderinf hi;
    if (TMediaInfo::ReadFrameHeader(output, false, false, nullptr, hi))
      judgeheader(hi, seconds);
    else
      messages().error(tr("Die Deocoder Ausgabedatei konnte nicht gelesen werden"));
  } else {
    messages().information(tr("Decode Fehler") + std::string(CR) + fehlertext);
  }
  // lstat looks at the name itself without following a link. The file is unlinked only if present,
  // and rmdir fails, with a warning, if the decoder left anything else in the folder.
  struct stat st {};
  const bool written = ::lstat(output.c_str(), &st) == 0;
  if ((written && ::unlink(output.c_str()) != 0) || ::rmdir(workfolder.c_str()) != 0)
    messages().warning(tr("Fehler beim Löschen der temporären Datei"));
}

void decodertestpipe(const std::string& command, const std::string& pipeparam,
                     const std::string& input) {
  const auto start = std::chrono::steady_clock::now();
  std::string out;
  std::string err;
  // Standard output is captured up to TAFPDecoder_ext::maxoutput.
  if (!runprocesscaptured(buildcommand(command, input, pipeparam), out, err, timeoutms,
                          TAFPDecoder_ext::maxoutput)) {
    if (err.empty()) {
      messages().information(tr("Decode Fehler"));
      return;
    }
    // Error output is joined on one line: each line loses a trailing CR and is followed by a
    // space, e.g. "a\r\nb" gives "a b ".
    std::string lines;
    std::size_t from = 0;
    while (from < err.size()) {
      std::size_t end = err.find('\n', from);
      if (end == std::string::npos) end = err.size();
      std::string line = err.substr(from, end - from);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines += line + " ";
      from = end + 1;
    }
    messages().information(tr("Decode Fehler") + std::string(CR) + lines);
    return;
  }
  const double seconds = secondssince(start);
  if (out.empty()) {
    messages().error(tr("Die Deocoder Ausgabedatei konnte nicht gelesen werden") + std::string(CR) +
                     "(size=0)");
    return;
  }
  RHeaderinf hi;
  // The header starts from reset values; an exception from the WAV reader counts as an unreadable
  // header.
  TMediaInfo::reset(hi);
  bool read = false;
  try {
    read = TMediaInfoWAV::ReadFrameHeaderWAV(TMemorySource(out), hi);
  } catch (const std::exception&) {
    read = false;
  }
  if (read)
    judgeheader(hi, seconds);
  else
    messages().error(tr("Die Deocoder Ausgabedatei konnte nicht gelesen werden") + std::string(CR) +
                     " (readheader)");
}

}  // namespace kb
