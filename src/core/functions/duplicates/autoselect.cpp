/*
 * Builds the selection log from the loaded duplicate list and later carries it out. autoauswahl
 * scores every row of the duplicate grid by the folder lists (bewerte). In each group it keeps the
 * present row with the lowest score and the largest size, buffers the other paths and a marker
 * naming the kept file in TLogpuffer, and writes the whole log in one go. logloeschen and
 * logverschieben both run through fuehreaus. It reads the log, indexes the saved search result,
 * splits the lines into blocks that each end at a marker, and checks every line with pruefe before
 * the given action runs. The grid's markierung column, the status frame and the log file are the
 * state these steps share.
 */
#include "functions/duplicates/autoselect.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>

#include "foundation/constants.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/contentcompare.h"
#include "functions/duplicates/exactcopies.h"
#include "functions/duplicates/resultfile.h"
#include "functions/duplicates/searchsupport.h"
#include "platform/fileops.h"
#include "processing/statusmodel.h"
#include "tables/textfile.h"
#include "tables/workinglists.h"

namespace kb {

namespace {

// A file line is any line that is not empty after trimming and does not start with '#'. Blank
// lines, header comments and marker lines are therefore never file lines.
bool isfileline(const std::string& line) {
  const std::string t = trim(line);
  return !t.empty() && t[0] != '#';
}

// The kept file named by a marker line (fixed, or as the current translation renders it).
std::optional<std::string> behaltenaus(const std::string& line) {
  // The fixed marker is tried first. The translated form is built from the translation's text
  // before "%s". If the translation has no "%s", or starts with it, there is no prefix to match.
  // The anders != fest test skips the second try when the translation equals the fixed marker. The
  // path is whatever follows the prefix.
  const std::string fest = "# " + std::string(behaltenmarke);
  if (line.rfind(fest, 0) == 0) return line.substr(fest.size());
  const std::string uebersetzt = tr("Behaltene Datei: %s");
  const std::size_t platz = uebersetzt.find("%s");
  if (platz == std::string::npos || platz == 0) return std::nullopt;
  const std::string anders = "# " + uebersetzt.substr(0, platz);
  if (anders != fest && line.rfind(anders, 0) == 0) return line.substr(anders.size());
  return std::nullopt;
}

// Waits while the frame is paused; true when the user aborted.
bool abgebrochen() {
  TStatusModel& frame = statusframe();
  // While the user has paused, the loop sleeps in 50 ms steps and lets the view handle its
  // messages, so the pause can be lifted or turned into an abort.
  while (frame.checkpaused() && !frame.checkabbruch()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (frame.view() != nullptr) frame.view()->processmessages();
  }
  return frame.checkabbruch();
}

// Gives every row whose upper-cased path starts with an entry its score; false after an abort.
bool bewerte(const std::vector<std::string>& eintraege, const std::string& aktion,
             const std::string& abbruchnotiz,
             const std::function<std::string(std::size_t k, const std::string& alt)>& wert) {
  // An empty folder list changes nothing and does not show the frame.
  if (eintraege.empty()) return true;
  TdynGrid& list = ar_doppelt();
  TStatusModel& frame = statusframe();
  frame.show();
  frame.setaktion(aktion);
  std::vector<std::string> upper;
  // Entries are upper-cased once so that each row needs only one conversion. The match is a prefix
  // test on the upper-cased path.
  for (const auto& e : eintraege) upper.push_back(uppercasede(e));
  for (std::int32_t r = 0; r < list.rowcount(); ++r) {
    const std::string path(list.getcellRaw(doppelt::pfad, r));
    frame.pos(r + 1, list.rowcount(), path, false, true);
    if (abgebrochen()) {
      speicherfreigabe(false, abbruchnotiz);
      return false;
    }
    const std::string p = uppercasede(path);
    // Only the first entry in list order that prefixes the path scores the row. For bevorzugt this
    // gives the entry with the higher score.
    for (std::size_t k = 0; k < upper.size(); ++k) {
      if (p.rfind(upper[k], 0) != 0) continue;
      const std::string neu = wert(k, std::string(list.getcellRaw(doppelt::markierung, r)));
      list.setcell(doppelt::markierung, r, neu);
      break;
    }
  }
  frame.closeframe();
  return true;
}

// The size of a row, read from the file (and written back) when the column has none.
std::int64_t groesse(std::int32_t row) {
  TdynGrid& list = ar_doppelt();
  // A stored size counts only when it parses and is at least 1. Otherwise the size is read from
  // disk and stored, so later calls for the row use the cell.
  const auto stored = parseint64(list.getcellRaw(doppelt::groesse, row));
  if (stored && *stored >= 1) return *stored;
  const std::string path(list.getcellRaw(doppelt::pfad, row));
  const std::int64_t size = dateigroesse(path);
  list.setcell(doppelt::groesse, row, std::to_string(size));
  return size;
}

// A mark that is missing or does not parse counts as score 0.
std::int32_t score(std::int32_t row) {
  return static_cast<std::int32_t>(
      parseint64(ar_doppelt().getcellRaw(doppelt::markierung, row)).value_or(0));
}

std::string zeitstempel() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // The format yields 19 characters, which fit the 32-byte buffer together with the terminator.
  std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
  return text;
}

// The log being built; written at once, so that a failure never leaves half a line behind.
class TLogpuffer {
 public:
  // The kind codes are those of autowahllog. Any other kind adds nothing.
  void add(int kind, const std::string& text) {
    if (kind == 0) lines_.push_back(text);
    if (kind == 1) lines_.push_back("# " + text);
    if (kind == 2) lines_.emplace_back();
  }
  // The writer gets false as its second argument, as autowahllog passes it when no log exists yet.
  // On failure the error goes to the status frame's log and false is returned.
  bool schreibe() const {
    try {
      TTextFileWriter writer(dpautowahlfile(), false);
      for (const std::string& line : lines_) writer.WriteLine(line);
      writer.close();
      return true;
    } catch (const std::exception& e) {
      statusframe().addlog(konst::dpautowahllog,
                           tr("Fehler beim Schreiben des Log") + std::string(LFCR) + e.what());
      return false;
    }
  }

