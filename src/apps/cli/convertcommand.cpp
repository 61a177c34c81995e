#include "convertcommand.h"

#include <unistd.h>

#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clicommon.h"
#include "fingerprint/decoderconfig.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "functions/organise/konvertierung.h"
#include "json.h"
#include "platform/process.h"
#include "processing/cliprogress.h"
#include "processing/executer.h"
#include "processing/programstart.h"
#include "processing/statusmodel.h"
#include "processing/verzeichniswahl.h"
#include "tables/workinglists.h"

namespace kb::cli {

namespace {

bool refuse(const std::string& text, std::FILE* err) {
  std::fprintf(err, "kestrelbox-cli convert: %s\n", text.c_str());
  return false;
}

// The options into `options`, checked before anything is read; false, after the message, for
// wrong usage. The texts of the encoder's parameters are the engine's to check.
bool readoptions(const RArgs& args, RKonvertierOptionen& options, std::FILE* err) {
  if (args.positional.empty()) return refuse("at least one file or folder is needed", err);
  options.format = args.value("--format").value_or("");
  if (const auto folder = args.value("--out")) {
    // The outputs' folder is not made here: a mistyped name would scatter them somewhere new.
    if (folder->empty() || !directoryexists(absolutefolder(*folder)))
      return refuse("--out: not a folder: " + *folder, err);
    options.ausgabeordner = absolutefolder(*folder);
  }
  options.bitrate = args.value("--bitrate");
  options.samplingrate = args.value("--samplerate");
  options.kanaele = args.value("--channels");
  options.startpunkt = args.value("--offset");
  if (const auto threads = args.value("--threads")) {
    const auto number = parseint32(*threads);
    if (!number || *number < 1 || *number > maxthreads)
      return refuse("--threads needs a number from 1 to " + std::to_string(maxthreads), err);
    options.threads = *number;
  }
  for (const auto& path : args.positional) {
    const std::string absolute = absolutefolder(path);
    if (!fileexists(absolute) && !directoryexists(absolute))
      return refuse("no such file or folder: " + path, err);
  }
  return true;
}

// The paths in their order into the file list: a folder's media files with its subfolders, a
// file named as it is (whatever its type). The order decides which of two sources of one output
// is converted.
int readpaths(const std::vector<std::string>& paths, std::FILE* err) {
  int status = exitok;
  for (const auto& path : paths) {
    const std::string absolute = absolutefolder(path);
    if (directoryexists(absolute)) {
      if (scanfolders({absolute}, true, false, err) != exitok) status = exitfailure;
    } else {
      verzeichniswahl::dropitem(absolute, true);
    }
  }
  return status;
}

// An argument as a POSIX shell reads it back: bare when it holds only harmless characters, else
// in single quotes, so that a dry run's line can be pasted and shows where each argument ends.
std::string shellword(std::string_view argument) {
  bool bare = !argument.empty();
  for (const char c : argument) {
    const bool harmless = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') ||
                          std::string_view("_-+=.,:/@%").find(c) != std::string_view::npos;
    if (!harmless) bare = false;
  }
  if (bare) return std::string(argument);
  std::string word = "'";
  for (const char c : argument) {
    if (c == '\'')
      word += "'\\''";
    else
      word += c;
  }
  return word + "'";
}

std::string plannedtext(const RKonvertierPosten& posten) {
  if (!posten.grund.empty())
    return "skip " + posten.quelle + " -> " + posten.ausgabe + " (" + posten.grund + ")";
  std::string text = "convert " + posten.quelle + " -> " + posten.ausgabe + ":";
  for (const auto& argument : posten.argumente) (text += ' ') += shellword(argument);
  return text;
}

std::string plannedjson(const RKonvertierPosten& posten) {
  // A skipped item runs nothing: no arguments.
  const std::vector<std::string> none;
  const auto& argumente = posten.grund.empty() ? posten.argumente : none;
  TJson json;
  json.begin()
      .member("op", posten.grund.empty() ? "convert" : "skip")
      .pathmember("from", posten.quelle)
      .pathmember("to", posten.ausgabe)
      .beginarray("argv");
  bool utf8 = true;
  for (const auto& argument : argumente) {
    json.element(argument);
    utf8 = utf8 && TJson::isutf8(argument);
  }
  json.endarray();
  // A file name that is not UTF-8 cannot be shown faithfully in a JSON string: every argument's
  // bytes follow in base64, in the same order.
  if (!utf8) {
    json.beginarray("argv_b64");
    for (const auto& argument : argumente) json.element(TJson::base64(argument));
    json.endarray();
  }
  return json.member("reason", posten.grund).end().text();
}

// The progress line, which also knows whether the run's end was shown: after an abort the engine
// leaves the frame open with the counts in its log.
class TConvertView : public TCliProgressView {
 public:
  using TCliProgressView::TCliProgressView;
  void finish(bool close) override {
    TCliProgressView::finish(close);
    finished_ = true;
  }
  bool finished() const { return finished_; }

