/*
 * Saves the duplicate list as the process file in the data folder and reads it back, either into a
 * given table, into the duplicate list, or as groups. Next to the process file it writes a short
 * origin record. The record holds four lines: a marker, the search, the mode, and the size and
 * CRC-32 of the process file it was written for. A search states its kind through
 * `merkeergebnisart` under `artlock`, and `ergebnisspeichern` takes that kind and resets it to
 * `sonstige`. `ergebnisart` only trusts a record whose lines match exactly those rebuilt from the
 * present process file.
 */
#include "functions/duplicates/resultfile.h"

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>

#include "foundation/constants.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/crc32file.h"
#include "platform/fileops.h"
#include "tables/textfile.h"
#include "tables/workinglists.h"

namespace kb {

namespace {

constexpr std::string_view herkunftkennung = "#HERKUNFT";

// One row of the record table: the search and mode lines written for a kind; the three copy-search
// kinds share "kopien" and differ only in the mode.
struct RArtname {
  RErgebnisart art;
  std::string_view suche;
  std::string_view modus;
};
// `unbekannt` has no row here, so neither writing nor reading the record can ever produce it from
// the table.
constexpr RArtname artnamen[] = {
    {RErgebnisart::groesse, "kopien", "groesse"},
    {RErgebnisart::inhalt, "kopien", "vollstaendig"},
    {RErgebnisart::ohnetags, "kopien", "ohnetags"},
    {RErgebnisart::aehnlich, "dateiinformationen", ""},
    {RErgebnisart::sonstige, "sonstige", ""},
};

std::mutex artlock;
// Set by the search through `merkeergebnisart` and taken by `ergebnisspeichern`, which may run
// elsewhere, hence the mutex.
RErgebnisart gemerkteart = RErgebnisart::sonstige;

// The process file it belongs to: its size and CRC-32 ("size:crc"); empty when unreadable.
std::string kennzeichen(const std::string& file) {
  const std::int64_t size = dateigroesse(file);
  std::uint32_t crc = 0;
  TCRC32 checksum;
  // An empty file skips the CRC and gives "0:0"; a negative size means the file could not be read.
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
  // Without a fingerprint the record could never be matched, so none is written.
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

// A recorded size: none when the cell is empty or holds no size.
std::optional<std::int64_t> groesseaus(std::string_view cell) {
  // A negative number counts as no size, like an empty or non-numeric cell.
  const auto stored = parseint64(cell);
  if (stored && *stored >= 0) return stored;
  return std::nullopt;
}

}  // namespace

std::string dpworkfile() {
  return pfadplus(programvalues().datafolder, konst::dpworkdatei);
}

std::string dpherkunftfile() {
  return pfadplus(programvalues().datafolder, konst::dpherkunftdatei);
}

bool ergebnisvorhanden() {
  return fileexists(dpworkfile());
}

void merkeergebnisart(RErgebnisart art) {
  std::lock_guard guard(artlock);
  gemerkteart = art;
}

RErgebnisart ergebnisart() {
  // Both files are needed: a record alone has nothing to vouch for.
  if (!fileexists(dpherkunftfile()) || !fileexists(dpworkfile())) return RErgebnisart::unbekannt;
  std::vector<std::string> lines;
  try {
    TTextFileReader reader(dpherkunftfile());
    while (!reader.EndOfFile() && lines.size() < 5) lines.push_back(reader.ReadLine());
  } catch (const std::exception&) {
    return RErgebnisart::unbekannt;
  }
  // The fingerprint is taken again from the present process file, so a process file replaced after
  // the record was written no longer matches.
  const std::string zeichen = kennzeichen(dpworkfile());
  if (zeichen.empty()) return RErgebnisart::unbekannt;
  for (const RArtname& name : artnamen)
    if (lines == herkunftzeilen(name, zeichen)) return name.art;
  return RErgebnisart::unbekannt;
}

bool ergebnisspeichern(TdynGrid& list) {
  RErgebnisart art = RErgebnisart::sonstige;
  {
    std::lock_guard guard(artlock);
    // Takes the stated kind and leaves `sonstige` behind, so a later save without a new statement
    // records `sonstige`.
    std::swap(art, gemerkteart);
  }
  // An empty list, or one whose first row has no path, writes nothing and counts as success; the
  // stated kind is still used up.
  if (list.rowcount() <= 0 || list.getcellRaw(doppelt::pfad, 0).empty()) return true;
  if (!list.savetofile(dpworkfile(), konst::doppeltkennung)) {
    messages().warning(tr("Prozess konnte nicht gespeichert werden!"));
    return false;
  }
  // Written only after the process file itself, because its fingerprint is taken from that file.
  schreibeherkunft(art);
  return true;
}

std::string keinedatentext() {
  return tr(
      "Keine Daten für die gewählte Verarbeitung gefunden, möglicherweise wurde die vorherige "
      "Funktion nicht ausgeführt oder lieferte kein Ergebnis.");
}

std::string ladestatustext(RLadestatus status) {
  switch (status) {
    case RLadestatus::keinedaten:
      return keinedatentext();
    case RLadestatus::fehler:
      return tr("Fehler beim Laden des Prozesses!");
    case RLadestatus::ok:
      break;
  }
  // `ok` has no text; the front end shows nothing for it.
  return {};
}

RLadestatus ergebnisladen(TdynGrid& list) {
  // Checked first: the table's own loader would warn about a missing file, which is no fault.
  if (!ergebnisvorhanden()) return RLadestatus::keinedaten;
  list.setcolcount(doppelt::spalten);
  return list.loadfromfile(dpworkfile(), konst::doppeltkennung) ? RLadestatus::ok
                                                                : RLadestatus::fehler;
}

RLadestatus ladeprozess(std::int32_t& maxtrnr) {
  maxtrnr = 0;
  // Checked before clearing, so with no saved result the duplicate list keeps what it holds.
  if (!ergebnisvorhanden()) return RLadestatus::keinedaten;
  ar_doppelt_clear();
  TdynGrid& list = ar_doppelt();
  const RLadestatus status = ergebnisladen(list);
  if (status != RLadestatus::ok) return status;
  ar_doppelt_removesparerow();
  // Rows without a readable group number count as 0 and never raise the maximum.
  for (std::int32_t r = 0; r < list.rowcount(); ++r)
    maxtrnr = std::max<std::int32_t>(
        maxtrnr,
        static_cast<std::int32_t>(parseint32(list.getcellRaw(doppelt::gruppe, r)).value_or(0)));
  return RLadestatus::ok;
}

std::int64_t ergebnisnummer(const TdynGrid& list, std::int32_t row) {
  return parseint64(list.getcellRaw(doppelt::gruppe, row)).value_or(0);
}

std::vector<std::int32_t> ergebnisreihenfolge(const TdynGrid& list) {
  std::vector<std::pair<std::int64_t, std::int32_t>> keyed;
  for (std::int32_t r = 0; r < list.rowcount(); ++r)
    if (!list.getcellRaw(doppelt::pfad, r).empty()) keyed.emplace_back(ergebnisnummer(list, r), r);
  // Pairs of number and row: sorting them keeps the list order within a group.
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::int32_t> rows;
  rows.reserve(keyed.size());
  for (const auto& [nummer, row] : keyed) rows.push_back(row);
  return rows;
}

std::vector<RErgebnisgruppe> ergebnisgruppen(const TdynGrid& list) {
  std::vector<RErgebnisgruppe> gruppen;
  for (const std::int32_t r : ergebnisreihenfolge(list)) {
    const std::int64_t nummer = ergebnisnummer(list, r);
    // The rows arrive sorted, so a change of number always starts a new group and each number
    // forms exactly one group.
    if (gruppen.empty() || gruppen.back().nummer != nummer) gruppen.push_back({nummer, {}});
    RErgebnisdatei datei;
    datei.pfad = list.getcell(doppelt::pfad, r);
    datei.info = list.getcell(doppelt::info, r);
    datei.groesse = groesseaus(list.getcellRaw(doppelt::groesse, r));
    datei.markierung = list.getcell(doppelt::markierung, r);
    datei.detail = list.getcell(doppelt::detail, r);
    gruppen.back().dateien.push_back(std::move(datei));
  }
  return gruppen;
}

void ergebnisliste(const std::vector<RErgebnisgruppe>& gruppen, TdynGrid& list) {
  list.setcolcount(doppelt::spalten);
  list.clearlikestringgrid();
  std::int32_t rows = 0;
  for (const RErgebnisgruppe& gruppe : gruppen)
    rows += static_cast<std::int32_t>(gruppe.dateien.size());
  // The total of all groups is set first; the loop below then fills rows 0 to total-1 in order.
  list.setrowcount(rows);
  std::int32_t r = 0;
  for (const RErgebnisgruppe& gruppe : gruppen) {
    for (const RErgebnisdatei& datei : gruppe.dateien) {
      list.setcell(doppelt::pfad, r, datei.pfad);
      list.setcell(doppelt::info, r, datei.info);
      list.setcell(doppelt::groesse, r, datei.groesse ? std::to_string(*datei.groesse) : "");
      list.setcell(doppelt::gruppe, r, std::to_string(gruppe.nummer));
      list.setcell(doppelt::markierung, r, datei.markierung);
      list.setcell(doppelt::detail, r, datei.detail);
      ++r;
    }
  }
}

RErgebnis leseergebnis() {
  RErgebnis ergebnis;
  // A local table, so reading the result as groups leaves the duplicate list untouched.
  TdynGrid list("dp_work");
  ergebnis.status = ergebnisladen(list);
  if (ergebnis.status == RLadestatus::ok) ergebnis.gruppen = ergebnisgruppen(list);
  return ergebnis;
}

}  // namespace kb
