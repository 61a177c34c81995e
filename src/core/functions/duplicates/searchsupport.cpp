/*
 * Provides the steps every duplicate search shares. `beginsearch` checks the file list, asks the
 * user, resets the stated result kind and records which file-list rows the result table cannot
 * hold. `addfilepair` skips those rows, and `ausgelassenemelden` logs them at the end.
 * `resetresult` deletes the process files and empties the duplicate list. `savedoppelt` stores the
 * list and remembers whether that worked, for `doppeltgespeichert`.
 */
#include "functions/duplicates/searchsupport.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "foundation/constants.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "platform/fileops.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"

namespace kb {

namespace {

// Rows of the current run's file list that are left out, in ascending order; a flag per row.
struct RAusgelassen {
  // The rows are kept for the log; the flags give `ausgelassen` a constant-time lookup by row.
  std::vector<std::int32_t> rows;
  std::vector<char> flags;
};

RAusgelassen& ausgelassene() {
  static RAusgelassen instance;
  return instance;
}

void ausgelassenermitteln() {
  RAusgelassen& result = ausgelassene();
  result.rows.clear();
  const TdynGrid& files = ar_Dateien();
  const std::int32_t rows = files.rowcount();
  // One flag per row of the file list as it stands at the start of the search; a negative row
  // count gives an empty table.
  result.flags.assign(static_cast<std::size_t>(std::max(rows, 0)), 0);
  for (std::int32_t r = 0; r < rows; ++r) {
    if (tabellentauglich(files.getcellRaw(dateien::pfad, r))) continue;
    result.rows.push_back(r);
    result.flags[static_cast<std::size_t>(r)] = 1;
  }
}

}  // namespace

bool tabellentauglich(std::string_view pfad) {
  return pfad.find('\n') == std::string_view::npos && pfad.find('\r') == std::string_view::npos &&
         pfad.find("\xC2\xA1") == std::string_view::npos;
}

bool ausgelassen(std::int32_t row) {
  const auto& flags = ausgelassene().flags;
  // Rows outside the table found at the start, such as rows added later, count as not left out.
  return row >= 0 && static_cast<std::size_t>(row) < flags.size() &&
         flags[static_cast<std::size_t>(row)] != 0;
}

std::string dpautowahlfile() {
  return pfadplus(programvalues().datafolder, konst::dpautowahllog);
}

bool deleteprocessfiles() {
  for (const auto& [path, name] : {std::pair{dpworkfile(), konst::dpworkdatei},
                                   std::pair{dpautowahlfile(), konst::dpautowahllog}}) {
    // A file that is absent needs no deleting; the first one that cannot be removed stops the loop
    // with a warning.
    if (fileexists(path) && ::unlink(path.c_str()) != 0) {
      messages().warning(formattext(tr("Fehler beim löschen der Datei %s"), {name}));
      return false;
    }
  }
  ::unlink(dpherkunftfile().c_str());
  return true;
}

namespace {
// True before any save, so `doppeltgespeichert` does not report a failure when no search has saved
// yet.
std::atomic<bool> gespeichert{true};
}  // namespace

void savedoppelt() {
  ar_doppelt_removesparerow();
  gespeichert = ergebnisspeichern(ar_doppelt());
}

bool doppeltgespeichert() {
  return gespeichert;
}

bool filelistready() {
  const TdynGrid& files = ar_Dateien();
  // The first path must be longer than one character to count as a drive or folder.
  if (files.rowcount() >= 1 && files.getcellRaw(dateien::pfad, 0).size() > 1) return true;
  messages().information(tr("Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!"));
  return false;
}

bool beginsearch(const RSuchHooks& hooks, bool fragen) {
  if (!filelistready()) return false;
  if (fragen && !messages().confirmation(tr("Wollen die gewählte Funktion jetzt starten?")))
    return false;
  // Reset before the hooks run, so a search that never states its kind saves `sonstige` and not
  // the kind of an earlier run.
  merkeergebnisart(RErgebnisart::sonstige);
  if (hooks.functionstarted) hooks.functionstarted();
  speicherfreigabe(false, "Funktionsstart");
  // Runs last, after the start was confirmed, on the file list the search is about to walk.
  ausgelassenermitteln();
  return true;
}

bool resetresult() {
  if (!deleteprocessfiles()) return false;
  // Sends the browser back to position 1 of the emptied list.
  settings().dpabfragepos = 1;
  ar_doppelt_clear();
  return true;
}

bool stoprequested() {
  return statusframe().checkabbruch();
}

void notiere(Rthreadrundata& data, bool& dosynexec, const std::string& datei,
             const std::string& meldung) {
  data.strpar[7] = datei;
  data.strpar[8] = meldung;
  // Tells the worker loop that the message routine must run for the texts just placed in slots 7
  // and 8.
  dosynexec = true;
}

void addfilepair(std::int32_t a, std::int32_t b, std::string_view detail1,
                 std::string_view detail2) {
  const TdynGrid& files = ar_Dateien();
  const std::string_view pfad1 = files.getcellRaw(dateien::pfad, a);
  const std::string_view pfad2 = files.getcellRaw(dateien::pfad, b);
  if (!tabellentauglich(pfad1) || !tabellentauglich(pfad2) ||
      gleichedatei(std::string(pfad1), std::string(pfad2)))
    return;
  ar_doppelt_addpair(files, a, b, detail1, detail2);
}

void ausgelassenemelden() {
  const TdynGrid& files = ar_Dateien();
  for (const std::int32_t r : ausgelassene().rows) {
    // The file list may have shrunk since the rows were found; such rows are skipped.
    if (r >= files.rowcount()) continue;
    statusframe().addlog(files.getcellRaw(dateien::pfad, r),
                         tr("Der Pfad enthält \"¡\" oder einen Zeilenumbruch und kann nicht in "
                            "der Ergebnisliste gespeichert werden; die Datei wurde nicht "
                            "durchsucht."));
  }
}

}  // namespace kb
