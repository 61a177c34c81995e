/*
 * Implements the four sync stages as command handlers. Each handler checks its arguments, refusing
 * with exitusage where it can before programstart, and then reads or writes files in the data
 * folder. inventory and missing give runtoend a start function, and runtoend waits on the
 * dispatcher loop until the engine's ende hook reports the saved file. levels and copy share
 * loadlist, which loads a missing list, applies the --map mappings and flags an empty list. Names
 * typed on the command line go through listfile and folder levels through levelof, so a bare name
 * or a trailing slash resolves the same way as a full form.
 */
#include "synccommand.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clicommon.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "functions/organise/bestand.h"
#include "functions/organise/fehlbestandkopie.h"
#include "json.h"
#include "operationlines.h"
#include "processing/cliprogress.h"
#include "processing/executer.h"
#include "processing/operations.h"
#include "processing/programstart.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"

namespace kb::cli {

namespace {

// Extensions that listfile strips from a bare name before passing it to the data-folder path
// function; the comparison ignores ASCII case.
constexpr std::string_view bestandendung = ".Bestand";
constexpr std::string_view fehlbestandendung = ".Fehlbestand";
// The name of the empty inventory, as the page's "Leer" writes it.
constexpr std::string_view leerername = "neu";
// The column count the missing-list grid is given before loading, used by both printmissing and
// loadlist.
constexpr std::int32_t listenspalten = 4;

// Writes "kestrelbox-cli sync SUB: TEXT" to err and returns false, so bool helpers can `return
// refuse(...)` and the int handlers can write `refuse(...), exitusage` with the comma operator.
bool refuse(std::string_view sub, const std::string& text, std::FILE* err) {
  std::fprintf(err, "kestrelbox-cli sync %.*s: %s\n", static_cast<int>(sub.size()), sub.data(),
               text.c_str());
  return false;
}

// A number option within its range; false (after the message) when it is not.
bool numberoption(const RArgs& args, std::string_view sub, std::string_view option,
                  std::int32_t low, std::int32_t high, std::int32_t& value, std::FILE* err) {
  const auto text = args.value(option);
  // An absent option leaves value at the caller's default, so kb stays 3 when --min-kb is not
  // given.
  if (!text) return true;
  const auto number = parseint32(*text);
  // A non-number and an out-of-range number get the same message: --min-kb 4096 prints "--min-kb
  // needs a number from 1 to 2048" and leaves value unchanged.
  if (!number || *number < low || *number > high)
    return refuse(sub,
                  std::string(option) + " needs a number from " + std::to_string(low) + " to " +
                      std::to_string(high),
                  err);
  value = *number;
  return true;
}

// The suffix test ignores ASCII case, so "Rock.BESTAND" also loses its extension in listfile; a
// suffix longer than the text never matches.
bool endswith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && sameascii_ci(text.substr(text.size() - end.size()), end);
}

// An inventory or missing list as named on the command line: with a "/" the file at that path,
// else the name of one in the data folder (its extension may be given or not).
std::string listfile(const std::string& given, std::string_view endung,
                     std::string (*imdatenordner)(std::string_view)) {
  // "./lists/A.Bestand" contains a slash and is taken as a path, with the extension kept as typed;
  // "A.Bestand" and "A" both become imdatenordner("A").
  if (given.find('/') != std::string::npos) return absolutefolder(given);
  std::string_view name = given;
  if (endswith(name, endung)) name.remove_suffix(endung.size());
  return imdatenordner(name);
}

// A folder level as typed: without the trailing "/" that the list's folders never have.
std::string levelof(std::string text) {
  while (!text.empty() && text.back() == '/') text.pop_back();
  // "Musik/Rock//" becomes "Musik/Rock", and "/" becomes the empty text, which levels and
  // copyoptions both treat as the top level.
  return text;
}

// Whether the file at `datei` is the empty inventory (its identifier line and lines of empty
// cells only), which can be written again without losing anything. Read here rather than
// loaded: a file that is no inventory is simply not empty, with no warning about it.
bool istleererbestand(const std::string& datei) {
  // Reads at most 4096 bytes. A file that cannot be opened, or that fills the whole buffer without
  // reaching its end, leaves eof unset and so counts as not empty.
  std::ifstream file(datei, std::ios::binary);
  std::string text(4096, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (!file.eof()) return false;
  // The expected start is fixed prefix bytes, then bestandkennung, then CRLF; rfind with position
  // 0 tests only for a prefix.
  const std::string start = "\xEF\xBB\xBF" + std::string(bestandkennung) + "\r\n";
  if (text.rfind(start, 0) != 0) return false;
  std::string_view rest = std::string_view(text).substr(start.size());
  // After the start line only separators, CR, LF and spaces may follow, and any other byte means
  // some cell holds a value. A file that is just the start line is also empty.
  while (!rest.empty()) {
    if (rest.starts_with(TdynGrid::separator))
      rest.remove_prefix(TdynGrid::separator.size());
    else if (rest.front() == '\r' || rest.front() == '\n' || rest.front() == ' ')
      rest.remove_prefix(1);
    else
      return false;
  }
  return true;
}

// Runs an inventory or missing-list run on the engine to its end with the progress on stderr;
// the first Ctrl-C aborts it (an aborted run saves nothing). False when it did not start;
// `gespeichert` is the file written, empty when none was.
bool runtoend(std::string_view sub, const std::function<bool(const RBestandHooks&)>& start,
              std::string& gespeichert, std::FILE* err) {
  // The progress view lives in this stack frame, so it is detached from statusframe at the end,
  // before it is destroyed.
  TCliProgressView view(err, ::isatty(::fileno(err)) != 0);
  statusframe().setview(&view);
  bool done = false;
  bool started = false;
  {
    // The interrupt scope and the hooks live only inside this block, so the scope ends before the
    // view is detached.
    TInterruptScope interrupt(true);
    RBestandHooks hooks;
    // ende is the only thing that sets done, so the wait below ends only when the engine calls it;
    // gespeichert stays empty until then.
    hooks.ende = [&](const std::string& datei) {
      gespeichert = datei;
      done = true;
    };
    started = start(hooks);
    // Waits only when start succeeded and the dispatcher is a TLoopDispatcher; otherwise it
    // returns at once with whatever ende has set by then.
    auto* loop = dynamic_cast<TLoopDispatcher*>(&uidispatcher());
    bool aborting = false;
    if (started && loop != nullptr)
      loop->rununtil([&] {
        // aborting makes the first Ctrl-C ask the frame to close and print the notice exactly
        // once; later passes only wait for done.
        if (TInterruptScope::requested() && !aborting) {
          aborting = true;
          statusframe().closequery();
          refuse(sub, "stopping; nothing is saved (Ctrl-C again ends at once)", err);
          std::fflush(err);
        }
        return done;
      });
  }
  statusframe().setview(nullptr);
  return started;
}

// ---- sync inventory ----------------------------------------------------------------------

int inventory(const RArgs& args, std::FILE* out, std::FILE* err) {
  constexpr std::string_view sub = "inventory";
  RBestandOptionen options;
  options.tags = !args.has("--no-tags");
  std::int32_t kb = 3;
  if (!numberoption(args, sub, "--min-kb", 1, 2048, kb, err) ||
      !numberoption(args, sub, "--threads", 1, maxthreads, options.threads, err))
    return exitusage;
  // The value is in KiB: the default 3 gives mingroesse 3072 bytes, and --min-kb 2048 gives
  // 2097152.
  options.mingroesse = std::int64_t{kb} * 1024;
  const auto given = args.value("--name");
  if (!given) return refuse(sub, "--name is needed", err), exitusage;
  if (args.positional.empty()) return refuse(sub, "at least one folder is needed", err), exitusage;
  std::vector<std::string> folders;
  // Each folder is made absolute and must exist; the first that does not ends the command before
  // programstart.
  for (const auto& folder : args.positional) {
    folders.push_back(absolutefolder(folder));
    if (!directoryexists(folders.back()))
      return refuse(sub, "not a folder: " + folder, err), exitusage;
  }
  if (!programstart()) return exitfailure;
  // The name is made file-safe with the replacement character of the settings, which are read only
  // after programstart. A name that ends up empty is refused with the page's warning.
  const std::string name = bestandsname(*given, settings().replacefilechar);
  if (name.empty()) {
    messages().warning(tr("Es muss ein Name angegeben werden"));
    return exitusage;
  }
  const bool replace = args.has("--yes");
  // Asked before the folders are read: reading a large collection only to be refused at the end
  // would waste the time.
  if (fileexists(bestandspfad(name)) && !replace)
    return refuse(sub, "the inventory " + bestandspfad(name) + " exists; --yes replaces it", err),
           exitusage;

  // A successful run returns scanfolders' status, not exitok, so a folder read only in part still
  // gives a nonzero exit after the inventory is written.
  int status = scanfolders(folders, true, false, err);
  std::string gespeichert;
  const bool started = runtoend(
      sub,
      [&](const RBestandHooks& hooks) {
        return bestandlauf().bestanderstellen(name, options, replace, hooks);
      },
      gespeichert, err);
  // The working file list is cleared whether or not the run started.
  ar_Dateien_clear();
  // A run that did not start, or was aborted before anything was saved, prints nothing and exits
  // with exitfailure.
  if (!started || gespeichert.empty()) return exitfailure;
  std::fprintf(out, "%s\n", gespeichert.c_str());
  return status;
}

// ---- sync missing ------------------------------------------------------------------------

// The rows of the missing list written, one {"path","text","size"} object per line; a list with
// no entries (one row of empty cells) prints nothing.
bool printmissing(const std::string& datei, std::FILE* out) {
  TdynGrid list("ar_Dateien_copy");
  list.setcolcount(listenspalten);
  if (!list.loadfromfile(datei, fehlbestandkennung)) return false;
  for (std::int32_t r = 0; r < list.rowcount(); ++r) {
    const std::string_view path = list.getcellRaw(bestand::pfad, r);
    // Rows with an empty path are skipped, which is how the one row of empty cells in an empty
    // list prints nothing.
    if (path.empty()) continue;
    TJson line;
    // A size cell that does not parse as a number is printed as 0.
    line.begin()
        .pathmember("path", path)
        .member("text", list.getcellRaw(bestand::text, r))
        .member("size", parseint64(list.getcellRaw(bestand::groesse, r)).value_or(0))
        .end();
    std::fprintf(out, "%s\n", line.text().c_str());
  }
  return true;
}

// Paths equal as text, or the same file on disk. The error_code overload makes a missing path
// compare as not equivalent instead of throwing, which matters when INV2 is an empty inventory not
// yet written.
bool samefile(const std::string& a, const std::string& b) {
  std::error_code error;
  return a == b || std::filesystem::equivalent(a, b, error);
}

int missing(const RArgs& args, std::FILE* out, std::FILE* err) {
  constexpr std::string_view sub = "missing";
  RBestandOptionen options;
  options.tags = !args.has("--no-tags");
  options.komplex = !args.has("--simple");
  std::int32_t kb = 3;
  if (!numberoption(args, sub, "--percent", 75, 100, options.prozent, err) ||
      !numberoption(args, sub, "--min-kb", 1, 2048, kb, err))
    return exitusage;
  options.mingroesse = std::int64_t{kb} * 1024;
  const bool empty = args.has("--empty");
  // --empty takes the place of INV2, so it needs exactly one operand; without it exactly two are
  // needed.
  if (args.positional.size() != (empty ? 1u : 2u))
    return refuse(sub,
                  empty ? "--empty takes the place of INV2: give INV1 only"
                        : "INV1 and INV2 (or INV1 and --empty) are needed",
                  err),
           exitusage;
  const auto direction = args.value("--direction");
  if (!direction || (*direction != "1" && *direction != "2"))
    return refuse(sub, "--direction 1 or --direction 2 is needed", err), exitusage;
  const int richtung = *direction == "1" ? 1 : 2;
  if (!programstart()) return exitfailure;

  const bool replace = args.has("--yes");
  // Both inventories resolve through listfile. With --empty, INV2 is the inventory "neu" in the
  // data folder, whether or not that file exists yet.
  const std::string bestand1 = listfile(args.positional[0], bestandendung, bestandspfad);
  const std::string bestand2 =
      empty ? bestandspfad(leerername) : listfile(args.positional[1], bestandendung, bestandspfad);
  if (!fileexists(bestand1)) return refuse(sub, "no such inventory: " + bestand1, err), exitusage;
  // "Leer" always writes the same one row of empty cells; only another inventory of that name
  // would be lost by writing it again.
  const bool writeempty = empty && !(fileexists(bestand2) && istleererbestand(bestand2));
  if (writeempty && fileexists(bestand2) && !replace)
    return refuse(sub,
                  "the inventory " + bestand2 +
                      " is not empty; --yes replaces it with the empty inventory",
                  err),
           exitusage;
  if (!empty && !fileexists(bestand2))
    return refuse(sub, "no such inventory: " + bestand2, err), exitusage;
  // The comparison runs after resolution, so a bare name and a full path to the same file are
  // refused as well.
  if (samefile(bestand1, bestand2)) {
    messages().warning(tr("Bitte wählen Sie zwei unterschiedliche Bestandsdateien aus!"));
    return exitusage;
  }
  // Without --name, the name is derived from both inventory paths and the direction; either way it
  // is made file-safe like the inventory name.
  const std::string name =
      bestandsname(args.value("--name").value_or(fehlbestandsname(bestand1, bestand2, richtung)),
                   settings().replacefilechar);
  if (name.empty()) {
    messages().warning(tr("Es muss ein Name angegeben werden"));
    return exitusage;
  }
  if (fileexists(fehlbestandspfad(name)) && !replace)
    return refuse(sub, "the missing list " + fehlbestandspfad(name) + " exists; --yes replaces it",
                  err),
           exitusage;
  // The empty inventory is written only after every refusal above has been passed, so a refused
  // command never leaves a new neu.Bestand behind.
  if (writeempty && !leerenbestandsichern(bestand2, true)) {
    refuse(sub, "cannot write the empty inventory " + bestand2, err);
    return exitfailure;
  }

  std::string gespeichert;
  const bool started = runtoend(
      sub,
      [&](const RBestandHooks& hooks) {
        return bestandlauf().fehlbestanderstellen(bestand1, bestand2, richtung, name, options,
                                                  replace, hooks);
      },
      gespeichert, err);
  if (!started || gespeichert.empty()) return exitfailure;
  // Without --json only the path of the written list is printed; with it, the rows are read back
  // from that file.
  if (!args.has("--json")) {
    std::fprintf(out, "%s\n", gespeichert.c_str());
    return exitok;
  }
  return printmissing(gespeichert, out) ? exitok : exitfailure;
}

// ---- sync levels and sync copy -------------------------------------------------------------

// A missing list loaded with its paths read as this system's and mapped; `empty` for a list with
// no entries. False, after the message, with the exit status in `status`.
bool loadlist(const RArgs& args, std::string_view sub, TdynGrid& list, std::string& datei,
              bool& empty, int& status, std::FILE* err) {
  // status always holds what a false return means at the current step: exitusage for argument
  // errors, exitfailure while programstart, the identifier check or loading can fail, and exitok
  // only at the end.
  status = exitusage;
  if (args.positional.size() != 1) return refuse(sub, "one missing list (LIST) is needed", err);
  std::vector<RPfadabbildung> abbildungen;
  // Each --map is parsed before programstart, so a bad one is a usage error; the mappings keep the
  // order they were given.
  for (const auto& text : args.all("--map")) {
    RPfadabbildung abbildung;
    if (!abbildunglesen(text, abbildung))
      return refuse(sub, "--map takes OLD=NEW with OLD not empty, not '" + text + "'", err);
    abbildungen.push_back(abbildung);
  }
  status = exitfailure;
  if (!programstart()) return false;
  status = exitusage;
  datei = listfile(args.positional[0], fehlbestandendung, fehlbestandspfad);
  if (!fileexists(datei)) return refuse(sub, "no such missing list: " + datei, err);
  status = exitfailure;
  list.setcolcount(listenspalten);
  // A file without the missing-list identifier returns false with exitfailure and no message from
  // this function.
  if (!list.checkfileidentifier(datei, fehlbestandkennung)) return false;
  if (!list.loadfromfile(datei, fehlbestandkennung)) {
    messages().warning(tr("Fehler beim Laden der Fehlbestandsdatei!"));
    return false;
  }
  // The list counts as empty when it has at most one row and that row's trimmed path is blank. An
  // empty list is warned about but still loads successfully.
  empty = list.rowcount() <= 1 && trim(list.getcellRaw(bestand::pfad, 0)).empty();
  if (empty)
    messages().warning(
        tr("Die Fehlbestandsdatei scheint leer zu sein, möglicherweise wurde kein "
           "Fehlbestand ermittelt!"));
  // Paths are first read as this system's, and only then are the --map mappings applied to them.
  pfadeeinlesen(list);
  abbilden(list, abbildungen);
  status = exitok;
  return true;
}

// The folder entries of the level, without the back entry (the level above is the level's text
// before its last "/").
std::vector<REbeneneintrag> entriesof(const TdynGrid& list, const std::string& level) {
  std::vector<REbeneneintrag> entries;
  for (auto& entry : ebenezeigen(list, level))
    if (!entry.zurueck()) entries.push_back(std::move(entry));
  return entries;
}

void nosubfolders(std::FILE*) {
  messages().warning(
      tr("Im gewählten Ordner gibt es keine Unterordner mehr, die Sie wählen können. Bitte gehen "
         "Sie eine Ebene zurück!"));
}

// Bytes divided by 1048576 give MiB, so 1572864 bytes prints "1.500000".
std::string sixdecimals(std::int64_t bytes) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", static_cast<double>(bytes) / 1048576.0);
  return text;
}

int levels(const RArgs& args, std::FILE* out, std::FILE* err) {
  constexpr std::string_view sub = "levels";
  TdynGrid list("ar_Dateien_copy");
  std::string datei;
  bool empty = false;
  int status = exitok;
  if (!loadlist(args, sub, list, datei, empty, status, err)) return status;
  const std::string level = levelof(args.value("--level").value_or(""));
  const bool json = args.has("--json");
  if (!empty && !level.empty()) {
    // A level no file of the list lies below is a typing error, not a level without folders.
    bool below = false;
    std::string name;
    std::string folder;
    // Stops at the first row that naechsteebene places below the level.
    for (std::int32_t r = 0; r < list.rowcount() && !below; ++r)
      below = naechsteebene(list.getcellRaw(bestand::pfad, r), level, false, name, folder);
    if (!below) {
      std::fprintf(err, "kestrelbox-cli sync levels: no file of the list lies below %s\n",
                   level.c_str());
      return exitusage;
    }
  }
  // An empty list yields no entries and totals of 0, so only the totals line is printed.
  const std::vector<REbeneneintrag> entries =
      empty ? std::vector<REbeneneintrag>{} : entriesof(list, level);
  // Only a level below the top that has no subfolders gets the warning; an empty top level adds
  // nothing.
  if (!empty && entries.empty() && !level.empty()) nosubfolders(err);
  for (const auto& entry : entries) {
    if (json) {
      TJson line;
      line.begin()
          .member("name", entry.anzeige)
          .pathmember("folder", entry.ordner)
          .member("bytes", entry.bytes)
          .member("files", entry.dateien)
          .end();
      std::fprintf(out, "%s\n", line.text().c_str());
    } else {
      // The text form prints name, folder, MiB with six decimals and file count, separated by
      // tabs; the JSON form gives the raw byte count instead.
      std::fprintf(out, "%s\t%s\t%s\t%d\n", entry.anzeige.c_str(), entry.ordner.c_str(),
                   sixdecimals(entry.bytes).c_str(), entry.dateien);
    }
  }
  // The totals cover the whole list, not just this level, and files counts every row of the grid.
  const std::int64_t bytes = empty ? 0 : listenbytes(list);
  const std::int32_t files = empty ? 0 : list.rowcount();
  if (json) {
    TJson line;
    line.begin()
        .pathmember("list", datei)
        .member("mb", mbtext(bytes))
        .member("bytes", bytes)
        .member("files", files)
        .end();
    std::fprintf(out, "%s\n", line.text().c_str());
  } else {
    std::fprintf(out, "list: %s, %d files\n", mbtext(bytes).c_str(), files);
  }
  return exitok;
}

// The options of the copy; false, after the message, when they are wrong.
bool copyoptions(const RArgs& args, const TdynGrid& list, bool empty, RKopierOptionen& options,
                 std::FILE* err) {
  constexpr std::string_view sub = "copy";
  // Target, level and structure are set even for an empty list; the selection then stays empty,
  // which copy reads as nothing to copy.
  options.ziel = absolutefolder(args.value("--to").value_or(""));
  options.ebene = levelof(args.value("--level").value_or(""));
  options.struktur = args.has("--keep-structure");
  if (empty) return true;
  const std::vector<REbeneneintrag> entries = entriesof(list, options.ebene);
  const std::vector<std::string> chosen = args.all("--select");
  // Without --select every folder entry of the level is chosen; a level with no entries chooses
  // nothing, and copy then copies nothing.
  if (chosen.empty()) {
    for (const auto& entry : entries) options.auswahl.push_back(entry.ordner);
    if (entries.empty() && !options.ebene.empty()) nosubfolders(err);
    return true;
  }
  for (const auto& text : chosen) {
    // Each --select is normalised like --level, so "Musik/Rock/" matches the entry "Musik/Rock";
    // the first unknown folder refuses the whole command.
    const std::string folder = levelof(text);
    bool known = false;
    for (const auto& entry : entries) known = known || entry.ordner == folder;
    if (!known)
      return refuse(sub,
                    "--select " + text + ": not a folder entry of the " +
                        (options.ebene.empty() ? "top level" : "level " + options.ebene) +
                        " (sync levels lists them)",
                    err);
    options.auswahl.push_back(folder);
  }
  return true;
}

int copy(const RArgs& args, std::FILE* out, std::FILE* err) {
  constexpr std::string_view sub = "copy";
  const auto to = args.value("--to");
  if (!to) return refuse(sub, "--to DIR is needed", err), exitusage;
  // The target is not made here: a mistyped name would scatter the copies somewhere new.
  if (to->empty() || !directoryexists(absolutefolder(*to)))
    return refuse(sub, "--to: not a folder: " + *to, err), exitusage;
  TdynGrid list("ar_Dateien_copy");
  std::string datei;
  bool empty = false;
  int status = exitok;
  if (!loadlist(args, sub, list, datei, empty, status, err)) return status;
  RKopierOptionen options;
  if (!copyoptions(args, list, empty, options, err)) return exitusage;
  const bool json = args.has("--json");
  // The dry run prints kopierplan's items: an item with a reason becomes a skip and one without a
  // reason a copy. Nothing is written, and an empty list prints nothing.
  if (args.has("--dry-run")) {
    if (empty) return exitok;
    for (const auto& posten : kopierplan(list, options)) {
      ROperation op;
      op.art = posten.grund.empty() ? ROpArt::copy : ROpArt::skip;
      op.von = posten.quelle;
      op.nach = posten.ziel;
      op.grund = posten.grund;
      printoperation(op, json, false, out);
    }
    return exitok;
  }
  RKopierStand stand;
  bool stopped = false;
  // The copy runs only for a non-empty list with at least one chosen entry; otherwise stand keeps
  // its default counts and only those are printed.
  if (!empty && !options.auswahl.empty()) {
    TInterruptScope interrupt(true);
    stand = fehlbestandkopieren(
        list, options, [&](const std::string& line) { std::fprintf(err, "%s\n", line.c_str()); },
        [&](std::int32_t) {
          stopped = TInterruptScope::requested();
          return !stopped;
        });
  }
  if (json) {
    TJson line;
    line.begin()
        .member("copied", stand.kopiert)
        .member("skipped", stand.uebersprungen)
        .member("failed", stand.fehlgeschlagen)
        .end();
    std::fprintf(out, "%s\n", line.text().c_str());
  } else {
    std::fprintf(out, "copied %d, skipped %d, failed %d\n", stand.kopiert, stand.uebersprungen,
                 stand.fehlgeschlagen);
  }
  return stand.fehlgeschlagen > 0 || stopped ? exitfailure : exitok;
}

// ---- the table -----------------------------------------------------------------------------

constexpr ROption yesoption{"--yes", "",
                            "replace a file of the data folder of the same name (without it the "
                            "command refuses with exit status 2 and reads nothing)"};

// The help texts and option forms per command. The handlers above read the same option names
// through args, so renaming one here means renaming it there as well.
constexpr ROption inventoryoptions[] = {
    {"--name", "NAME",
     "the inventory's name: it is written as NAME.Bestand in the data folder (characters a file "
     "name cannot hold become the replacement character of the settings)",
     RShown::required},
    {"--no-tags", "",
     "take the file name (without folder and extension) as each file's comparison text, not "
     "artist and title from its tags"},
    {"--min-kb", "N",
     "the size limit of the similar-files search, 1 to 2048 (default 3), kept with the run's "
     "settings: an inventory lists every file, the comparison applies the limit"},
    {"--threads", "N", "the number of threads that read the files (default: one per processor)"},
    yesoption,
};

constexpr ROption missingoptions[] = {
    {.name = "--empty",
     .help = "compare with the empty inventory instead of INV2: writes neu.Bestand into the data "
             "folder unless it is already the empty inventory (replacing another inventory of "
             "that name needs --yes)",
     .shown = RShown::inoperands},
    {"--direction", "1|2",
     "1: the files of INV2 that INV1 lacks; 2: the files of INV1 that INV2 lacks",
     RShown::required},
    {"--simple", "",
     "missing unless the other inventory has exactly the same comparison text (default: the "
     "similarity comparison)"},
    {"--percent", "N", "how similar two texts must be, 75 to 100 (default 90)"},
    {"--min-kb", "N", "a file of at most N KiB is never missing, 1 to 2048 (default 3)"},
    {"--no-tags", "",
     "compare by file names (the file name of each path) instead of the texts from the tags"},
    {"--name", "NAME",
     "the missing list's name, written as NAME.Fehlbestand in the data folder (default "
     "Fehlbestand_<INV1>_zu_<INV2>, the names swapped for direction 2)"},
    {"--yes", "",
     "replace a missing list of the same name (without it the command refuses with exit status "
     "2 and compares nothing)"},
    {"--json", "",
     "print the missing files as one {\"path\",\"text\",\"size\"} object per line, in the "
     "order of the inventory (size in bytes), instead of the list's path"},
};

// Shared by levels and copy, both of which read --map through loadlist.
constexpr ROption mapoption{
    "--map", "OLD=NEW",
    "read a path that starts with the folder OLD as starting with NEW instead (\"\\\" read as "
    "\"/\": D:\\Musik=/media/musik); the first that applies wins",
    RShown::repeated};

constexpr ROption levelsoptions[] = {
    {"--level", "PATH",
     "the folder level to show, as the entries' folders are shown (default: the top level; the "
     "level above is PATH up to its last \"/\")"},
    mapoption,
    {"--json", "",
     "one {\"name\",\"folder\",\"bytes\",\"files\"} object per entry, then "
     "{\"list\",\"mb\",\"bytes\",\"files\"} with the totals of the list"},
};

constexpr ROption copyoptionlist[] = {
    {"--to", "DIR", "the existing folder the files are copied into", RShown::required},
    {"--level", "PATH", "the folder level the entries are chosen from (default: the top level)"},
    {"--select", "DIR",
     "copy the files below this folder entry of the level (as levels shows it); without it "
     "every entry of the level is copied",
     RShown::repeated},
    {"--keep-structure", "",
     "rebuild each file's folders below the level under DIR (a drive's colon left out); without "
     "it every file goes directly into DIR"},
    mapoption,
    {"--dry-run", "",
     "copy nothing: print each file as \"copy FROM -> TO\" or \"skip FROM -> TO (reason)\""},
    {"--json", "",
     "with --dry-run one {\"op\",\"from\",\"to\",\"reason\"} object per line (op \"copy\" or "
     "\"skip\"); a copy prints its counts as {\"copied\",\"skipped\",\"failed\"}"},
};

}  // namespace

