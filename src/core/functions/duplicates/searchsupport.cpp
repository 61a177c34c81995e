#include "functions/duplicates/searchsupport.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

#include "foundation/constants.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/crc32file.h"
#include "platform/fileops.h"
#include "processing/statusmodel.h"
#include "tables/textfile.h"
#include "tables/workinglists.h"

namespace kb {

namespace {

constexpr std::string_view herkunftkennung = "#HERKUNFT";

struct RArtname {
  RErgebnisart art;
  std::string_view suche;
  std::string_view modus;
};
constexpr RArtname artnamen[] = {
    {RErgebnisart::groesse, "kopien", "groesse"},
    {RErgebnisart::inhalt, "kopien", "vollstaendig"},
    {RErgebnisart::ohnetags, "kopien", "ohnetags"},
    {RErgebnisart::aehnlich, "dateiinformationen", ""},
    {RErgebnisart::sonstige, "sonstige", ""},
};

std::mutex artlock;
RErgebnisart gemerkteart = RErgebnisart::sonstige;

// The process file it belongs to: its size and CRC-32 ("size:crc"); empty when unreadable.
std::string kennzeichen(const std::string& file) {
  const std::int64_t size = dateigroesse(file);
  std::uint32_t crc = 0;
  TCRC32 checksum;
  if (size < 0 || (size > 0 && !checksum.GetCRC32(file, crc))) return {};
  return std::to_string(size) + ":" + std::to_string(crc);
}

// The record's lines: identifier, search, mode and the process file it belongs to.
std::vector<std::string> herkunftzeilen(const RArtname& name, const std::string& zeichen) {
  return {std::string(herkunftkennung), "suche=" + std::string(name.suche),
          "modus=" + std::string(name.modus), "prozessdatei=" + zeichen};
}

void schreibeherkunft(RErgebnisart art) {
  ::unlink(dpherkunftfile().c_str());
  const std::string zeichen = kennzeichen(dpworkfile());
  if (zeichen.empty()) return;
  for (const RArtname& name : artnamen) {
    if (name.art != art) continue;
    // Written quietly: without the record the result merely counts as of unknown origin.
    try {
      TTextFileWriter writer(dpherkunftfile(), false);
      for (const std::string& line : herkunftzeilen(name, zeichen)) writer.WriteLine(line);
      writer.close();
    } catch (const std::exception&) {
      ::unlink(dpherkunftfile().c_str());
    }
  }
}

// Rows of the current run's file list that are left out, in ascending order; a flag per row.
struct RAusgelassen {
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
  return row >= 0 && static_cast<std::size_t>(row) < flags.size() &&
         flags[static_cast<std::size_t>(row)] != 0;
}

std::string dpworkfile() {
  return pfadplus(programvalues().datafolder, konst::dpworkdatei);
}
std::string dpautowahlfile() {
  return pfadplus(programvalues().datafolder, konst::dpautowahllog);
}

std::string dpherkunftfile() {
  return pfadplus(programvalues().datafolder, konst::dpherkunftdatei);
}

void merkeergebnisart(RErgebnisart art) {
  std::lock_guard guard(artlock);
  gemerkteart = art;
}

RErgebnisart ergebnisart() {
  if (!fileexists(dpherkunftfile()) || !fileexists(dpworkfile())) return RErgebnisart::unbekannt;
  std::vector<std::string> lines;
  try {
    TTextFileReader reader(dpherkunftfile());
    while (!reader.EndOfFile() && lines.size() < 5) lines.push_back(reader.ReadLine());
  } catch (const std::exception&) {
    return RErgebnisart::unbekannt;
  }
  const std::string zeichen = kennzeichen(dpworkfile());
  if (zeichen.empty()) return RErgebnisart::unbekannt;
  for (const RArtname& name : artnamen)
    if (lines == herkunftzeilen(name, zeichen)) return name.art;
  return RErgebnisart::unbekannt;
}

bool deleteprocessfiles() {
  for (const auto& [path, name] : {std::pair{dpworkfile(), konst::dpworkdatei},
                                   std::pair{dpautowahlfile(), konst::dpautowahllog}}) {
    if (fileexists(path) && ::unlink(path.c_str()) != 0) {
      messages().warning(formattext(tr("Fehler beim löschen der Datei %s"), {name}));
      return false;
    }
  }
  ::unlink(dpherkunftfile().c_str());
  return true;
}

namespace {
std::atomic<bool> gespeichert{true};
}  // namespace

void savedoppelt() {
  RErgebnisart art = RErgebnisart::sonstige;
  {
    std::lock_guard guard(artlock);
    std::swap(art, gemerkteart);
  }
  ar_doppelt_removesparerow();
  TdynGrid& result = ar_doppelt();
  gespeichert = true;
  if (result.rowcount() > 0 && !result.getcellRaw(doppelt::pfad, 0).empty()) {
    if (result.savetofile(dpworkfile(), konst::doppeltkennung)) {
      schreibeherkunft(art);
    } else {
      gespeichert = false;
      messages().warning(tr("Prozess konnte nicht gespeichert werden!"));
    }
  }
}

bool doppeltgespeichert() {
  return gespeichert;
}

bool filelistready() {
  const TdynGrid& files = ar_Dateien();
  if (files.rowcount() >= 1 && files.getcellRaw(dateien::pfad, 0).size() > 1) return true;
  messages().information(tr("Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!"));
  return false;
}

bool beginsearch(const RSuchHooks& hooks, bool fragen) {
  if (!filelistready()) return false;
  if (fragen && !messages().confirmation(tr("Wollen die gewählte Funktion jetzt starten?")))
    return false;
  merkeergebnisart(RErgebnisart::sonstige);
  if (hooks.functionstarted) hooks.functionstarted();
  speicherfreigabe(false, "Funktionsstart");
  ausgelassenermitteln();
  return true;
}

bool resetresult() {
  if (!deleteprocessfiles()) return false;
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
  ar_doppelt_addpair(files.getcellRaw(dateien::pfad, a), files.getcellRaw(dateien::info, a),
                     files.getcellRaw(dateien::groesse, a), files.getcellRaw(dateien::pfad, b),
                     files.getcellRaw(dateien::info, b), files.getcellRaw(dateien::groesse, b),
                     detail1, detail2);
}

void ausgelassenemelden() {
  const TdynGrid& files = ar_Dateien();
  for (const std::int32_t r : ausgelassene().rows) {
    if (r >= files.rowcount()) continue;
    statusframe().addlog(files.getcellRaw(dateien::pfad, r),
                         tr("Der Pfad enthält \"¡\" oder einen Zeilenumbruch und kann nicht in "
                            "der Ergebnisliste gespeichert werden; die Datei wurde nicht "
                            "durchsucht."));
  }
}

}  // namespace kb