 private:
  std::vector<std::string> lines_;
};

// ---- Carrying out the log ----

// Why a result of this kind vouches for sizes only; empty when it vouches for more.
std::string risikotext(RErgebnisart art) {
  // Only a size-only result or one of unknown kind yields a text. Every other kind vouches for
  // content and yields an empty string.
  switch (art) {
    case RErgebnisart::groesse:
      return tr(
          "Das Ergebnis der Duplikatsuche stammt aus der Suche nur nach gleicher "
          "Dateigröße (sehr unsicher): der Inhalt der Dateien wurde nicht verglichen, "
          "Dateien gleicher Größe können verschiedene Aufnahmen sein.");
    case RErgebnisart::unbekannt:
      return tr(
          "Es ist nicht bekannt, mit welcher Suche das Ergebnis der Duplikatsuche erstellt "
          "wurde: es kann aus der Suche nur nach gleicher Dateigröße (sehr unsicher) "
          "stammen, dann wurde der Inhalt der Dateien nicht verglichen.");
    default:
      return {};
  }
}

// One row of the saved result.
struct RErgebniszeile {
  std::int64_t gruppe = 0;
  // When no size was recorded, wiegespeichert checks only that the file exists.
  std::optional<std::int64_t> groesse;
};

// The saved result by path (a path listed twice counts in its lower group).
using RErgebnisindex = std::unordered_map<std::string, RErgebniszeile>;

// Fills index from the saved result and writes the reason for a failure into fehler. Groups
// numbered below 1 are left out. emplace keeps the first entry of a path that appears again.
bool ladeergebnis(RErgebnisindex& index, std::string& fehler) {
  const RErgebnis ergebnis = leseergebnis();
  if (ergebnis.status == RLadestatus::keinedaten) {
    fehler = formattext(tr("Das Ergebnis der Duplikatsuche (%s) fehlt, die Einträge des Logs "
                           "können nicht geprüft werden. Es wurde nichts ausgeführt."),
                        {dpworkfile()});
    return false;
  }
  if (ergebnis.status != RLadestatus::ok) {
    fehler = ladestatustext(ergebnis.status);
    return false;
  }
  for (const RErgebnisgruppe& gruppe : ergebnis.gruppen) {
    // Group numbers below 1 are skipped, so no indexed path has a group below 1.
    if (gruppe.nummer < 1) continue;
    for (const RErgebnisdatei& datei : gruppe.dateien)
      index.emplace(datei.pfad, RErgebniszeile{gruppe.nummer, datei.groesse});
  }
  return true;
}

// A stored path still names the file the result recorded: a file, of the recorded size.
bool wiegespeichert(const std::string& path, const RErgebniszeile& zeile) {
  if (!fileexists(path)) return false;
  return !zeile.groesse || dateigroesse(path) == *zeile.groesse;
}

// For a copy search by content: the two files hold the same bytes (without their tags, in the
// mode that compared the content without tags).
bool gleicherinhalt(const std::string& a, const std::string& b, RErgebnisart art) {
  // Each range starts as the whole file. In ohnetags mode, payload gives the start offset and the
  // number of bytes to leave off the end. Example: a size of 1000 with start 128 and endexclusion
  // 128 gives length 744.
  RCompareFile ranges[2] = {{a, 0, 0}, {b, 0, 0}};
  for (RCompareFile& range : ranges) {
    std::int64_t start = 0;
    std::int64_t endexclusion = 0;
    if (art == RErgebnisart::ohnetags) TExactCopySearch::payload(range.path, start, endexclusion);
    range.start = start;
    range.length = dateigroesse(range.path) - start - endexclusion;
  }
  // Payloads of different length, or a negative length, cannot be equal. Two empty payloads are
  // equal without reading.
  if (ranges[0].length != ranges[1].length || ranges[0].length < 0) return false;
  if (ranges[0].length == 0) return true;
  TContentComparer comparer;
  // The stop callback always returns false, so the comparison runs to its end. The files are equal
  // only when they come back as one group of both.
  const RCompareResult result = comparer.compare({ranges[0], ranges[1]}, [] { return false; });
  return !result.stopped && result.groups.size() == 1 && result.groups.front().size() == 2;
}

// Why a line may not be carried out against the kept file of its block; empty when it may.
std::string pruefe(const std::string& datei, const std::string& behalten,
                   const RErgebniszeile& behaltenzeile, const RErgebnisindex& index,
                   RErgebnisart art) {
  // The cheap string checks come first, then membership in the kept file's group, then the disk.
  // The content comparison comes last because it reads both files.
  if (datei.empty() || datei.front() != '/') return tr("kein absoluter Pfad");
  if (datei == behalten) return tr("die behaltene Datei selbst");
  const auto it = index.find(datei);
  if (it == index.end() || it->second.gruppe != behaltenzeile.gruppe)
    return tr("nicht in der Gruppe der behaltenen Datei im Ergebnis der Duplikatsuche");
  // Existence is tested on its own before the size check so that a missing file gets its own
  // reason.
  if (!fileexists(datei)) return tr("Datei existiert nicht");
  if (!wiegespeichert(datei, it->second))
    return tr("Größe weicht vom Ergebnis der Duplikatsuche ab");
  if (!wiegespeichert(behalten, behaltenzeile))
    return tr("die behaltene Datei fehlt oder wurde verändert");
  if (gleichedatei(datei, behalten)) return tr("dieselbe Datei wie die behaltene Datei");
  // Only searches by content are held to equal content. Size-only results reach this point only
  // after the user confirmed the risk.
  if ((art == RErgebnisart::inhalt || art == RErgebnisart::ohnetags) &&
      !gleicherinhalt(behalten, datei, art))
    return tr("Inhalt weicht von der behaltenen Datei ab");
  return {};
}

// The outcome of one action: carried out, or the report why not.
struct RTat {
  bool erledigt = false;
  std::vector<std::pair<RLogmeldung, std::string>> meldungen;
};

// The walk over the log shared by deleting and moving. `vorbereiten` runs after every check of
// the whole log and before the first file (false with its reason: refused); `tue` acts on a line
// that passed its checks.
RLogergebnis fuehreaus(const PcbLogzeile& melde, bool groessebestaetigt,
                       const std::function<bool(std::string& fehler)>& vorbereiten,
                       const std::function<RTat(const std::string&)>& tue) {
  RLogergebnis ergebnis;
  const std::string log = dpautowahlfile();
  std::vector<std::string> zeilen;
  // A log that cannot be read refuses the whole run before any file is touched.
  try {
    TTextFileReader reader(log);
    while (!reader.EndOfFile()) zeilen.push_back(reader.ReadLine());
  } catch (const std::exception& e) {
    ergebnis.verweigert = e.what();
    return ergebnis;
  }
  RErgebnisindex index;
  // ladeergebnis writes its reason straight into verweigert.
  if (!ladeergebnis(index, ergebnis.verweigert)) return ergebnis;
  const RErgebnisart art = ergebnisart();
  // The risk check comes before vorbereiten, so a refused run never creates the target folder.
  if (const std::string risiko = risikotext(art); !risiko.empty() && !groessebestaetigt) {
    ergebnis.verweigert = risiko;
    return ergebnis;
  }
  if (vorbereiten && !vorbereiten(ergebnis.verweigert)) return ergebnis;

  // The blocks of the log: the file lines (by index) up to each marker.
  struct RBlock {
    std::vector<std::size_t> zeilen;
    std::optional<std::string> behalten;
  };
  // Each marker closes the current block and opens a new one. Example: lines A, B, marker K, C
  // give the blocks {A, B; kept K} and {C; no kept file}. The trailing block is then skipped as a
  // group error.
  std::vector<RBlock> bloecke(1);
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    if (isfileline(zeilen[i])) {
      bloecke.back().zeilen.push_back(i);
    } else if (auto behalten = behaltenaus(zeilen[i])) {
      bloecke.back().behalten = std::move(behalten);
      bloecke.emplace_back();
    }
  }

