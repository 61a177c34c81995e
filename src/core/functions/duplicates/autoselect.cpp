#include "functions/duplicates/autoselect.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <map>
#include <thread>

#include "foundation/constants.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/searchsupport.h"
#include "platform/fileops.h"
#include "processing/statusmodel.h"
#include "tables/textfile.h"
#include "tables/workinglists.h"

namespace kb {

namespace {

constexpr std::string_view keptprefix = "# Behaltene Datei: ";

bool isfileline(const std::string& line) {
  const std::string t = trim(line);
  return !t.empty() && t[0] != '#';
}

// Waits while the frame is paused; true when the user aborted.
bool abgebrochen() {
  TStatusModel& frame = statusframe();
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
  if (eintraege.empty()) return true;
  TdynGrid& list = ar_doppelt();
  TStatusModel& frame = statusframe();
  frame.show();
  frame.setaktion(aktion);
  std::vector<std::string> upper;
  for (const auto& e : eintraege) upper.push_back(uppercasede(e));
  for (std::int32_t r = 0; r < list.rowcount(); ++r) {
    const std::string path(list.getcellRaw(doppelt::pfad, r));
    frame.pos(r + 1, list.rowcount(), path, false, true);
    if (abgebrochen()) {
      speicherfreigabe(false, abbruchnotiz);
      return false;
    }
    const std::string p = uppercasede(path);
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
  const auto stored = parseint64(list.getcellRaw(doppelt::groesse, row));
  if (stored && *stored >= 1) return *stored;
  const std::string path(list.getcellRaw(doppelt::pfad, row));
  const std::int64_t size = dateigroesse(path);
  list.setcell(doppelt::groesse, row, std::to_string(size));
  return size;
}

std::int32_t score(std::int32_t row) {
  return static_cast<std::int32_t>(
      parseint64(ar_doppelt().getcellRaw(doppelt::markierung, row)).value_or(0));
}

// The walk over the log shared by deleting and moving: each file line whose group may be carried
// out goes to `tue`. After the walk the log is deleted.
bool fuehreaus(const PcbLogzeile& melde, const std::function<bool(const std::string&)>& tue) {
  melde(tr("Vorgang läuft ..."));
  const std::vector<RLoggruppe> gruppen = leselog(dpautowahlfile());
  bool ok = true;
  for (const RLoggruppe& gruppe : gruppen) {
    if (gruppe.dateien.empty()) continue;
    if (!gruppe.mitbehalten || !fileexists(gruppe.behalten)) {
      // Without its kept file, carrying out the group could remove every copy of the recording.
      ok = melde(formattext(tr("Gruppe übersprungen, die behaltene Datei fehlt: %s"),
                            {gruppe.mitbehalten ? gruppe.behalten : std::string("-")}));
      if (!ok) break;
      continue;
    }
    for (const std::string& datei : gruppe.dateien) {
      ok = tue(datei);
      if (!ok) break;
    }
    if (!ok) break;
  }
  // An aborted run keeps the log, so that the rest can still be carried out.
  if (!ok) return false;
  if (::unlink(dpautowahlfile().c_str()) != 0)
    messages().warning(tr("Fehler beim Löschen der Prozessdatei/Logdatei!") + std::string(CR) +
                       errortext(errno));
  melde("");
  melde(tr("*** Vorgang abgeschlossen"));
  return true;
}

std::string zeitstempel() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
  return text;
}

}  // namespace

std::vector<RLoggruppe> leselog(const std::string& file) {
  std::vector<RLoggruppe> gruppen(1);
  TTextFileReader reader(file);
  while (!reader.EndOfFile()) {
    const std::string line = reader.ReadLine();
    if (isfileline(line)) {
      gruppen.back().dateien.push_back(line);
    } else if (line.rfind(keptprefix, 0) == 0) {
      gruppen.back().behalten = line.substr(keptprefix.size());
      gruppen.back().mitbehalten = true;
      gruppen.emplace_back();
    }
  }
  return gruppen;
}

void autowahllog(int kind, const std::string& text) {
  try {
    const std::string file = dpautowahlfile();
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

bool ladeprozess(std::int32_t& maxtrnr) {
  maxtrnr = 0;
  if (!fileexists(dpworkfile())) return false;
  ar_doppelt_clear();
  TdynGrid& list = ar_doppelt();
  if (!list.loadfromfile(dpworkfile(), konst::doppeltkennung)) return false;
  ar_doppelt_removesparerow();
  for (std::int32_t r = 0; r < list.rowcount(); ++r)
    maxtrnr = std::max<std::int32_t>(
        maxtrnr,
        static_cast<std::int32_t>(parseint64(list.getcellRaw(doppelt::gruppe, r)).value_or(0)));
  return true;
}

bool autoauswahl(const RAutowahlVerzeichnisse& verzeichnisse, std::int32_t maxtrnr) {
  const std::string log = dpautowahlfile();
  if (fileexists(log) && ::unlink(log.c_str()) != 0) {
    messages().warning(formattext(tr("Fehler beim Löschen der Datei %s"), {log}) + std::string(CR) +
                       errortext(errno) + std::string(CR) +
                       tr("Automatische Auswahl konnte nicht gestartet werden!"));
    return false;
  }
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
    autowahllog(1, line);

  TdynGrid& list = ar_doppelt();
  for (std::int32_t r = 0; r < list.rowcount(); ++r) list.setcell(doppelt::markierung, r, "0");
  TStatusModel& frame = statusframe();
  frame.setcaption(tr("automatische Auswahl"));
  const auto n = static_cast<std::int64_t>(verzeichnisse.bevorzugt.size());
  if (!bewerte(verzeichnisse.bevorzugt, tr("vorbereiten 1"), "autowahl abgebrochen (vorbereiten 1)",
               [n](std::size_t k, const std::string& alt) {
                 return alt == "0" ? std::to_string(n - static_cast<std::int64_t>(k)) : alt;
               }) ||
      !bewerte(verzeichnisse.moeglichstnicht, tr("vorbereiten 2"),
               "autowahl abgebrochen (vorbereiten 2)",
               [](std::size_t, const std::string&) { return std::string("-1"); }) ||
      !bewerte(verzeichnisse.nicht, tr("vorbereiten 3"), "autowahl abgebrochen (vorbereiten 3)",
               [](std::size_t, const std::string&) { return std::string("-99"); }))
    return false;

  // The rows of each group, in list order.
  std::map<std::int32_t, std::vector<std::int32_t>> gruppen;
  for (std::int32_t r = 0; r < list.rowcount(); ++r)
    gruppen[static_cast<std::int32_t>(parseint64(list.getcellRaw(doppelt::gruppe, r)).value_or(0))]
        .push_back(r);
  frame.show();
  std::int64_t count = 0;
  std::int64_t total = 0;
  for (std::int32_t g = 1; g <= maxtrnr; ++g) {
    frame.setaktion(tr("automatische Auswahl"));
    frame.pos(g, maxtrnr, tr("Position:") + " " + std::to_string(g), false, true);
    if (abgebrochen()) {
      speicherfreigabe(false, "doppelte finden abgebrochen (3)");
      return false;
    }
    const auto it = gruppen.find(g);
    if (it == gruppen.end()) continue;
    const std::vector<std::int32_t>& rows = it->second;
    auto path = [&list](std::int32_t r) { return std::string(list.getcellRaw(doppelt::pfad, r)); };
    std::int32_t lowest = 9999;
    int existing = 0;
    for (const std::int32_t r : rows) {
      if (!fileexists(path(r))) continue;
      ++existing;
      lowest = std::min(lowest, score(r));
    }
    if (existing <= 1) continue;
    std::int32_t keeper = -1;
    std::int64_t best = -1;
    for (const std::int32_t r : rows) {
      if (score(r) != lowest) continue;
      const std::int64_t size = groesse(r);
      if (size > best && fileexists(path(r))) {
        best = size;
        keeper = r;
      }
    }
    if (keeper < 0) continue;
    autowahllog(2, "");
    for (const std::int32_t r : rows) {
      if (path(r) == path(keeper) || score(r) < -49 || !fileexists(path(r))) continue;
      autowahllog(0, path(r));
      ++count;
      const std::int64_t size = groesse(r);
      if (size > 0) total += size;
    }
    autowahllog(1, formattext(tr("Behaltene Datei: %s"), {path(keeper)}));
  }
  frame.closeframe();
  autowahllog(2, "");
  autowahllog(1, "");
  autowahllog(1, tr("Anzahl löschbare Duplikate:") + " " + std::to_string(count));
  if (total > 0) {
    char mb[32];
    std::snprintf(mb, sizeof mb, "%.2f", static_cast<double>(total) / 1048576.0);
    autowahllog(1,
                tr("Datenmenge der Dateien:") + " " + std::to_string(total) + " (" + mb + " MB)");
  }
  autowahllog(1, "");
  speicherfreigabe(false, "autom.dpAuswahl angeschlossen");
  return true;
}

bool logloeschen(const PcbLogzeile& melde) {
  bool weiter = true;
  auto loesche = [&](const std::string& datei) {
    if (!weiter || !fileexists(datei)) return;
    if (::unlink(datei.c_str()) == 0)
      weiter = melde(datei);
    else
      weiter = melde(tr("Fehler beim Löschen") + " " + errortext(errno) + " " + datei);
  };
  return fuehreaus(melde, [&](const std::string& line) {
    loesche(line);
    loesche(line + "(D)");
    return weiter;
  });
}

bool logverschieben(const std::string& ziel, bool mitverzeichnissen, const PcbLogzeile& melde) {
  const std::string t = includetrailingdelim(ziel);
  return fuehreaus(melde, [&](const std::string& line) {
    bool moved = false;
    if (mitverzeichnissen) {
      std::string folder = excludetrailingdelim(ordnervon(line));
      while (!folder.empty() && folder.front() == '/') folder.erase(0, 1);
      const std::string targetfolder = includetrailingdelim(t + folder);
      if (!directoryexists(targetfolder) && !forcefolder(targetfolder) &&
          !melde(formattext(tr("Fehler beim Verzeichnis anlegen: %s"), {targetfolder})))
        return false;
      const std::string target = targetfolder + dateinamevon(line);
      if (!fileexists(target)) moved = dateiverschieben(line, target, true);
    } else {
      const std::string stem = filenamenoext(line);
      const std::string name = dateinamevon(line);
      const std::string extension = name.substr(stem.size());
      for (int n = 1; n <= 25 && !moved; ++n) {
        const std::string target =
            n == 1 ? t + name : t + stem + "(" + std::to_string(n) + ")" + extension;
        if (!fileexists(target)) moved = dateiverschieben(line, target, true);
      }
    }
    return melde(moved ? line
                       : tr("Fehler beim Verschieben/Umbenennen") + " " + errortext(errno) + " " +
                             line);
  });
}

void auswertungabschliessen() {
  const std::string backup = pfadplus(programvalues().datafolder, konst::backupordner);
  forcefolder(backup);
  const std::string stamp = zeitstempel();
  for (const std::string& file : {dpworkfile(), dpautowahlfile()}) {
    if (!fileexists(file)) continue;
    const std::string target = pfadplus(backup, dateinamevon(file) + stamp);
    if (!dateiverschieben(file, target, true))
      messages().warning(tr("Fehler beim Verschieben/Umbenennen") + std::string(CR) +
                         dateinamevon(file) + " !");
  }
  speicherfreigabe(false, "Auswertung abschließen");
}

}  // namespace kb