constinit const RCommandGroup syncgroup{"sync", "which stage? (%s)", "unknown stage"};

constinit const RCommand syncinventorycommand{
    .name = "sync inventory",
    .options = inventoryoptions,
    .operands = "DIR...",
    .description =
        "write the inventory of a collection: every media file of the folders\n"
        "with its comparison text and size, as NAME.Bestand in the data folder\n"
        "(as the program writes it); prints the path of the file written; exit\n"
        "status 1 when a folder could not be read completely (the inventory of\n"
        "what was read is written all the same)",
    .run = inventory,
};

// The operands text shows --empty in place of INV2, alongside the option marked
// RShown::inoperands.
constinit const RCommand syncmissingcommand{
    .name = "sync missing",
    .options = missingoptions,
    .operands = "INV1 (INV2 | --empty)",
    .operandsfirst = true,
    .description =
        "compare two inventories into a missing list, written as NAME.Fehlbestand\n"
        "in the data folder (as the program writes it); INV1 and INV2 are\n"
        "inventory files: a path with a \"/\", or a NAME of the data folder\n"
        "(NAME.Bestand there); a song the other collection holds under another\n"
        "name or folder is not missing; prints the path of the list written",
    .run = missing,
};

constinit const RCommand synclevelscommand{
    .name = "sync levels",
    .options = levelsoptions,
    .operands = "LIST",
    .operandsfirst = true,
    .description =
        "the folder entries of one level of a missing list (a path with a \"/\",\n"
        "or a NAME of the data folder: NAME.Fehlbestand there), each in the order\n"
        "of its first file: the name shown, its folder, the MiB of its missing\n"
        "files with six decimals and their number, separated by tabs; then the\n"
        "size and number of files of the whole list",
    .run = levels,
};

constinit const RCommand synccopycommand{
    .name = "sync copy",
    .options = copyoptionlist,
    .operands = "LIST",
    .operandsfirst = true,
    .description =
        "copy the missing files below the chosen entries of a level into DIR;\n"
        "a file is never replaced: an existing target, a missing source, a path\n"
        "with a \"..\" or \".\" folder and a file that would be its own copy are\n"
        "skipped and logged; each copy is written under a temporary name and\n"
        "keeps mode and modification time; the log goes to stderr, the counts\n"
        "to stdout; exit status 1 when a copy failed or the run was stopped",
    .run = copy,
};

}  // namespace kb::cli