  // Indices of the lines carried out, used to rewrite the log without them.
  std::set<std::size_t> erledigt;
  // Once melde returns false, the run counts as aborted and melde is not called again. The return
  // value tells the caller whether to go on.
  auto sage = [&](RLogmeldung meldeart, const std::string& text) {
    if (!ergebnis.abgebrochen && !melde(meldeart, text)) ergebnis.abgebrochen = true;
    return !ergebnis.abgebrochen;
  };
  sage(RLogmeldung::hinweis, tr("Vorgang läuft ..."));
  for (const RBlock& block : bloecke) {
    if (ergebnis.abgebrochen) break;
    if (block.zeilen.empty()) continue;
    // Without its kept file, carrying out the group could remove every copy of the recording.
    std::string gruppenfehler;
    // The index is looked up only when the block has a kept file. The checks below rule out end()
    // before it is dereferenced.
    const auto behaltenzeile = block.behalten ? index.find(*block.behalten) : index.end();
    if (!block.behalten || !fileexists(*block.behalten))
      gruppenfehler = formattext(tr("Gruppe übersprungen, die behaltene Datei fehlt: %s"),
                                 {block.behalten ? *block.behalten : std::string("-")});
    else if (behaltenzeile == index.end())
      gruppenfehler = formattext(tr("Gruppe übersprungen, die behaltene Datei ist nicht im "
                                    "Ergebnis der Duplikatsuche: %s"),
                                 {*block.behalten});
    else if (!wiegespeichert(*block.behalten, behaltenzeile->second))
      gruppenfehler = formattext(tr("Gruppe übersprungen, die Größe der behaltenen Datei weicht "
                                    "vom Ergebnis der Duplikatsuche ab: %s"),
                                 {*block.behalten});
    if (!gruppenfehler.empty()) {
      // Every line of a skipped group counts as not carried out and stays in the log.
      ergebnis.nichterledigt += static_cast<std::int64_t>(block.zeilen.size());
      sage(RLogmeldung::nichterledigt, gruppenfehler);
      continue;
    }
    for (const std::size_t i : block.zeilen) {
      const std::string& datei = zeilen[i];
      const std::string grund = pruefe(datei, *block.behalten, behaltenzeile->second, index, art);
      if (!grund.empty()) {
        ++ergebnis.nichterledigt;
        if (!sage(RLogmeldung::nichterledigt,
                  formattext(tr("Übersprungen (%s): %s"), {grund, datei})))
          break;
        continue;
      }
      // The line counts by its action's own result. The action's messages are passed on first,
      // then the abort is checked, so the last messages are not lost.
      const RTat tat = tue(datei);
      if (tat.erledigt) {
        ++ergebnis.erledigt;
        erledigt.insert(i);
      } else {
        ++ergebnis.nichterledigt;
      }
      for (const auto& [meldeart, text] : tat.meldungen) sage(meldeart, text);
      if (ergebnis.abgebrochen) break;
    }
  }

