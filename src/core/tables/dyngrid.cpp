/*
 * A text table stored column by column, each cell a TCell that keeps a short text inside its own
 * word or points to a reference-counted heap block that several cells, even in other tables, may
 * share. Rows are reserved in blocks, so the allocated count fmrc is a multiple of the block and
 * at least the visible count ferc. A column stays empty until a non-empty text reaches it, and
 * reads past a column's size give empty text. Cell and shape changes take fcs_Base and bump
 * fchanges. Loading and saving take fcs_FileIO and use lines of separator-terminated fields,
 * optionally after an identifier line.
 */
#include "tables/dyngrid.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "tables/textfile.h"

namespace kb {

// raw[0] below is the first byte in memory, which is the lowest byte of bytes_ only on
// little-endian targets.
static_assert(std::endian::native == std::endian::little,
              "TCell keeps its inline tag in the lowest byte");

// release comes first so that a shared block loses this cell's reference before the new text is
// stored.
void TCell::assign(std::string_view text) {
  release();
  if (text.empty()) return;
  // Inline form: byte 0 holds length<<1|1, an odd value, and the text follows. For example, "ab"
  // gives byte 0 = 5 and then 'a','b', with the unused bytes left zero.
  if (text.size() <= inlinemax) {
    unsigned char raw[sizeof bytes_] = {};
    raw[0] = static_cast<unsigned char>(text.size() << 1 | 1u);
    std::memcpy(raw + 1, text.data(), text.size());
    std::memcpy(&bytes_, raw, sizeof bytes_);
    return;
  }
  const auto length = static_cast<std::uint32_t>(text.size());
  // Heap form: a reference count, then the length, then the text with no terminator.
  auto* block = static_cast<std::uint32_t*>(std::malloc(2 * sizeof length + text.size()));
  if (block == nullptr) throw std::bad_alloc();
  block[0] = 1;  // references
  block[1] = length;
  std::memcpy(block + 2, text.data(), text.size());
  bytes_ = reinterpret_cast<std::uintptr_t>(block);
}

// Returning early on self-sharing matters, because release would otherwise drop the block's last
// reference and free it before it is copied back.
void TCell::share(const TCell& other) {
  if (this == &other) return;
  release();
  if (other.bytes_ != 0 && !other.isinline()) {
    auto* block = reinterpret_cast<std::uint32_t*>(static_cast<std::uintptr_t>(other.bytes_));
    // A relaxed increment is enough because `other` already holds a reference, so the block cannot
    // be freed meanwhile. Inline cells are copied by value and need no count.
    std::atomic_ref<std::uint32_t>(block[0]).fetch_add(1, std::memory_order_relaxed);
  }
  bytes_ = other.bytes_;
}

// An inline view points into the cell itself, so it is only valid while the cell keeps its text.
std::string_view TCell::view() const {
  if (bytes_ == 0) return {};
  if (isinline()) {
    const char* raw = reinterpret_cast<const char*>(&bytes_);
    // The length comes back out of byte 0. For example, 5 >> 1 = 2.
    return {raw + 1, static_cast<std::size_t>((bytes_ & 0xFFu) >> 1)};
  }
  const auto* block = reinterpret_cast<const std::uint32_t*>(static_cast<std::uintptr_t>(bytes_));
  return {reinterpret_cast<const char*>(block + 2), block[1]};
}

void TCell::release() {
  if (bytes_ != 0 && !isinline()) {
    auto* block = reinterpret_cast<std::uint32_t*>(static_cast<std::uintptr_t>(bytes_));
    // The last owner frees; the cells sharing a block may belong to tables of other threads.
    if (std::atomic_ref<std::uint32_t>(block[0]).fetch_sub(1, std::memory_order_acq_rel) == 1)
      std::free(block);
  }
  // Zero is the empty state for both forms.
  bytes_ = 0;
}

namespace {

std::string quelle(const std::string& debugname) {
  return std::string(LFCR) + tr("Quelle:") + debugname;
}

// The block grows with the requested row count and never shrinks until `clearall`. It stays at
// 100,000 rows for large tables: a block of a million would nearly double a list of a million
// and one rows.
std::int32_t blockfor(std::int32_t rows) {
  // For example, 60,000 rows give a block of 50,000, and 5 rows give 10,000.
  if (rows > 100000) return 100000;
  if (rows > 50000) return 50000;
  return 10000;
}

// Cell text as written to a file: the separator and line breaks become spaces.
void appendcellforfile(std::string& line, std::string_view cell) {
  for (std::size_t i = 0; i < cell.size(); ++i) {
    const char c = cell[i];
    if (c == '\r' || c == '\n') {
      line += ' ';
    } else if (c == '\xC2' && i + 1 < cell.size() && cell[i + 1] == '\xA1') {
      line += ' ';
      ++i;
    } else {
      line += c;
    }
  }
  // The last field gets a separator too, which loadfromfile accepts as a field end.
  line += TdynGrid::separator;
}

std::string normidentifier(std::string_view identifier) {
  return uppercaseascii(trim(identifier));
}

}  // namespace

TdynGrid::TdynGrid(std::string debugname) : fdebugname(std::move(debugname)) {
  clearall();
}

std::int32_t TdynGrid::colcount() const {
  return static_cast<std::int32_t>(fdaten.size());
}

std::int32_t TdynGrid::rowcount() const {
  // Without columns no row is reported, even when ferc was set.
  return fdaten.empty() ? 0 : ferc;
}

std::int32_t TdynGrid::getmrc() const {
  return fmrc;
}

void TdynGrid::warnshape(const char* operation, std::string_view text) const {
  messages().warning(std::string("TdynGrid: ") + operation + "(): " + std::string(text) +
                     quelle(fdebugname));
}

void TdynGrid::setcolcount(std::int32_t value) {
  if (value < 0) {
    warnshape("setcolcount", tr("Wert unterschreitet 0!"));
    return;
  }
  std::lock_guard guard(fcs_Base);
  // An unchanged count does not bump fchanges. Shrinking drops the last columns together with
  // their cells.
  if (value == colcount()) return;
  // New columns stay unallocated until a cell in them gets a text.
  fdaten.resize(static_cast<std::size_t>(value));
  fchanges.fetch_add(1, std::memory_order_release);
}

void TdynGrid::setrowcount(std::int32_t value) {
  if (value < 0) {
    warnshape("setrowcount", tr("Wert unterschreitet 0!"));
    return;
  }
  std::lock_guard guard(fcs_Base);
  setrowcountlocked(value);
}

// The caller must hold fcs_Base. The block only grows, so a table once sized at 60,000 rows keeps
// 50,000-row steps even when it is reduced to 5 rows.
void TdynGrid::setrowcountlocked(std::int32_t value) {
  if (value == ferc) return;
  ferc = value;
  fdatamemblockcurrent = std::max(fdatamemblockcurrent, blockfor(value));
  const std::int64_t block = fdatamemblockcurrent;
  // This rounds up to a whole block. For example, 60,000 rows with a block of 50,000 give (60,000
  // + 49,999) / 50,000 × 50,000 = 100,000.
  const auto wanted = static_cast<std::int32_t>((value + block - 1) / block * block);
  fchanges.fetch_add(1, std::memory_order_release);
  if (wanted == fmrc) return;
  // fmrc is updated even without columns, so columns added later are allocated to this size.
  fmrc = wanted;
  if (fdaten.empty()) {
    warnshape("setrowcount", tr("Keine Rows vorhanden da Colcount 0!"));
    return;
  }
  const auto rows = static_cast<std::size_t>(fmrc);
  for (auto& column : fdaten) {
    if (column.empty()) continue;  // a column without text stays unallocated
    // Exactly one allocation per block: no spare capacity beyond the block.
    if (rows > column.size()) {
      // reserve before resize keeps the capacity at exactly one block multiple instead of the
      // vector's geometric growth.
      column.reserve(rows);
      column.resize(rows);
    } else {
      column.resize(rows);
      // A row count of 0 gives 0 here, which frees the column's storage.
      column.shrink_to_fit();
    }
  }
}

bool TdynGrid::inrange(const char* operation, std::int32_t c, std::int32_t r) const {
  if (c < 0 || c >= colcount()) {
    messages().warning(std::string("TdynGrid: ") + operation + ": c (" + std::to_string(c) + ") " +
                       tr("Außerhalb Bereich") + quelle(fdebugname));
    return false;
  }
  // This checks against the visible count, so rows that are allocated but lie beyond ferc are
  // rejected.
  if (r < 0 || r >= rowcount()) {
    messages().warning(std::string("TdynGrid: ") + operation + ": r (" + std::to_string(r) + ") " +
                       tr("Außerhalb Bereich") + quelle(fdebugname));
    return false;
  }
  return true;
}

std::string TdynGrid::getcell(std::int32_t c, std::int32_t r) const {
  if (!inrange("getcell", c, r)) return std::string();
  return std::string(cellview(static_cast<std::size_t>(c), static_cast<std::size_t>(r)));
}

// The view points into the cell or its block and stays valid only until that cell is changed or
// released.
std::string_view TdynGrid::getcellRaw(std::int32_t c, std::int32_t r) const {
  if (!inrange("getcell", c, r)) return {};
  return cellview(static_cast<std::size_t>(c), static_cast<std::size_t>(r));
}

std::string_view TdynGrid::cellview(std::size_t c, std::size_t r) const {
  const auto& column = fdaten[c];
  // An unallocated column reads as empty for every row.
  return r < column.size() ? column[r].view() : std::string_view();
}

void TdynGrid::assigncell(std::size_t c, std::size_t r, std::string_view text) {
  auto& column = fdaten[c];
  if (column.empty()) {
    // Clearing a cell in an unallocated column allocates nothing.
    if (text.empty()) return;
    allocate(column);
  }
  column[r].assign(text);
}

void TdynGrid::allocate(std::vector<TCell>& column) const {
  if (!column.empty()) return;
  // The column is sized to fmrc, which covers every valid row index because ferc is at most fmrc.
  column.reserve(static_cast<std::size_t>(fmrc));
  column.resize(static_cast<std::size_t>(fmrc));
}

void TdynGrid::setcell(std::int32_t c, std::int32_t r, std::string_view strdaten) {
  if (!inrange("setcell", c, r)) return;
  std::lock_guard guard(fcs_Base);
  assigncell(static_cast<std::size_t>(c), static_cast<std::size_t>(r), strdaten);
  fchanges.fetch_add(1, std::memory_order_release);
}

// The target shares the source's block instead of copying the text. Both ranges are checked before
// the lock, and only this table's lock is taken.
void TdynGrid::setcellfrom(std::int32_t c, std::int32_t r, const TdynGrid& source, std::int32_t sc,
                           std::int32_t sr) {
  if (!inrange("setcell", c, r) || !source.inrange("getcell", sc, sr)) return;
  const auto from = static_cast<std::size_t>(sc);
  const auto fromrow = static_cast<std::size_t>(sr);
  std::lock_guard guard(fcs_Base);
  // A source column that was never allocated reads as empty, so the target cell is cleared.
  if (fromrow >= source.fdaten[from].size()) {
    assigncell(static_cast<std::size_t>(c), static_cast<std::size_t>(r), {});
  } else {
    const TCell& cell = source.fdaten[from][fromrow];
    auto& column = fdaten[static_cast<std::size_t>(c)];
    // An empty source into an unallocated target column leaves that column unallocated.
    if (!cell.empty()) allocate(column);
    if (!column.empty()) column[static_cast<std::size_t>(r)].share(cell);
  }
  fchanges.fetch_add(1, std::memory_order_release);
}

void TdynGrid::clearall() {
  std::lock_guard guard(fcs_Base);
  // This is the only place where the row block goes back to its smallest size.
  fdatamemblockcurrent = 10000;
  fdaten.clear();
  fdaten.shrink_to_fit();
  fmrc = 0;
  ferc = 0;
  fchanges.fetch_add(1, std::memory_order_release);
}

// The grid keeps its column count and ends with one empty row, as a fresh string grid would.
void TdynGrid::clearlikestringgrid() {
  const std::int32_t columns = colcount();
  clearall();
  setcolcount(columns);
  setrowcount(1);
}

std::int32_t TdynGrid::indexofCIS(std::string_view ssearchkey, std::int32_t col) const {
  if (rowcount() <= 0) return -1;
  // The search returns the first row whose text matches the key in ASCII case-insensitive
  // comparison, otherwise -1.
  for (std::int32_t r = 0; r < ferc; ++r)
    if (sameascii_ci(cellview(static_cast<std::size_t>(col), static_cast<std::size_t>(r)),
                     ssearchkey))
      return r;
  return -1;
}

bool TdynGrid::checkfileidentifier(const std::string& datei, std::string_view identifier) const {
  const std::string wanted = normidentifier(identifier);
  if (wanted.empty()) {
    messages().warning(tr("int Fehler: checkfileidentifier: identifier muss übergeben werden!"));
    return false;
  }
  if (!fileexists(datei)) {
    messages().warning(formattext(tr("Datei %s existiert nicht!"), {datei}));
    return false;
  }
  try {
    TTextFileReader reader(datei);
    const std::string first = reader.ReadLine();
    reader.close();
    // Both sides are trimmed and uppercased, so " abc " matches the identifier "ABC".
    if (normidentifier(first) != wanted) {
      messages().warning(formattext(tr("Datei ist keine %s Datei!"), {datei}));
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    messages().warning(std::string("TdynGrid: checkfileidentifier(): ") + e.what() +
                       quelle(fdebugname));
    return false;
  }
}

bool TdynGrid::loadfromfile(const std::string& datei, std::string_view optionalidentifier) {
  std::lock_guard io(fcs_FileIO);
  const std::string identifier = normidentifier(optionalidentifier);
  if (!fileexists(datei)) {
    messages().warning(formattext(tr("Datei %s existiert nicht!"), {datei}));
    return false;
  }
  try {
    TTextFileReader reader(datei);
    // On a mismatch the grid has not been cleared yet and keeps its previous contents.
    if (!identifier.empty() && normidentifier(reader.ReadLine()) != identifier) {
      reader.close();
      messages().warning(formattext(tr("Datei ist keine %s Datei!"), {datei}));
      return false;
    }
    // The column count set before loading decides how many fields per line are read, and extra
    // fields are ignored.
    clearlikestringgrid();
    const auto columns = static_cast<std::size_t>(colcount());
    std::int32_t row = -1;
    std::string_view line;
    while (reader.readline(line)) {
      // Empty lines are skipped and do not take a row index.
      if (line.empty()) continue;
      ++row;
      // The lock is held per line, so other callers can interleave between lines.
      std::lock_guard guard(fcs_Base);
      // Rows grow one at a time, and the block rounding keeps reallocations rare.
      if (row >= ferc) setrowcountlocked(row + 1);
      // Every field ends with the separator; a line without a final one gets it implicitly.
      std::size_t field = 0;
      std::size_t start = 0;
      // For example, with 3 columns the line "aSbS" (S being the separator) fills columns 0 and 1,
      // and then start equals the size, find fails and the loop breaks, leaving column 2 empty.
      // "aSb" stores "b" through the npos branch.
      while (start <= line.size() && field < columns) {
        const auto end = line.find(separator, start);
        if (end == std::string_view::npos) {
          if (start < line.size())
            assigncell(field, static_cast<std::size_t>(row), line.substr(start));
          break;
        }
        assigncell(field, static_cast<std::size_t>(row), line.substr(start, end - start));
        ++field;
        start = end + separator.size();
      }
      fchanges.fetch_add(1, std::memory_order_release);
    }
    reader.close();
    return true;
  } catch (const std::exception& e) {
    messages().warning(std::string("TdynGrid: loadfromfile(): ") + e.what() + quelle(fdebugname));
    return false;
  }
}

bool TdynGrid::savetofile(const std::string& datei, std::string_view optionalidentifier) {
  std::lock_guard io(fcs_FileIO);
  const std::string identifier = normidentifier(optionalidentifier);
  try {
    TTextFileWriter writer(datei, false);
    // The identifier line is written already normalised, trimmed and uppercased, matching what
    // loadfromfile compares against.
    if (!identifier.empty()) writer.WriteLine(identifier);
    std::string line;
    const std::int32_t rows = rowcount();
    for (std::int32_t r = 0; r < rows; ++r) {
      line.clear();
      // Each row is written with one field per column, including unallocated columns, which give
      // empty fields.
      for (std::size_t c = 0; c < fdaten.size(); ++c)
        appendcellforfile(line, cellview(c, static_cast<std::size_t>(r)));
      writer.WriteLine(line);
    }
    writer.close();
    return true;
  } catch (const std::exception& e) {
    messages().warning(std::string("TdynGrid: savetofile(): ") + e.what() + quelle(fdebugname));
    return false;
  }
}

}  // namespace kb
