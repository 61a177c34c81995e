/*
 * Keeps a record table in memory as `TDbColumn` columns, with one `RRowInf` per row, and writes
 * changes through to record files via the file handler base. Members touching `fdaten` or
 * `fdbrowsinf` take `fcs_Base` through `RLock`, except the unlocked helpers, whose callers hold
 * it. A cell holding only the esc mark stands for a value left in the file: `getcell` and
 * `db_getrow` reload such rows, while searches and `cellequals` skip them. `db_addrow` marks rows
 * 'C', updates mark 'U', deletes mark 'D', and state 0 counts as deleted. `TDBdyngridimport`
 * converts old-revision files by rebuilding them through a fresh `TDbDynGrid`.
 */
#include "recordstore/dbdyngrid.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "platform/codepages.h"

namespace kb {

namespace {

// Only a cell of exactly one esc character is the mark; longer text beginning with it is an
// ordinary value.
bool isesc(std::string_view v) {
  return v.size() == 1 && v[0] == TDbDynGridFileHandler::esc;
}

// Splits at tabs. A trailing tab adds no empty last part, so "a\tb\t" gives "a", "b", while
// "a\t\tb" gives "a", "", "b"; an empty field gives no parts.
std::vector<std::string> splitsub(std::string_view field) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < field.size()) {
    const auto end = field.find('\t', start);
    if (end == std::string_view::npos) {
      parts.emplace_back(field.substr(start));
      break;
    }
    parts.emplace_back(field.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Every part is followed by a tab, so parts "a", "b" give "a\tb\t".
std::string joinsub(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += p + "\t";
  return out;
}

// Scoped lock: `Leave` runs on every exit from the scope, exceptions included.
struct RLock {
  explicit RLock(TExtCriticalSection& section) : section_(section) { section_.Enter(0); }
  ~RLock() { section_.Leave(0); }
  TExtCriticalSection& section_;
};

}  // namespace

TDbDynGrid::TDbDynGrid(std::string setdebugname) : TDbDynGridFileHandler(std::move(setdebugname)) {}

TDbDynGrid::~TDbDynGrid() {
  db_done();
}

// Each column is sized to `fmrc`, the allocated rows, not to the visible row count `ferc`.
void TDbDynGrid::setcolcount_i(std::int64_t columns) {
  fdaten.resize(static_cast<std::size_t>(columns));
  for (auto& column : fdaten) column.resize(static_cast<std::size_t>(fmrc));
}

// `ferc` is the visible count, and `fmrc` is that count rounded up to a block multiple. The block
// only grows until a clear: with 120000 rows the 50000 and 100000 steps apply, so the block
// becomes 100000 and 200000 rows are allocated.
void TDbDynGrid::setrowcount_i(std::int64_t rows) {
  ferc = rows;
  std::int64_t block = fdatamemblockcurrent;
  for (const std::int64_t candidate : {50000LL, 100000LL, 500000LL, 1000000LL})
    if (rows > candidate) block = std::max(block, candidate);
  fdatamemblockcurrent = block;
  const std::int64_t wanted = (rows + block - 1) / block * block;
  // When the rounded size is unchanged, nothing is resized, so most single-row growth costs no
  // allocation.
  if (wanted == fmrc) return;
  fmrc = wanted;
  for (auto& column : fdaten) column.resize(static_cast<std::size_t>(fmrc));
  fdbrowsinf.reserve(static_cast<std::size_t>(fmrc));  // exactly one block more, not double
  fdbrowsinf.resize(static_cast<std::size_t>(fmrc));
}

// The caller must hold `fcs_Base`. The column count is kept, the block size returns to 10000, and
// a table with columns is left holding one row.
void TDbDynGrid::clearlocked() {
  const std::int64_t columns = colcount();
  fdaten.clear();
  fdbrowsinf.clear();
  fdbrowsinfdeleted.clear();
  fmrc = 0;
  ferc = 0;
  fdatamemblockcurrent = 10000;
  setcolcount_i(columns);
  if (columns > 0) setrowcount_i(1);
}

bool TDbDynGrid::db_createfile(const std::string& datei, std::int64_t cc,
                               const Rindexeinstellungen& indexeinst, const std::string& ctype,
                               const std::vector<std::string>& cparameter) {
  RLock lock(fcs_Base);
  return dbf_createfile(datei, cc, indexeinst, ctype, cparameter);
}

// Mode 0 makes add, update and delete refuse until the next successful `db_init`.
bool TDbDynGrid::db_done() {
  RLock lock(fcs_Base);
  fdatamemblockcurrent = 10000;
  dbf_closeallfiles();
  Fdbfiles.clear();
  fdbmode = 0;
  return true;
}

// Order: close everything, clear to one column, check the folder and names, then for each file
// check its revision, convert it if needed and load it. Any exception becomes a warning, sets mode
// 0 and returns false.
bool TDbDynGrid::db_init(const std::string& dpfad, const std::vector<std::string>& dnamen,
                         std::uint8_t memorymode) {
  try {
    db_done();
    {
      RLock lock(fcs_Base);
      setcolcount_i(1);
      clearlocked();
    }
    const std::string path = includetrailingdelim(trim(dpfad));
    if (trim(dpfad).empty() || !directoryexists(path)) {
      warn(formattext(tr("Pfad %s existiert nicht!"), {path}));
      return false;
    }
    if (dnamen.empty()) {
      warn("db_init() " +
           tr("Init Fehler (laden): es muss mindestens eine Datei übergeben werden!"));
      return false;
    }
    fdbmemorymode = memorymode;
    fdbpfad = path;
    fdbnamen.clear();
    // Names keep their case: on this system two names that differ in case are two files.
    for (const auto& name : dnamen) fdbnamen.push_back({trim(name), 0});
    fdbmode = 1;
    fdbfileupdateaktiv = true;
    fdbfileupdateonsetcell = false;
    // -1 until the first file is loaded; every later file must bring the same column count.
    std::int64_t columns = -1;
    for (std::size_t i = 0; i < fdbnamen.size(); ++i) {
      const std::string datei = filepath(i);
      bool convertible = false;
      if (!TDBdyngridimport::checkheaderrevision(datei, convertible)) {
        warn("db_init() " + tr("Init Fehler (checkheaderrevision): ") + std::string(CR) +
             fdbnamen[i].dbname + "!");
        fdbmode = 0;
        return false;
      }
      // Old revisions are converted in place before loading; a failed conversion aborts the whole
      // init.
      if (convertible) {
        messages().information(
            "\"" + fdbnamen[i].dbname + ".db\"" + std::string(LFCR) +
            tr("Es muss eine Datenkonvertierung durchgeführt werden. Dieser Vorgang passiert voll "
               "automatisch, benötigt aber einige Zeit!") +
            std::string(LFCR) + std::string(LFCR) +
            tr("Nach Abschluss der Konvertierung können Sie wie gewohnt weiter arbeiten."));
        if (!TDBdyngridimport::convert(datei)) {
          fdbmode = 0;
          return false;
        }
      }
      // The lock covers only the loading, not the message boxes or the conversion above.
      RLock lock(fcs_Base);
      if (!dbf_addloadfile(i))
        throw std::runtime_error(tr("Init Fehler (laden): ") + fdbnamen[i].dbname + "!");
      if (columns >= 0 && columns != colcount())
        throw std::runtime_error(
            tr("Sie haben mehrere Dateien mit unterschiedlichem CC geladen, "
               "laden Sie die Datein einzeln!"));
      columns = colcount();
    }
    return true;
  } catch (const std::exception& e) {
    warn("db_init() Exception: " + std::string(e.what()));
    fdbmode = 0;
    return false;
  }
}

// The export callback is set only for the duration of this one init, which uses memory mode 0.
bool TDbDynGrid::db_initexport(const std::string& dpfad, const std::vector<std::string>& dnamen,
                               TExportEvent dsCallback) {
  FdbExportEvent = std::move(dsCallback);
  const bool result = db_init(dpfad, dnamen, 0);
  FdbExportEvent = nullptr;
  return result;
}

// Returns the new row index, or -1 when no file is open or the column count differs.
std::int64_t TDbDynGrid::db_addrow(const dbrowdata& newdata) {
  const std::string tag = "TDbDynGrid: addrow: ";
  if (fdbmode <= 0) {
    warn(modetext(tag));
    return -1;
  }
  if (static_cast<std::int64_t>(newdata.size()) != colcount()) {
    warn(tag + tr("Übergebene Spaltenanzahl stimmt nicht!"));
    return -1;
  }
  RLock lock(fcs_Base);
  std::int64_t r = ferc - 1;
  // The last row is reused when its state is 0, as with the single row a cleared table holds;
  // otherwise the table grows by one.
  if (r < 0 || fdbrowsinf[static_cast<std::size_t>(r)].state != 0) {
    r = ferc;
    setrowcount_i(ferc + 1);
  }
  // The new row is marked 'C' with every other field -1.
  fdbrowsinf[static_cast<std::size_t>(r)] = RRowInf{'C', -1, -1, -1, -1};
  for (std::size_t k = 0; k < newdata.size(); ++k)
    fdaten[k].assign(static_cast<std::size_t>(r), dbf_cleanvalue(newdata[k]));
  // A failed write-through only warns: the row stays in memory and its index is returned.
  if (fdbfileupdateaktiv && !dbf_fileupdate(r))
    warn(tag + "row (" + std::to_string(r) + ") " + tr("Fehler beim Updaten der Datei!") +
         quelle());
  return r;
}

bool TDbDynGrid::db_checkrow(std::int64_t r) {
  RLock lock(fcs_Base);
  return checkrowlocked(r);
}

// Valid only inside the visible rows and with a state other than 0 or 'C'.
bool TDbDynGrid::checkrowlocked(std::int64_t r) const {
  if (r < 0 || r >= ferc) return false;
  const RRowInf& inf = fdbrowsinf[static_cast<std::size_t>(r)];
  return inf.state != 0 && inf.state != 'C';
}

bool TDbDynGrid::db_updaterow(std::int64_t r, const dbrowdata& updateddata) {
  const std::string tag = "TDbDynGrid: updaterow: ";
  if (fdbmode <= 0) {
    warn(modetext(tag));
    return false;
  }
  if (static_cast<std::int64_t>(updateddata.size()) != colcount()) {
    warn(tag + tr("Übergebene Spaltenanzahl stimmt nicht!"));
    return false;
  }
  RLock lock(fcs_Base);
  if (!checkrowlocked(r)) {
    warn(tag + tr("Zeile wurde gelöscht"));
    return false;
  }
  RRowInf& inf = fdbrowsinf[static_cast<std::size_t>(r)];
  if (inf.state != 'C') inf.state = 'U';
  for (std::size_t k = 0; k < updateddata.size(); ++k)
    fdaten[k].assign(static_cast<std::size_t>(r), dbf_cleanvalue(updateddata[k]));
  if (fdbfileupdateaktiv && !dbf_fileupdate(r)) {
    warn(tag + "row (" + std::to_string(r) + ") " + tr("Fehler beim Updaten der Datei!") +
         quelle());
    return false;
  }
  return true;
}

bool TDbDynGrid::db_delrow(std::int64_t r) {
  if (fdbmode <= 0) {
    warn(modetext("TDbDynGrid: deleterow: "));
    return false;
  }
  RLock lock(fcs_Base);
  if (r < 0 || r >= ferc) {
    warn("TDbDynGrid: deleterow " + tr("Außerhalb Bereich"));
    return false;
  }
  RRowInf& inf = fdbrowsinf[static_cast<std::size_t>(r)];
  // Deleting a 'C' row is treated as a program error and throws rather than returning false.
  if (inf.state == 'C')
    throw std::logic_error("TDbDynGrid: delrow: row (" + std::to_string(r) +
                           ") interne dbrowsinf nicht setzbar! (ist dbcreate)");
  if (inf.state == 0) {
    warn("TDbDynGrid: deleterow: " + tr("Zeile wurde gelöscht"));
    return false;
  }
  inf.state = 'D';
  // The cells are emptied after the file update, and even when it fails; the result reports the
  // file update.
  const bool ok = !fdbfileupdateaktiv || dbf_fileupdate(r);
  for (auto& column : fdaten) column.assign(static_cast<std::size_t>(r), "");
  return ok;
}

// Copies every column of the row. If any cell is the esc mark, the whole row is reloaded from the
// file into `dbdata`.
bool TDbDynGrid::db_getrow(std::int64_t r, dbrowdata& dbdata) {
  RLock lock(fcs_Base);
  if (!checkrowlocked(r)) {
    warn("TDbDynGrid: getrow: " + tr("Zeile wurde gelöscht"));
    return false;
  }
  dbdata.clear();
  bool missing = false;
  for (auto& column : fdaten) {
    dbdata.emplace_back(column.view(static_cast<std::size_t>(r)));
    if (isesc(dbdata.back())) missing = true;
  }
  if (!missing) return true;
  if (!dbfgetrowfromfile(r, dbdata)) {
    warn("TDbDynGrid: db_getrow: " + tr("Nachladen aus Datei nicht möglich!") + quelle());
    return false;
  }
  return true;
}

// No lock is taken. A row with file -1, as rows from `db_addrow` have, reports nothing.
bool TDbDynGrid::db_getrecinf(std::int64_t r, std::string& dname, std::int64_t& rec) const {
  if (r < 0 || r >= ferc) return false;
  const RRowInf& inf = fdbrowsinf[static_cast<std::size_t>(r)];
  if (inf.file < 0) return false;
  dname = fdbnamen[static_cast<std::size_t>(inf.file)].dbname;
  rec = inf.recnr;
  return true;
}

std::string TDbDynGrid::db_getdbfilesinf() const {
  std::string text;
  for (const auto& file : Fdbfiles)
    text += file.dateinamepfad + " offen:" + (file.isopen ? "J" : "N") +
            " readonly:" + (file.readonly ? "J" : "N") + "\r";
  return text;
}

std::string TDbDynGrid::rowinformation(std::int64_t r) const {
  if (r < 0 || r >= ferc) return std::string();
  return rowinftext(fdbrowsinf[static_cast<std::size_t>(r)]);
}

// Unlocked: the view points into column storage and is only usable while the caller holds
// `fcs_Base`.
std::string_view TDbDynGrid::cellview(std::int64_t c, std::int64_t r) const {
  if (c < 0 || c >= colcount() || r < 0 || r >= rowcount()) return {};
  return fdaten[static_cast<std::size_t>(c)].view(static_cast<std::size_t>(r));
}

// A cell holding the esc mark never matches, not even the text of the mark itself.
bool TDbDynGrid::cellequals(std::int64_t c, std::int64_t r, std::string_view text) {
  RLock lock(fcs_Base);
  const std::string_view cell = cellview(c, r);
  return !isesc(cell) && cell == text;
}

std::string TDbDynGrid::getcellRaw(std::int64_t c, std::int64_t r) {
  RLock lock(fcs_Base);
  return std::string(cellview(c, r));
}

std::string TDbDynGrid::getcell(std::int64_t c, std::int64_t r) {
  if (c < 0 || c >= colcount()) {
    warn("TDbDynGrid: getcell: col (" + std::to_string(c) + ")  " + tr("Außerhalb Bereich") +
         quelle());
    return std::string();
  }
  if (r < 0 || r >= rowcount()) {
    warn("TDbDynGrid: getcell: row (" + std::to_string(r) + ")  " + tr("Außerhalb Bereich") +
         quelle());
    return std::string();
  }
  // Copied under the lock: a writer may grow the columns meanwhile.
  const std::string cell = getcellRaw(c, r);
  // A marked cell costs a full row reload, which fails for deleted and 'C' rows.
  if (!isesc(cell)) return cell;
  dbrowdata row;
  if (!db_getrow(r, row)) {
    warn("TDbDynGrid: getcell: " + tr("Nachladen aus Datei nicht möglich!"));
    return std::string();
  }
  return row[static_cast<std::size_t>(c)];
}

// Always writes to memory. Only when write-through on `setcell` is enabled (`db_init` switches it
// off), a file is open and updates are active is the row marked and the file updated; a failed
// update throws, unlike in `db_updaterow`.
void TDbDynGrid::setcell(std::int64_t c, std::int64_t r, std::string_view strdaten) {
  if (c < 0 || c >= colcount()) {
    warn("TDbDynGrid: setcell: col (" + std::to_string(c) + ")  " + tr("Außerhalb Bereich") +
         quelle());
    return;
  }
  if (r < 0 || r >= rowcount()) {
    warn("TDbDynGrid: setcell: row (" + std::to_string(r) + ")  " + tr("Außerhalb Bereich") +
         quelle());
    return;
  }
  RLock lock(fcs_Base);
  fdaten[static_cast<std::size_t>(c)].assign(static_cast<std::size_t>(r), dbf_cleanvalue(strdaten));
  if (fdbfileupdateonsetcell && fdbmode > 0 && fdbfileupdateaktiv) {
    RRowInf& inf = fdbrowsinf[static_cast<std::size_t>(r)];
    if (inf.state == 0) {
      warn("TDbDynGrid: updaterowonsetcell: " + tr("Zeile wurde gelöscht"));
      return;
    }
    if (inf.state != 'C') inf.state = 'U';
    if (!dbf_fileupdate(r))
      throw std::runtime_error("TdynGrid: setcell: row (" + std::to_string(r) +
                               ") Fehler beim Updaten der Datei!");
  }
}

// Searches from `optrowoffset` (negative counts as 0) to the end, ASCII case-insensitive. Cells
// not yet loaded are skipped, so their values are never found.
std::int64_t TDbDynGrid::indexofCIS(std::string_view ssearchkey, std::int64_t col,
                                    std::int64_t optrowoffset) {
  RLock lock(fcs_Base);
  if (col < 0 || col >= colcount()) return -1;
  for (std::int64_t r = std::max<std::int64_t>(0, optrowoffset); r < rowcount(); ++r) {
    const std::string_view cell = cellview(col, r);
    if (!isesc(cell) && sameascii_ci(cell, ssearchkey)) return r;
  }
  return -1;
}

std::int64_t TDbDynGrid::indexof(std::string_view ssearchkey, std::int64_t col,
                                 std::int64_t optrowoffset) {
  RLock lock(fcs_Base);
  if (col < 0 || col >= colcount()) return -1;
  for (std::int64_t r = std::max<std::int64_t>(0, optrowoffset); r < rowcount(); ++r) {
    const std::string_view cell = cellview(col, r);
    if (!isesc(cell) && cell == ssearchkey) return r;
  }
  return -1;
}

// Sub-fields count from 1, and the result is trimmed: in "a\t b\t" sub-field 2 is "b".
std::string TDbDynGrid::getsubfield(std::string_view field, std::size_t subindex) {
  if (field.empty() || subindex < 1) return std::string();
  const auto parts = splitsub(field);
  if (subindex > parts.size()) return std::string();
  return trim(parts[subindex - 1]);
}

// Grows the list to `subindex` parts. Setting sub-field 3 of "a\t" to "x" gives "a\t\tx\t". An
// empty field is refused, which is why `createsubfieldstring` starts fields as tabs.
bool TDbDynGrid::setsubfield(std::string& field, std::size_t subindex, std::string_view wert) {
  if (field.empty() || subindex < 1) return false;
  auto parts = splitsub(field);
  if (parts.size() < subindex) parts.resize(subindex);
  parts[subindex - 1] = std::string(wert);
  field = joinsub(parts);
  return true;
}

// n tabs make n empty sub-fields: "\t\t\t" splits into three empty parts.
std::string TDbDynGrid::createsubfieldstring(std::size_t subfields) {
  return std::string(subfields, '\t');
}

// One rule per position; positions past the rule list keep the first field's value. The result has
// as many parts as the longer input.
bool TDbDynGrid::mergesubfields(std::string_view subfields1, std::string_view subfields2,
                                const std::vector<mergesubfieldrule>& rules,
                                std::string& subfields) {
  if (subfields1.empty() && subfields2.empty()) {
    messages().warning(tr("mergefields mit zwei leeren feldern nicht möglich!"));
    return false;
  }
  const auto a = splitsub(subfields1);
  const auto b = splitsub(subfields2);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string first = i < a.size() ? a[i] : std::string();
    const std::string second = i < b.size() ? b[i] : std::string();
    const auto rule = i < rules.size() ? rules[i] : mergesubfieldrule::mergesubfields_default;
    switch (rule) {
      case mergesubfieldrule::mergesubfields_use2:
        out.push_back(second);
        break;
      case mergesubfieldrule::mergesubfields_pref1:
        out.push_back(!first.empty() ? first : second);
        break;
      case mergesubfieldrule::mergesubfields_pref2:
        out.push_back(!second.empty() ? second : first);
        break;
      default:
        out.push_back(first);
        break;
    }
  }
  subfields = joinsub(out);
  return true;
}

bool TDBdyngridimport::checkheaderrevision(const std::string& datei, bool& istkonvertierbaredatei) {
  istkonvertierbaredatei = false;
  if (!fileexists(datei)) {
    messages().warning("TDBdyngridimport DoConvert(): " +
                       formattext(tr("%s existiert nicht!"), {datei}));
    return false;
  }
  std::ifstream in(datei, std::ios::binary);
  char head[16] = {};
  in.read(head, 16);
  // Needs 16 readable bytes starting with "#DB" and a nonzero byte 15; byte 15 equal to 'A' or 'B'
  // marks a file to convert.
  if (in.gcount() < 16 || std::memcmp(head, "#DB", 3) != 0 || head[15] == 0) {
    messages().warning("checkheader(): " + tr("Headerprüfung fehlgeschlagen"));
    return false;
  }
  istkonvertierbaredatei = head[15] == 'A' || head[15] == 'B';
  return true;
}

bool TDBdyngridimport::convert(const std::string& datei, const std::function<void(int)>& progress) {
  timeval now{};
  ::gettimeofday(&now, nullptr);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
  // Backup name: file name, ".oldrevision", the local time and a three-digit millisecond part; 45
  // ms gives 1045 and then "045".
  const std::string backup =
      datei + ".oldrevision" + stamp + std::to_string(1000 + now.tv_usec / 1000).substr(1);
  // The old file is renamed first so the rebuilt file can be created under the original name.
  if (!renamenoreplace(datei, backup)) {
    messages().warning("TDBdyngridimport DoConvert(): " +
                       formattext(tr("%s konnte nicht umbenannt werden!"), {datei}));
    return false;
  }
  try {
    std::ifstream in(backup, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    // Lines end at CR; LF and zero bytes are ignored; every line ends with 0xA1.
    std::vector<std::string> lines;
    std::string line;
    for (const char c : content) {
      if (c == '\r') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\n' && c != '\0') {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
    for (auto& l : lines)
      if (l.empty() || l.back() != '\xA1') l += '\xA1';
    if (lines.empty() || lines.front().rfind("#DB", 0) != 0)
      throw std::runtime_error(
          tr("Dies ist keine für diesen Betriebsmodus gültige Datei! (DATEIKENNUNG)"));
    // Text after the last separator is dropped: "a\xA1b" gives only "a". Each line was closed with
    // 0xA1 above, so its last field is kept.
    auto split = [](const std::string& text, char separator) {
      std::vector<std::string> parts;
      std::size_t start = 0;
      for (;;) {
        const auto end = text.find(separator, start);
        if (end == std::string::npos) break;
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
      }
      return parts;
    };
    // "#DB", a separator, then DC, the revision letter, CC and the index settings.
    const std::string& first = lines.front();
    // The header fields start after "#DB", skipping one separator if it follows directly.
    const auto headerparts =
        split(first.substr(first.size() > 3 && first[3] == '\xA1' ? 4 : 3), '\xA1');
    if (headerparts.size() < 4)
      throw std::runtime_error(tr("Dies ist keine gültige Datei! (HEADER CC/Einst)"));
    const std::string dc = trim(headerparts[0]);
    const std::string cc = trim(headerparts[2]);
    if (!parseint64(dc))
      throw std::runtime_error(tr("Dies ist keine für diesen Betriebsmodus gültige Datei! (DC)"));
    // A record file has at most 60 columns (one index setting byte each).
    if (!parseint64(cc) || *parseint64(cc) < 1 || *parseint64(cc) > 60)
      throw std::runtime_error(tr("Dies ist keine für diesen Betriebsmodus gültige Datei! (CC)"));
    Rindexeinstellungen settings;
    // '1' sets an index flag and any other character clears it; the list is then padded or cut to
    // the column count.
    for (const char c : trim(headerparts[3])) settings.push_back(c == '1');
    const auto columns = static_cast<std::size_t>(*parseint64(cc));
    settings.resize(columns, false);
    {
      // The importer lives only in this block, so its files are closed before the function
      // returns.
      TDbDynGrid importer("Importer");
      if (!importer.db_createfile(datei, static_cast<std::int64_t>(columns), settings, "", {}))
        throw std::runtime_error("Datei " + datei +
                                 " kann nicht reinitialisiert werden! db_createfile()");
      if (!importer.db_init(ordnervon(datei), {filenamenoext(datei)}, 5))
        throw std::runtime_error("Datei " + datei +
                                 " kann nicht reinitialisiert werden! db_init()");
      // At least 1, so the progress division never divides by zero.
      const std::int64_t total = std::max<std::int64_t>(1, *parseint64(dc));
      std::int64_t n = 0;
      for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& record = lines[i];
        // Lines of 14 characters or fewer are skipped and not counted.
        if (record.size() <= 14) continue;
        ++n;
        if (static_cast<unsigned char>(record[0]) != 0xBF)
          throw std::runtime_error("Lesefehler(Start) bei pos " + std::to_string(n));
        const auto parts = split(record.substr(1), '\xA1');
        // Appending 0xBF keeps the last head part. The head must be a 10-digit number followed by
        // a one-character flag, and only flag "0" records are imported.
        const auto head = split(parts.front() + '\xBF', '\xBF');
        if (head.empty() || head[0].size() != 10 || !parseint64(head[0]))
          throw std::runtime_error("Lesefehler(Pos) bei " + std::to_string(n) + " (" +
                                   parts.front() + ")");
        if (head.size() < 2 || head[1].size() != 1)
          throw std::runtime_error("Lesefehler(Flag) bei " + std::to_string(n) + " (" +
                                   parts.front() + ")");
        if (head[1] != "0") continue;
        dbrowdata values;
        // Values past the column count are dropped. 0xBF inside a value becomes a tab, the
        // sub-field separator, and text that fails to decode becomes empty.
        for (std::size_t k = 1; k < parts.size() && values.size() < columns; ++k) {
          std::string value = parts[k];
          std::replace(value.begin(), value.end(), '\xBF', '\t');
          const auto text = decodecodepage(reinterpret_cast<const std::uint8_t*>(value.data()),
                                           value.size(), codepage::ansi);
          values.push_back(text ? *text : std::string());
        }
        values.resize(columns);
        if (importer.db_addrow(values) < 0) throw std::runtime_error("db_addrow() Fehler");
        if (progress)
          progress(static_cast<int>(std::lround((n * 100.0 + 100) / static_cast<double>(total))));
      }
      importer.db_done();
    }
    return true;
  } catch (const std::exception& e) {
    // The backup keeps the old data and its name is shown; whatever was written under the original
    // name stays.
    messages().warning(
        "TDBdyngridimport DoConvert(): " +
        formattext(tr("Die Altdaten konnten nicht konvertiert werden, ein Backup der "
                      "Daten wird in der Datei %s gehalten!"),
                   {backup}) +
        " " + e.what());
    return false;
  }
}

}  // namespace kb