  // Only a complete run deletes the log. A failed delete only warns.
  if (ergebnis.vollstaendig()) {
    if (::unlink(log.c_str()) != 0)
      messages().warning(tr("Fehler beim Löschen der Prozessdatei/Logdatei!") + std::string(CR) +
                         errortext(errno));
  } else if (!erledigt.empty()) {
    // The log keeps what is left to do, so that carrying it out again does only that.
    try {
      TTextFileWriter writer(log, false);
      for (std::size_t i = 0; i < zeilen.size(); ++i)
        if (erledigt.count(i) == 0) writer.WriteLine(zeilen[i]);
      writer.close();
    } catch (const std::exception& e) {
      messages().warning(tr("Fehler beim Schreiben des Log") + std::string(LFCR) + e.what());
    }
  }
  // The closing messages go out only when the run was not aborted, and melde's answers to them are
  // ignored.
  if (!ergebnis.abgebrochen) {
    melde(RLogmeldung::hinweis, "");
    if (ergebnis.nichterledigt > 0)
      melde(RLogmeldung::hinweis,
            formattext(tr("Nicht ausgeführte Einträge: %d (sie bleiben im Log)"),
                       {std::to_string(ergebnis.nichterledigt)}));
    melde(RLogmeldung::hinweis, tr("*** Vorgang abgeschlossen"));
  }
  return ergebnis;
}

}  // namespace

