/*
 * Keeps one fingerprint per analysed file in a four-column record table (path, type letter, two
 * series as text). Rows are found by path through an in-memory open-addressing index that holds
 * only row numbers. Init opens the store file, creating it when missing, replaces it with a fresh
 * one when revisionok rejects it, and rebuilds the index. Add appends a row and indexes it. Find
 * and the Get overloads read through that index or by row number. The index and its fill count are
 * shared state guarded by findexlock.
 */
#include "fingerprint/afpmemory.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <stdexcept>

#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"

namespace kb {

namespace {

// Column count the store is created with; revisionok rejects a table with any other count.
constexpr std::int64_t columns = 4;

// An empty cell or a leading space means no fingerprint type; otherwise the first byte is the
// type.
char16_t typfromcell(std::string_view cell) {
  if (cell.empty() || cell[0] == ' ') return u' ';
  return static_cast<char16_t>(static_cast<unsigned char>(cell[0]));
}

std::string typtocell(char16_t typ) {
  // The type is an ASCII letter; anything else is stored as "no fingerprint".
  return std::string(1, typ > u' ' && typ < 0x7F ? static_cast<char>(typ) : ' ');
}

// Row layout is path, type, first series, second series. Cells missing from a short row leave
// those parts at their defaults, yet the result is still marked loaded.
RAFP afpfromrow(const dbrowdata& row) {
  RAFP afp;
  afp.typ = typfromcell(row.size() > 1 ? row[1] : std::string());
  if (row.size() > 2) afp.p1 = TAFPmemory::texttoseries(row[2]);
  if (row.size() > 3) afp.p2 = TAFPmemory::texttoseries(row[3]);
  afp.loaded = true;
  return afp;
}

std::size_t hashof(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

}  // namespace

TAFPmemory::TAFPmemory() : far_datamemory(std::make_unique<TDbDynGrid>("TAFPmemory")) {}

TAFPmemory::~TAFPmemory() {
  if (far_datamemory) far_datamemory->db_done();
}

// Example: dbpath "/data" gives "/data/" + "kafp_memory" + the table's file extension.
std::string TAFPmemory::storefile(const std::string& dbpath) {
  return includetrailingdelim(dbpath) + storename + TDbDynGrid::getdbfileext();
}

std::string TAFPmemory::seriestotext(const RAFPValArray& values) {
  std::string text;
  text.reserve(values.size() * 2);
  for (const std::uint8_t v : values) {
    // Values above 200 are clamped, so codes run from 48 to 248: below 0x80 one byte, otherwise a
    // two-byte UTF-8 sequence. Example: 10 gives code 58, one byte; 100 gives code 148, bytes 0xC2
    // 0x94.
    const unsigned code = 48u + std::min<unsigned>(v, 200u);
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}

RAFPValArray TAFPmemory::texttoseries(std::string_view text) {
  RAFPValArray values;
  values.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // One value per character: decode the UTF-8 sequence, keep its code modulo 256.
    const auto lead = static_cast<unsigned char>(text[i]);
    unsigned code = lead;
    std::size_t length = 1;
    // The lead byte picks the sequence length; a byte from 0x80 to 0xBF met as a lead is taken as
    // a one-byte code.
    if (lead >= 0xC0 && lead < 0xE0) {
      code = lead & 0x1F;
      length = 2;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      code = lead & 0x0F;
      length = 3;
    } else if (lead >= 0xF0) {
      code = lead & 0x07;
      length = 4;
    }
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    // Inverse of seriestotext: 0xC2 0x94 decodes to 148, and minus 48 gives 100. Codes below 48
    // wrap modulo 256, so '(' (40) yields 248.
    values.push_back(static_cast<std::uint8_t>(((code & 0xFF) - 48u) & 0xFF));
    i += length;
  }
  return values;
}

bool TAFPmemory::createstore(const std::string& file) {
  // The revision is written as "AFPREV=" plus revision, the content line revisionok reads back.
  if (far_datamemory->db_createfile(file, columns, {true, false, false, false}, contenttype,
                                    {std::string("AFPREV=") + revision}))
    return true;
  messages().warning(tr("datamemory Datenbank konnte nicht angelegt werden!"));
  return false;
}

bool TAFPmemory::openstore() {
  bool opened;
  if (fAFPmemoryCallback) {
    // With a callback the table is opened by db_initexport, which hands each row to the lambda; a
    // row with neither path nor type is reported as blank.
    opened = far_datamemory->db_initexport(
        fdbpath, {storename},
        [this](int, std::int64_t count, std::int64_t index, const dbrowdata& rd) {
          if (!fAFPmemoryCallback) return;
          const std::string filename = rd.empty() ? std::string() : rd[0];
          if (filename.empty() && (rd.size() < 2 || rd[1].empty()))
            fAFPmemoryCallback(count, index, filename, RAFP::blank());  // a deleted record
          else
            fAFPmemoryCallback(count, index, filename, afpfromrow(rd));
        });
  } else {
    opened = far_datamemory->db_init(fdbpath, {storename}, 5);
  }
  // A failed open throws; Init catches it and returns false.
  if (!opened)
    throw std::runtime_error(tr("datamemory Datenbank konnte nicht initialisiert werden!"));
  far_datamemory->setupdateonsetcell(false);
  // The index is rebuilt from every row under the lock, so Find cannot see a half-built index.
  std::lock_guard guard(findexlock);
  findex.clear();
  findexused = 0;
  for (std::int64_t r = 0; r < far_datamemory->rowcount(); ++r) indexrow(r);
  return true;
}

// The store is kept only with exactly four columns and an AFPREV content line whose value
// compares, as text, at least "5"; without such a line it is rejected.
bool TAFPmemory::revisionok() {
  if (far_datamemory->colcount() != columns) return false;
  for (const auto& line : far_datamemory->ContentParameter()) {
    const auto eq = line.find('=');
    if (eq != std::string::npos && line.substr(0, eq) == "AFPREV")
      return line.substr(eq + 1) >= "5";
  }
  return false;
}

bool TAFPmemory::Init(const std::string& dbpath, TAFPmemoryCallback callback) {
  fdbpath = dbpath;
  fAFPmemoryCallback = std::move(callback);
  bool result = false;
  if (trim(dbpath).empty() || !far_datamemory) return false;
  try {
    // Closes any store opened by an earlier Init before another is opened.
    far_datamemory->db_done();
    const std::string file = storefile(dbpath);
    if (!fileexists(file) && !createstore(file)) {
      messages().warning(
          tr("Fehler beim Anlegen der Datamemory Datei, erstellte AFPs können nicht für "
             "Folgevorgänge gespeichert werden!"));
      return false;
    }
    result = openstore();
    // A rejected store is closed, moved to the Backup folder without asking, recreated empty and
    // reopened. Each failure here throws and ends in the catch below with result false.
    if (!revisionok()) {
      far_datamemory->db_done();
      messages().information(
          tr("Bereits gespeicherte Informationen müssen leider verworfen und alle "
             "Dateien neun eingelesen werden. Dies ist leider nötig da etwas "
             "gändert/verbessert wurde."));
      result = false;
      if (!ResetDataMemory(dbpath, false))
        throw std::runtime_error(formattext(tr("Fehler beim Umbenennen der Datei %s"), {file}));
      if (!createstore(file))
        throw std::runtime_error(
            tr("Fehler beim Anlegen der Datamemory Datei, erstellte AFPs können nicht "
               "für Folgevorgänge gespeichert werden!"));
      result = openstore();
    }
  } catch (const std::exception& e) {
    messages().warning("Exception afpdatamemoryvorbereiten(): " + std::string(e.what()));
  }
  return result;
}

std::int64_t TAFPmemory::Count() const {
  return far_datamemory ? far_datamemory->rowcount() : 0;
}

// Adds one row to the index; both callers, openstore and Add, hold findexlock.
void TAFPmemory::indexrow(std::int64_t row) {
  const std::string path = far_datamemory->getcellRaw(0, row);
  // Rows with no path, or a path of only the escape character, are not indexed, so Find never
  // returns them.
  if (path.empty() || (path.size() == 1 && path[0] == TDbDynGrid::esc)) return;
  // Growth keeps the index at most three quarters full. From 0 slots, the first row grows it to
  // 1024. With 1024 slots, the 769th entry ((768+1)*4 = 3076 > 3072) doubles it to 2048. Sizes
  // stay powers of two, so masking with size-1 wraps the probes.
  if ((findexused + 1) * 4 > findex.size() * 3) {
    // Grow to keep the table at most three quarters full, re-placing every row.
    std::vector<std::uint32_t> old = std::move(findex);
    findex.assign(std::max<std::size_t>(1024, old.size() * 2), 0);
    findexused = 0;
    for (const std::uint32_t slot : old)
      if (slot != 0) {
        // Old entries are re-placed by reading their path back from the table.
        const std::string other = far_datamemory->getcellRaw(0, slot - 1);
        std::size_t i = hashof(other) & (findex.size() - 1);
        while (findex[i] != 0) i = (i + 1) & (findex.size() - 1);
        findex[i] = slot;
        ++findexused;
      }
  }
  std::size_t i = hashof(path) & (findex.size() - 1);
  while (findex[i] != 0) {
    if (far_datamemory->cellequals(0, findex[i] - 1, path)) return;  // the first row keeps the path
    i = (i + 1) & (findex.size() - 1);
  }
  // Stored as row + 1 because 0 marks a free slot.
  findex[i] = static_cast<std::uint32_t>(row + 1);
  ++findexused;
}

// The caller holds findexlock; an index never built finds nothing.
std::int64_t TAFPmemory::lookup(std::string_view filename) const {
  if (findex.empty()) return -1;
  std::size_t i = hashof(filename) & (findex.size() - 1);
  while (findex[i] != 0) {
    if (far_datamemory->cellequals(0, findex[i] - 1, filename)) return findex[i] - 1;
    i = (i + 1) & (findex.size() - 1);
  }
  return -1;
}

std::int64_t TAFPmemory::Find(const std::string& filename) {
  if (filename.empty() || !far_datamemory) return -1;
  std::lock_guard guard(findexlock);
  return lookup(filename);
}

bool TAFPmemory::Get(std::int64_t index, std::string& filename) {
  if (!far_datamemory || index < 0 || index >= far_datamemory->rowcount()) return false;
  filename = far_datamemory->getcell(0, index);
  return true;
}

bool TAFPmemory::Get(std::int64_t index, std::string& filename, RAFP& afp) {
  // afp is blanked first, so every false return leaves it blank.
  afp = RAFP::blank();
  if (!far_datamemory || index < 0 || index >= far_datamemory->rowcount()) return false;
  dbrowdata row;
  if (!far_datamemory->db_getrow(index, row)) return false;
  filename = row.empty() ? std::string() : row[0];
  afp = afpfromrow(row);
  return true;
}

bool TAFPmemory::Get(const std::string& filename, RAFP& afp) {
  afp = RAFP::blank();
  if (filename.empty() || !far_datamemory || far_datamemory->db_getmode() == 0 ||
      far_datamemory->rowcount() == 0)
    return false;
  const std::int64_t row = Find(filename);
  if (row < 0) return false;
  std::string stored;
  return Get(row, stored, afp);
}

// Returns -1 for an empty name, a missing table or db_getmode() of 0. The row is indexed only when
// db_addrow reports a row number of 0 or more.
std::int64_t TAFPmemory::Add(const std::string& filename, const RAFP& afp) {
  if (filename.empty() || !far_datamemory || far_datamemory->db_getmode() == 0) return -1;
  const std::int64_t row = far_datamemory->db_addrow(
      {filename, typtocell(afp.typ), seriestotext(afp.p1), seriestotext(afp.p2)});
  if (row >= 0) {
    std::lock_guard guard(findexlock);
    indexrow(row);
  }
  return row;
}

bool TAFPmemory::DataMemoryExists(const std::string& dbpath) {
  return fileexists(storefile(dbpath));
}

// Moves the store file into "Backup" under dbpath, named with a local-time stamp
// (year-month-day_hour_minute_second); nothing is deleted.
bool TAFPmemory::ResetDataMemory(const std::string& dbpath, bool bConfirm) {
  const std::string file = storefile(dbpath);
  if (!fileexists(file)) {
    messages().information(tr("Keine Informationen zum Löschen vorhanden!"));
    return false;
  }
  if (bConfirm &&
      !messages().confirmation(tr("Sind Sie wirklich sicher? Alle Informationen müssen dann erneut "
                                  "eingelesen werden!"),
                               RConfirmButtons::janeinsicher))
    return false;
  const std::string folder = includetrailingdelim(dbpath) + "Backup";
  // A failed mkdir only warns; the rename below decides the result.
  if (!directoryexists(folder) && ::mkdir(folder.c_str(), 0755) != 0)
    messages().warning(tr("Fehler beim Anlegen des Backupverzeichnis"));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H_%M_%S", &local);
  const std::string backup =
      includetrailingdelim(folder) + storename + TDbDynGrid::getdbfileext() + "backup_" + stamp;
  if (!renamenoreplace(file, backup)) {
    messages().warning(tr("Fehler beim Löschen der Datei!"));
    return false;
  }
  return true;
}

}  // namespace kb
