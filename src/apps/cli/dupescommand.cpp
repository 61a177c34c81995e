/*
 * Runs the three duplicate searches of the `dupes` command group from the command line. Each
 * command checks its options first, then hands runsearch a starter lambda that calls its search's
 * start with the options it built. runsearch scans the folders, drives the UI dispatcher until the
 * search's finish hook sets a flag, and only then reads the saved result file back and prints it
 * through printgroups. The content search also checks its decoder options before any work, picks
 * the run's decoder inside the starter, and lists the files without a fingerprint once the search
 * has ended. The option tables and RCommand constants at the end bind each command name to its run
 * function and help text.
 */
#include "dupescommand.h"

#include <unistd.h>

#include <functional>
#include <memory>

#include "clicommon.h"
#include "fingerprint/decoderconfig.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "functions/duplicates/contentsearch.h"
#include "functions/duplicates/exactcopies.h"
#include "functions/duplicates/resultfile.h"
#include "functions/duplicates/searchsupport.h"
#include "functions/duplicates/similarsearch.h"
#include "json.h"
#include "processing/cliprogress.h"
#include "processing/programstart.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"

namespace kb::cli {

namespace {

// The saved result's groups, as JSON or as one line per group and per file, read from the list
// as loaded: a copy of a million rows as groups would double the peak memory of a large run.
void printgroups(const TdynGrid& list, bool json, std::FILE* out) {
  // Group boundaries are found only by comparing a row's group number with its neighbours in this
  // order, so the code relies on the rows of one group being adjacent here.
  const std::vector<std::int32_t> rows = ergebnisreihenfolge(list);
  if (json) {
    TJson writer;
    writer.beginarray();
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const std::int64_t nummer = ergebnisnummer(list, rows[k]);
      // A row whose number differs from the previous row's opens a new group object. Example:
      // numbers 1,1,2 open groups at k=0 and k=2.
      if (k == 0 || nummer != ergebnisnummer(list, rows[k - 1]))
        writer.begin().member("group", nummer).beginarray("files");
      writer.begin()
          .pathmember("path", list.getcellRaw(doppelt::pfad, rows[k]))
          .member("detail", list.getcellRaw(doppelt::detail, rows[k]))
          .end();
      // The group is closed when the next row has another number or there is no next row. With
      // 1,1,2 this happens at k=1 and k=2, so a one-file group opens and closes in the same step.
      if (k + 1 == rows.size() || nummer != ergebnisnummer(list, rows[k + 1]))
        writer.endarray().end();
    }
    // With no rows, nothing is opened or closed in between, and the output is an empty JSON array.
    writer.endarray();
    std::fprintf(out, "%s\n", writer.text().c_str());
    return;
  }
  // The text form prints a header line at each group change, then one indented path per file.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::int64_t nummer = ergebnisnummer(list, rows[k]);
    if (k == 0 || nummer != ergebnisnummer(list, rows[k - 1]))
      std::fprintf(out, "%s %lld\n", tr("Gruppe").c_str(), static_cast<long long>(nummer));
    std::fprintf(out, "  %s\n", list.getcell(doppelt::pfad, rows[k]).c_str());
  }
}

// A number option within its range; false (after the message) when it is not.
bool numberoption(const RArgs& args, const char* command, std::string_view option, std::int32_t low,
                  std::int32_t high, std::int32_t& value, std::FILE* err) {
  const auto text = args.value(option);
  // An absent option leaves `value` at the default that the options struct already holds.
  if (!text) return true;
  const auto number = parseint32(*text);
  // Text that does not parse fails, and so does a number outside [low, high]. Example: `--percent
  // 0` with low 1 fails here.
  if (!number || *number < low || *number > high) {
    std::fprintf(err, "kestrelbox-cli dupes %s: %s needs a number from %d to %d\n", command,
                 std::string(option).c_str(), low, high);
    return false;
  }
  value = *number;
  return true;
}