 private:
  bool finished_ = false;
};

// The run on the engine to its end, with the progress on stderr; false when it did not start or
// was aborted.
bool runconversion(const RSettings& s, const RKonvertierOptionen& options, std::FILE* err) {
  TConvertView view(err, ::isatty(::fileno(err)) != 0);
  statusframe().setview(&view);
  bool done = false;
  bool finished = false;
  bool started = false;
  {
    TInterruptScope interrupt;
    RKonvertierHooks hooks;
    hooks.ende = [&](bool ok) {
      done = true;
      finished = ok;
    };
    started = konvertierung().start(s, options, hooks, false);
    auto* loop = dynamic_cast<TLoopDispatcher*>(&uidispatcher());
    bool aborting = false;
    bool killing = false;
    if (started && loop != nullptr)
      loop->rununtil([&] {
        if (TInterruptScope::requested() && !aborting) {
          aborting = true;
          statusframe().closequery();
          std::fputs(
              "\nkestrelbox-cli convert: stopping after the files being converted (Ctrl-C again "
              "stops them now)\n",
              err);
          std::fflush(err);
        }
        if (TInterruptScope::signals() > 1 && !killing) {
          killing = true;
          // A third signal ends the program at once.
          std::signal(SIGINT, SIG_DFL);
          std::signal(SIGTERM, SIG_DFL);
          killrunningchildren();
          std::fputs("\nkestrelbox-cli convert: stopping the encoders at work\n", err);
          std::fflush(err);
        }
        return done;
      });
  }
  if (started && !view.finished()) statusframe().closeframe();
  statusframe().setview(nullptr);
  return started && finished;
}

int convert(const RArgs& args, std::FILE* out, std::FILE* err) {
  RKonvertierOptionen options;
  if (!readoptions(args, options, err)) return exitusage;
  const bool preset = args.has("--preset-ffmpeg");
  if (preset && programonpath("ffmpeg").empty()) {
    refuse("--preset-ffmpeg: no ffmpeg on PATH", err);
    return exitfailure;
  }
  if (!programstart()) return exitfailure;
  // The preset is this run's; the settings file stays as it is.
  RSettings runsettings = settings();
  if (preset) ffmpegpreset(runsettings, ffmpegprogram());

  int status = readpaths(args.positional, err);
  if (const auto refused = pruefekonvertierung(ar_Dateien(), runsettings, options)) {
    if (refused->warnung)
      messages().warning(refused->text);
    else
      messages().information(refused->text);
    return exitusage;
  }
  const bool json = args.has("--json");
  if (args.has("--dry-run")) {
    const auto plan =
        konvertierplan(ar_Dateien(), konvertiervorlage(runsettings, options), options);
    for (const auto& posten : plan)
      std::fprintf(out, "%s\n", (json ? plannedjson(posten) : plannedtext(posten)).c_str());
    return status;
  }
  const bool finished = runconversion(runsettings, options, err);
  const RKonvertierStand stand = konvertierung().stand();
  if (json) {
    TJson line;
    line.begin()
        .member("converted", stand.umgewandelt)
        .member("skipped", stand.uebersprungen)
        .member("failed", stand.fehlgeschlagen)
        .end();
    std::fprintf(out, "%s\n", line.text().c_str());
  } else {
    std::fprintf(out, "converted %d, skipped %d, failed %d\n", stand.umgewandelt,
                 stand.uebersprungen, stand.fehlgeschlagen);
  }
  if (!finished || stand.fehlgeschlagen > 0) status = exitfailure;
  return status;
}

constexpr ROption convertoptions[] = {
    {"--format", "EXT",
     "the output format: the extension the outputs get, without dot (blanks around it are "
     "ignored, a \"/\" is refused); the encoder picks the format from it",
     RShown::required},
    {"--out", "DIR",
     "write the outputs into this existing folder, each under its source's name with the new "
     "extension (default: beside each source)"},
    {"--bitrate", "V", "pass the bitrate parameter of the encoder settings with this value (256k)"},
    {"--samplerate", "V",
     "pass the sampling rate parameter of the encoder settings with this value (44100)"},
    {"--channels", "V",
     "pass the channel count parameter of the encoder settings with this value (2)"},
    {"--offset", "T",
     "pass the start point parameter of the encoder settings with this value (00:00:30.00)"},
    {"--preset-ffmpeg", "",
     "encode with ffmpeg from PATH and the FFmpeg preset of the encoder settings, for this run "
     "only: the settings file stays as it is"},
    {"--threads", "N", "the number of conversions at the same time (default: one per processor)"},
    {"--dry-run", "",
     "run no encoder: print each planned output with the encoder's arguments (each as a shell "
     "reads it back), or why its source is skipped"},
    {"--json", "",
     "with --dry-run one {\"op\",\"from\",\"to\",\"argv\",\"reason\"} object per line (op "
     "\"convert\" or \"skip\"; a name that is not UTF-8 adds its bytes in base64 as \"from_b64\", "
     "\"to_b64\" or \"argv_b64\"); a run prints its counts as {\"converted\",\"skipped\","
     "\"failed\"}"},
};

}  // namespace

constinit const RCommand convertcommand{
    .name = "convert",
    .options = convertoptions,
    .operands = "PATH...",
    .description =
        "convert the media files of the folders, and the files named, into another\n"
        "format through the external encoder of the settings file: its command,\n"
        "free and input parameters, the parameters --bitrate, --samplerate,\n"
        "--channels and --offset fill in, and its output parameter (%i stands for\n"
        "the source, %o for the output); no shell is involved; each output goes\n"
        "beside its source unless --out names a folder; the encoder writes into a\n"
        "temporary folder there and only a complete result takes the output's\n"
        "name, replacing a file of that name (a failed conversion leaves it as it\n"
        "was); the source is never changed or replaced: a file that would be its\n"
        "own output is skipped, and so is a later source of an output already\n"
        "planned; failures go to stderr, the counts to stdout; exit status 1 when\n"
        "a conversion failed or the run was stopped",
    .run = convert,
};

}  // namespace kb::cli