std::vector<RLoggruppe> leselog(const std::string& file) {
  // Splits the log into blocks the same way as fuehreaus. The last group never has a kept file.
  // Errors from the reader are not caught here.
  std::vector<RLoggruppe> gruppen(1);
  TTextFileReader reader(file);
  while (!reader.EndOfFile()) {
    const std::string line = reader.ReadLine();
    if (isfileline(line)) {
      gruppen.back().dateien.push_back(line);
    } else if (auto behalten = behaltenaus(line)) {
      gruppen.back().behalten = std::move(*behalten);
      gruppen.back().mitbehalten = true;
      gruppen.emplace_back();
    }
  }
  return gruppen;
}

void autowahllog(int kind, const std::string& text) {
  try {
    const std::string file = dpautowahlfile();
    // Appends when the log exists and creates it otherwise. A write error goes to the status
    // frame's log and is not passed on.
    TTextFileWriter writer(file, fileexists(file));
    if (kind == 0) writer.WriteLine(text);
    if (kind == 1) writer.WriteLine("# " + text);
    if (kind == 2) writer.WriteLine("");
    writer.close();
  } catch (const std::exception& e) {
    statusframe().addlog(konst::dpautowahllog,
                         tr("Fehler beim Schreiben des Log") + std::string(LFCR) + e.what());
  }
}

std::int64_t logzeilen() {
  std::int64_t count = 0;
  // A missing log gives 0 without being opened.
  if (!fileexists(dpautowahlfile())) return 0;
  try {
    TTextFileReader reader(dpautowahlfile());
    while (!reader.EndOfFile())
      if (isfileline(reader.ReadLine())) ++count;
  } catch (const std::exception&) {
    return 0;  // carrying the log out reports why it cannot be read
  }
  return count;
}