// Scans the folders, runs the search to its end with the progress on stderr and prints the
// saved result. `start` receives the hooks and says whether the search started; `report` runs
// after a search that started, before the result is printed.
int runsearch(const RArgs& args, const std::function<bool(RSuchHooks)>& start, std::FILE* out,
              std::FILE* err, const std::function<void()>& report = {}) {
  // Nothing is scanned when the program start fails.
  if (!programstart()) return exitfailure;
  // The scan's status is kept as the result unless a later step turns it into a failure.
  int status = scanfolders(args.positional, true, args.has("--all-types"), err);
  // The second argument tells the view whether stderr is a terminal.
  TCliProgressView view(err, ::isatty(::fileno(err)) != 0);
  // statusframe holds a pointer to this local view, so it is detached again before the function
  // returns.
  statusframe().setview(&view);
  bool done = false;
  bool finished = false;
  // Only the finish hook is supplied. It records that the search ended and whether it ended well,
  // and the loop below stops on `done`.
  const bool started = start({nullptr, nullptr, [&](bool ok) {
                                done = true;
                                finished = ok;
                              }});
  if (started) {
    // The loop is driven here only when the UI dispatcher is a TLoopDispatcher. It runs until the
    // finish hook has set `done`.
    auto* loop = dynamic_cast<TLoopDispatcher*>(&uidispatcher());
    if (loop != nullptr) loop->rununtil([&] { return done; });
  }
  statusframe().setview(nullptr);
  // The report runs after the progress view has been detached, and only for a search that started.
  if (started && report) report();
  // A search that did not start, or that ended without success, makes the exit status a failure
  // even when the scan went well.
  if (!started || !finished) status = exitfailure;
  // A result that could not be saved (full disk) is no result: what is printed comes from the
  // saved file, and the evaluation reads it too. A search that did not start or save leaves an
  // earlier result in that file, which is not this run's and is not printed.
  if (started && !doppeltgespeichert()) status = exitfailure;
  // Printing is skipped without a saved result, so an older result file from another run never
  // reaches the output.
  if (started && doppeltgespeichert()) {
    // The file list is done with: its memory goes to the result read back.
    ar_Dateien_clear();
    TdynGrid list("dp_work");
    // A load that fails prints as no groups. The exit status is not changed by this.
    if (ergebnisladen(list) != RLadestatus::ok) list.clearall();  // no groups, as an empty list
    printgroups(list, args.has("--json"), out);
  }
  return status;
}

// Reports and refuses a command without any folder operand.
bool needfolders(const RArgs& args, const char* command, std::FILE* err) {
  if (!args.positional.empty()) return true;
  std::fprintf(err, "kestrelbox-cli dupes %s: at least one folder is needed\n", command);
  return false;
}

// Maps --mode onto the copy options: `size` turns off the content check, `notags` turns off the
// full comparison, and `full` keeps both defaults.
int exact(const RArgs& args, std::FILE* out, std::FILE* err) {
  RKopienOptionen options;
  const std::string mode = args.value("--mode").value_or("full");
  if (mode == "size") {
    options.inhaltpruefen = false;
  } else if (mode == "notags") {
    options.vollstaendig = false;
  } else if (mode != "full") {
    std::fprintf(err, "kestrelbox-cli dupes exact: unknown mode '%s'\n", mode.c_str());
    return exitusage;
  }
  // The checks short-circuit, so only the first failing one prints its message.
  if (!numberoption(args, "exact", "--threads", 1, maxthreads, options.threads, err) ||
      !needfolders(args, "exact", err))
    return exitusage;
  // The starter captures `options` by reference. This works because runsearch calls it before this
  // function returns.
  return runsearch(
      args, [&](RSuchHooks hooks) { return exactcopysearch().start(options, hooks, false); }, out,
      err);
}

// The similarity search: the tags are used unless --no-tags is given, and the percent, minimum
// size and threads options are range-checked.
int similar(const RArgs& args, std::FILE* out, std::FILE* err) {
  RAehnlichOptionen options;
  options.tagsverwenden = !args.has("--no-tags");
  if (!numberoption(args, "similar", "--percent", 1, 100, options.prozent, err) ||
      !numberoption(args, "similar", "--min-kb", 1, 2048, options.mingroessekb, err) ||
      !numberoption(args, "similar", "--threads", 1, maxthreads, options.threads, err) ||
      !needfolders(args, "similar", err))
    return exitusage;
  const std::vector<std::string> words = args.all("--ignore");
  // The ignore list has a fixed number of slots, and more words than slots is a usage error.
  if (words.size() > options.woerter.size()) {
    std::fprintf(err, "kestrelbox-cli dupes similar: at most %zu words to ignore\n",
                 options.woerter.size());
    return exitusage;
  }
  if (!words.empty()) {
    // The default list is replaced by an empty one before copying, so given words never mix with
    // default ones. Example: two words fill the first two slots and leave the rest empty.
    options.woerter = RIgnoreWords{};
    std::copy(words.begin(), words.end(), options.woerter.begin());
  }
  return runsearch(
      args, [&](RSuchHooks hooks) { return similarsearch().start(options, hooks, false); }, out,
      err);
}