bool autoauswahl(const RAutowahlVerzeichnisse& verzeichnisse, std::int32_t maxtrnr) {
  const std::string log = dpautowahlfile();
  // The old log must be gone before anything is scored. Otherwise the run stops with a warning.
  if (fileexists(log) && ::unlink(log.c_str()) != 0) {
    messages().warning(formattext(tr("Fehler beim Löschen der Datei %s"), {log}) + std::string(CR) +
                       errortext(errno) + std::string(CR) +
                       tr("Automatische Auswahl konnte nicht gestartet werden!"));
    return false;
  }
  // Every header line, blank ones included, goes in as a comment line, so none of them is read
  // back as a file line.
  TLogpuffer puffer;
  for (const std::string& line :
       {std::string(),
        tr("Folgende Dateien wurden als löschbare Duplikate vorhandener Dateien erkannt."),
        tr("Es wurde jeweils die besste Datei behalten (unter Berücksichtigung aller "
           "Einstellungen)"),
        std::string(),
        tr("Sie können all diese Dateien im Aufräumfunktionen-Menü automatisch löschen oder "
           "verschieben lassen."),
        std::string(),
        tr("Wollen Sie einzelne Dateien nicht löschen, entfernen Sie diese einfach aus diesem "
           "LOG,"),
        tr("oder starten Sie die manuelle Auswahl."), std::string(),
        tr("Zusammenfassung der Funktion finden Sie am Ende dieses Logs. (Anzahl der Dateien und "
           "Datenmenge)"),
        std::string()})
    puffer.add(1, line);

  TdynGrid& list = ar_doppelt();
  // All marks are reset to "0" so that the bevorzugt pass, which scores only rows still at "0",
  // sees only this run.
  for (std::int32_t r = 0; r < list.rowcount(); ++r) list.setcell(doppelt::markierung, r, "0");
  TStatusModel& frame = statusframe();
  frame.setcaption(tr("automatische Auswahl"));
  const auto n = static_cast<std::int64_t>(verzeichnisse.bevorzugt.size());
  if (!bewerte(verzeichnisse.bevorzugt, tr("vorbereiten 1"), "autowahl abgebrochen (vorbereiten 1)",
               [n](std::size_t k, const std::string& alt) {
                 // Earlier entries score higher. With 3 entries, a row under entry 0 gets "3" and
                 // one under entry 2 gets "1". The later passes overwrite with -1 and then -99, so
                 // `nicht` wins over the other lists.
                 return alt == "0" ? std::to_string(n - static_cast<std::int64_t>(k)) : alt;
               }) ||
      !bewerte(verzeichnisse.moeglichstnicht, tr("vorbereiten 2"),
               "autowahl abgebrochen (vorbereiten 2)",
               [](std::size_t, const std::string&) { return std::string("-1"); }) ||
      !bewerte(verzeichnisse.nicht, tr("vorbereiten 3"), "autowahl abgebrochen (vorbereiten 3)",
               [](std::size_t, const std::string&) { return std::string("-99"); })) {
    puffer.schreibe();
    return false;
  }

  // The rows of each group, in list order; only the groups that exist are walked, whatever
  // their numbers.
  std::map<std::int32_t, std::vector<std::int32_t>> gruppen;
  for (std::int32_t r = 0; r < list.rowcount(); ++r) {
    const auto g = parseint32(list.getcellRaw(doppelt::gruppe, r));
    if (g && *g >= 1 && *g <= maxtrnr) gruppen[*g].push_back(r);
  }
  auto path = [&list](std::int32_t r) { return std::string(list.getcellRaw(doppelt::pfad, r)); };
  // A row takes part while its file is there with the size the result recorded; a file that has
  // been replaced since is not the one the search grouped.
  std::vector<char> da(static_cast<std::size_t>(list.rowcount()), 0);
  for (const auto& [g, rows] : gruppen) {
    for (const std::int32_t r : rows) {
      const std::string p = path(r);
      if (!fileexists(p)) continue;
      const auto stored = parseint64(list.getcellRaw(doppelt::groesse, r));
      // A mismatch is checked only when a size of at least 1 is recorded. The row is logged to the
      // frame and left out.
      if (stored && *stored >= 1 && dateigroesse(p) != *stored) {
        frame.addlog(p, tr("Größe weicht vom Ergebnis der Duplikatsuche ab"));
        continue;
      }
      da[static_cast<std::size_t>(r)] = 1;
    }
  }
  auto vorhanden = [&da](std::int32_t r) { return da[static_cast<std::size_t>(r)] != 0; };

  frame.show();
  std::int64_t count = 0;
  std::int64_t total = 0;
  const auto anzahl = static_cast<std::int32_t>(gruppen.size());
  std::int32_t position = 0;
  for (const auto& [g, rows] : gruppen) {
    frame.setaktion(tr("automatische Auswahl"));
    frame.pos(++position, anzahl, tr("Position:") + " " + std::to_string(g), false, true);
    if (abgebrochen()) {
      speicherfreigabe(false, "doppelte finden abgebrochen (3)");
      puffer.schreibe();
      return false;
    }
    // Only present rows set the lowest score. A group with at most one present file produces no
    // block.
    std::int32_t lowest = 9999;
    int existing = 0;
    for (const std::int32_t r : rows) {
      if (!vorhanden(r)) continue;
      ++existing;
      lowest = std::min(lowest, score(r));
    }
    if (existing <= 1) continue;
    // Among rows at the lowest score, only a strictly larger size replaces the keeper, so on equal
    // sizes the first in list order stays. Example: scores 3, 0, 0 with sizes 900, 500, 700 keep
    // the third row.
    std::int32_t keeper = -1;
    std::int64_t best = -1;
    for (const std::int32_t r : rows) {
      if (score(r) != lowest) continue;
      const std::int64_t size = groesse(r);
      if (size > best && vorhanden(r)) {
        best = size;
        keeper = r;
      }
    }
    if (keeper < 0) continue;
    // A blank line separates the blocks.
    puffer.add(2, "");
    for (const std::int32_t r : rows) {
      // The keeper's own path, rows scored -99 from `nicht` (the only score below -49 that is set
      // here), and absent rows are never listed.
      if (path(r) == path(keeper) || score(r) < -49 || !vorhanden(r)) continue;
      // The kept file reached through another path (a linked folder, a hard link) is no copy.
      if (gleichedatei(path(r), path(keeper))) continue;
      puffer.add(0, path(r));
      ++count;
      const std::int64_t size = groesse(r);
      // Only listed rows with a positive size add to the total.
      if (size > 0) total += size;
    }
    // The marker is written as a plain line that carries its own "# ", so it matches the fixed
    // form in behaltenaus. It is written even when no row was listed; fuehreaus skips such an
    // empty block.
    puffer.add(0, "# " + std::string(behaltenmarke) + path(keeper));
  }
  frame.closeframe();
  puffer.add(2, "");
  puffer.add(1, "");
  puffer.add(1, tr("Anzahl löschbare Duplikate:") + " " + std::to_string(count));
  if (total > 0) {
    char mb[32];
    // Bytes are divided by 1048576 and shown with two decimals. Example: 3145728 bytes show as
    // "3.00".
    std::snprintf(mb, sizeof mb, "%.2f", static_cast<double>(total) / 1048576.0);
    puffer.add(1, tr("Datenmenge der Dateien:") + " " + std::to_string(total) + " (" + mb + " MB)");
  }
  puffer.add(1, "");
  // The result of the run is whether the final write succeeded.
  const bool geschrieben = puffer.schreibe();
  speicherfreigabe(false, "autom.dpAuswahl angeschlossen");
  return geschrieben;
}