// Checks the decoder options before anything runs; false (after the message) with the exit
// status in `status` when they do not give a usable decoder.
bool decoderoptionsok(const RArgs& args, int& status, std::FILE* err) {
  // The status is preset to a usage error, because every refusal except the missing ffmpeg is a
  // wrong combination of options.
  const auto command = args.value("--decoder-cmd");
  status = exitusage;
  if (args.has("--pipe") && !command) {
    std::fputs("kestrelbox-cli dupes content: --pipe goes with --decoder-cmd\n", err);
    return false;
  }
  if (command && args.has("--preset-ffmpeg")) {
    std::fputs("kestrelbox-cli dupes content: --decoder-cmd or --preset-ffmpeg, not both\n", err);
    return false;
  }
  if (args.has("--preset-ffmpeg") && programonpath("ffmpeg").empty()) {
    std::fputs("kestrelbox-cli dupes content: --preset-ffmpeg: no ffmpeg on PATH\n", err);
    // No ffmpeg on PATH is a failure of the environment rather than of the options, so it gets
    // exitfailure.
    status = exitfailure;
    return false;
  }
  // Without --decoder-cmd the settings decoder or the preset is used, and nothing more is checked
  // here.
  if (!command) return true;
  const char* problem = nullptr;
  // Each outcome of the command check other than ok becomes a message. The switch covers every
  // case that the code handles.
  switch (pruefedecoderbefehl(*command, args.has("--pipe"))) {
    case RDecoderBefehl::ok:
      return true;
    case RDecoderBefehl::leer:
      problem = "the command is empty";
      break;
    case RDecoderBefehl::ohneeingabe:
      problem = "the command has no %i for the input file";
      break;
    case RDecoderBefehl::ohneausgabe:
      problem = "the command has no %o for the output file (without --pipe it writes a file)";
      break;
    case RDecoderBefehl::programmfehlt:
      problem = "its program cannot be found";
      break;
  }
  std::fprintf(err, "kestrelbox-cli dupes content: --decoder-cmd: %s\n", problem);
  return false;
}

// The decoder of the run: the settings file's (read by the program start) unless an option names
// another one.
RDecoderEinstellungen rundecoder(const RArgs& args) {
  // The settings decoder is read first so that its tempdir can go to the preset, and so that its
  // other fields stay for --decoder-cmd.
  RDecoderEinstellungen decoder = RDecoderEinstellungen::fromsettings();
  // The preset replaces every setting except tempdir.
  if (args.has("--preset-ffmpeg"))
    return RDecoderEinstellungen::ffmpeg(programonpath("ffmpeg"), decoder.tempdir);
  if (const auto command = args.value("--decoder-cmd")) {
    decoder.verwenden = true;
    decoder.cmd = *command;
    decoder.pipemodus = args.has("--pipe");
    // An empty pipe output parameter from the settings gets "pipe:1".
    if (decoder.pipeoutparam.empty()) decoder.pipeoutparam = "pipe:1";
  }
  return decoder;
}

// Every file that got no fingerprint with the reason (JSON lines with --json, the result on
// stdout keeps its documented form), then their count.
void reportunanalysed(bool json, bool external, std::FILE* err) {
  // Read after the run, from the content search that has just ended.
  const std::vector<RNichtAnalysiert> list = contentsearch().nichtanalysiert();
  bool codecs = false;
  bool tooshort = false;
  for (const auto& entry : list) {
    if (json) {
      TJson line;
      line.begin().member("path", entry.datei).member("error", entry.grund).end();
      std::fprintf(err, "%s\n", line.text().c_str());
    } else {
      std::fprintf(err, "kestrelbox-cli dupes content: not fingerprinted: %s: %s\n",
                   entry.datei.c_str(), entry.grund.c_str());
    }
    // Two exact reason texts switch on the hints below. The codec hint is shown only when no
    // external decoder was used.
    codecs = codecs || entry.grund == "acm decode init error";
    tooshort = tooshort || entry.grund == "decode result fehler (length)";
  }
  // The count is given against the number of files that the content search took in.
  std::fprintf(err, "kestrelbox-cli dupes content: %zu of %d files could not be fingerprinted\n",
               list.size(), contentsearch().dateienanzahl());
  if (codecs && !external)
    std::fputs(
        "kestrelbox-cli dupes content: the built-in decoders read WAV and MP3 only; "
        "--preset-ffmpeg or --decoder-cmd decodes other formats\n",
        err);
  if (tooshort)
    std::fputs(
        "kestrelbox-cli dupes content: \"decode result fehler (length)\": too little audio for a "
        "fingerprint (less than about 19 seconds, or nothing the decoder could read)\n",
        err);
}

// The content search runs in this order: option ranges and folders, then decoder options, then the
// run with its report of the files without a fingerprint.
int content(const RArgs& args, std::FILE* out, std::FILE* err) {
  RInhaltOptionen options;
  options.gespeicherteverwenden = !args.has("--no-store");
  // The search's own logging is switched off because reportunanalysed prints the same entries to
  // stderr.
  options.nichtanalysiertprotokollieren = false;  // reported below
  if (!numberoption(args, "content", "--audio-percent", 1, 100, options.prozentaudio, err) ||
      !numberoption(args, "content", "--image-percent", 1, 100, options.prozentimage, err) ||
      !numberoption(args, "content", "--threads", 1, maxthreads, options.threads, err) ||
      !needfolders(args, "content", err))
    return exitusage;
  int status = exitok;
  // On refusal, decoderoptionsok has set `status` to exitusage or exitfailure.
  if (!decoderoptionsok(args, status, err)) return status;
  bool external = false;
  return runsearch(
      args,
      [&](RSuchHooks hooks) {
        // The decoder is chosen inside the starter, after the program start that reads the
        // settings file. `external` is set here before the report lambda reads it.
        const RDecoderEinstellungen decoder = rundecoder(args);
        external = decoder.verwenden;
        return contentsearch().start(options, decoder, hooks, false);
      },
      out, err, [&] { reportunanalysed(args.has("--json"), external, err); });
}

// The options every search takes.
constexpr ROption threadsoption{"--threads", "N",
                                "the number of threads that compare (default: one per processor)"};
// Shared by the similar search. The content search has its own --json text that mentions its
// stderr lines.
constexpr ROption jsonoption{"--json", "",
                             "print the groups as one JSON array of {\"group\",\"files\"}"};
constexpr ROption alltypesoption{"--all-types", "", "take in all files, not only media files"};

// The exact search lists its own --threads text because its default is two threads per processor,
// not one.
constexpr ROption exactoptions[] = {
    {"--mode", "size|full|notags",
     "what makes two files copies: the same size only (size), the same content (full, the "
     "default) or the same content apart from the tags (notags)"},
    {"--threads", "N", "the number of threads that read and compare (default: two per processor)"},
    jsonoption,
    alltypesoption,
};

// The options of the similarity search, with --ignore allowed more than once.
constexpr ROption similaroptions[] = {
    {"--percent", "N", "how similar the texts must be, 1 to 100 (default 90)"},
    {"--no-tags", "", "compare the file names, also of files with artist and title in their tags"},
    {"--min-kb", "N",
     "files of at most N KiB each form a group of their own, 1 to 2048 (default 3)"},
    {"--ignore", "WORD",
     "a word left out of the texts compared; the words given replace the default list",
     RShown::repeated},
    threadsoption,
    jsonoption,
    alltypesoption,
};

// --decoder-cmd and --preset-ffmpeg are marked as alternatives, and --pipe is only valid with
// --decoder-cmd, in line with decoderoptionsok.
constexpr ROption contentoptions[] = {
    {"--audio-percent", "N", "how alike recordings must sound, 1 to 100 (default 85)"},
    {"--image-percent", "N", "how alike pictures must look, 1 to 100 (default 95)"},
    {"--no-store", "", "neither use nor keep the stored fingerprints"},
    {.name = "--decoder-cmd",
     .value = "CMD",
     .help = "decode with this command: %i stands for the file, %o for the output it writes",
     .orelse = true},
    {.name = "--pipe",
     .help = "the command writes its output to standard output (no %o needed)",
     .within = "--decoder-cmd"},
    {"--preset-ffmpeg", "", "decode with ffmpeg from PATH"},
    threadsoption,
    {"--json", "",
     "print the groups as one JSON array of {\"group\",\"files\"}, and each file without a "
     "fingerprint as one {\"path\",\"error\"} object per line on stderr"},
    alltypesoption,
};

}  // namespace

// The group that dispatches `dupes exact`, `dupes similar` and `dupes content`.
constinit const RCommandGroup dupesgroup{"dupes", "which search? (%s)", "unknown search"};

// Each command binds its name, option table, operands and help text to its run function.
constinit const RCommand dupesexactcommand{
    .name = "dupes exact",
    .options = exactoptions,
    .operands = "DIR...",
    .description =
        "copies of the same files among the media files of the folders;\n"
        "the result is saved in the data folder as the program does",
    .run = exact,
};

constinit const RCommand dupessimilarcommand{
    .name = "dupes similar",
    .options = similaroptions,
    .operands = "DIR...",
    .description =
        "media files with similar artist and title (or file names); files of at\n"
        "most N KiB each form a group; --ignore words replace the default list",
    .run = similar,
};

constinit const RCommand dupescontentcommand{
    .name = "dupes content",
    .options = contentoptions,
    .operands = "DIR...",
    .description =
        "recordings and pictures that sound or look the same; the decoder\n"
        "settings of the settings file unless --decoder-cmd (CMD with %i for\n"
        "the file and %o for the output) or --preset-ffmpeg (ffmpeg from PATH)\n"
        "is given; each file that could not be fingerprinted is listed on\n"
        "stderr (with --json as one {\"path\",\"error\"} object per line),\n"
        "followed by their count",
    .run = content,
};

}  // namespace kb::cli