std::string groessenrisiko() {
  return risikotext(ergebnisart());
}

RLogergebnis logloeschen(iDateioperationen& ops, bool papierkorb, const PcbLogzeile& melde,
                         bool groessebestaetigt) {
  // Each attempt adds its message to tat. The return value is whether the delete succeeded.
  auto loesche = [&](const std::string& datei, RTat& tat) {
    std::string fehler;
    if (ops.loeschen(datei, papierkorb, fehler)) {
      tat.meldungen.emplace_back(RLogmeldung::erledigt, datei);
      return true;
    }
    tat.meldungen.emplace_back(RLogmeldung::nichterledigt,
                               tr("Fehler beim Löschen") + " " + fehler + " " + datei);
    return false;
  };
  return fuehreaus(melde, groessebestaetigt, nullptr, [&](const std::string& line) {
    RTat tat;
    tat.erledigt = loesche(line, tat);
    // After the file itself is deleted, a companion named by the path plus "(D)" is deleted when
    // it exists. If that fails, a message is added, but the line still counts as done.
    if (tat.erledigt && fileexists(line + "(D)")) loesche(line + "(D)", tat);
    return tat;
  });
}

RLogergebnis logverschieben(iDateioperationen& ops, const std::string& ziel, bool mitverzeichnissen,
                            const PcbLogzeile& melde, bool groessebestaetigt) {
  // t ends with a separator, so folder and file names can be appended directly.
  const std::string t = includetrailingdelim(ziel);
  // The target folder is made before the first file; when it cannot be, nothing is moved.
  auto vorbereiten = [&](std::string& fehler) {
    std::string grund;
    // The reason from ordneranlegen is dropped and only the folder is named in the refusal.
    if (directoryexists(t) || ops.ordneranlegen(excludetrailingdelim(t), true, grund)) return true;
    fehler = formattext(tr("Fehler beim Verzeichnis anlegen: %s"), {t});
    return false;
  };
  return fuehreaus(melde, groessebestaetigt, vorbereiten, [&](const std::string& line) {
    RTat tat;
    auto fehler = [&](const std::string& grund, const std::string& target) {
      tat.meldungen.emplace_back(
          RLogmeldung::nichterledigt,
          tr("Fehler beim Verschieben/Umbenennen") + " " + grund + " " + line + " -> " + target);
      return tat;
    };
    std::string grund;
    if (mitverzeichnissen) {
      // The file's folder, without its leading slashes, is rebuilt below the target. Example:
      // target "/t" and line "/d/a/f.mp3" give "/t/d/a/f.mp3".
      std::string folder = excludetrailingdelim(ordnervon(line));
      while (!folder.empty() && folder.front() == '/') folder.erase(0, 1);
      const std::string targetfolder = includetrailingdelim(t + folder);
      if (!directoryexists(targetfolder) &&
          !ops.ordneranlegen(excludetrailingdelim(targetfolder), true, grund)) {
        tat.meldungen.emplace_back(
            RLogmeldung::nichterledigt,
            formattext(tr("Fehler beim Verzeichnis anlegen: %s"), {targetfolder}) + " " + line);
        return tat;
      }
      const std::string target = targetfolder + dateinamevon(line);
      // An existing target is never overwritten. It is reported with the text for EEXIST.
      if (fileexists(target)) return fehler(errortext(EEXIST), target);
      if (!ops.verschieben(line, target, grund)) return fehler(grund, target);
    } else {
      // Without folders, the plain name is tried first, then stem(2) to stem(25) with the
      // extension. Example: "f.mp3" next becomes "f(2).mp3". If all 25 names are taken, the last
      // one tried is reported with EEXIST.
      const std::string stem = filenamenoext(line);
      const std::string name = dateinamevon(line);
      const std::string extension = name.substr(stem.size());
      std::string target;
      for (int n = 1; n <= 25 && !tat.erledigt; ++n) {
        target = n == 1 ? t + name : t + stem + "(" + std::to_string(n) + ")" + extension;
        if (fileexists(target)) continue;
        if (!ops.verschieben(line, target, grund)) return fehler(grund, target);
        tat.erledigt = true;
      }
      if (!tat.erledigt) return fehler(errortext(EEXIST), target);
    }
    // This also marks success for the branch with folders, which does not set it itself.
    tat.erledigt = true;
    tat.meldungen.emplace_back(RLogmeldung::erledigt, line);
    return tat;
  });
}

void auswertungabschliessen() {
  const std::string backup = pfadplus(programvalues().datafolder, konst::backupordner);
  // The backup folder is created before anything is moved into it.
  forcefolder(backup);
  const std::string stamp = zeitstempel();
  // The process file and the log get the same time stamp, so their backups can be matched.
  for (const std::string& file : {dpworkfile(), dpautowahlfile()}) {
    if (!fileexists(file)) continue;
    const std::string target = pfadplus(backup, dateinamevon(file) + stamp);
    if (!dateiverschieben(file, target, true))
      messages().warning(tr("Fehler beim Verschieben/Umbenennen") + std::string(CR) +
                         dateinamevon(file) + " !");
  }
  // The origin record goes with the process file; one left behind belongs to no result.
  if (fileexists(dpherkunftfile()) &&
      !dateiverschieben(dpherkunftfile(), pfadplus(backup, dateinamevon(dpherkunftfile()) + stamp),
                        true))
    ::unlink(dpherkunftfile().c_str());
  speicherfreigabe(false, "Auswertung abschließen");
}

}  // namespace kb
