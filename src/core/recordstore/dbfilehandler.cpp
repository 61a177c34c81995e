/*
 * Reads and writes the record files behind the table. Each file is a fixed header of headersize
 * bytes (revision 'C', counts, per-column memory flags, content type and parameters) followed by
 * records; each record follows a record mark and has a head with a 10-digit number and a delete
 * flag. dbf_addloadfile streams a file, checks the header with dbf_readheader and fills fdaten and
 * fdbrowsinf through dsverarbeiten, noting each record's file, number, start and length.
 * dbfgetrowfromfile reads cells back by that position. dbf_fileupdate writes a row's pending state
 * through _ins and _del, which reuse space listed in fdbrowsinfdeleted before appending. Open
 * descriptors are cached in Fdbfiles until dbf_closeallfiles.
 */
#include "recordstore/dbfilehandler.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "platform/codepages.h"

namespace kb {

namespace {

// A record runs from one recordmark to the next; fieldmark ends every field, the record head
// included.
constexpr char recordmark = '\x02';
constexpr char fieldmark = '\x05';
// _ins puts this UTF-8 mark before every value it writes, and decodefield uses it to tell such
// text from fields kept in the ANSI code page.
constexpr std::string_view bom = "\xEF\xBB\xBF";

// Pads to the ten digits used for header counts and record numbers, so 42 becomes "0000000042";
// text longer than ten characters gives ten zeros instead.
std::string digits10(std::int64_t value) {
  std::string text = std::to_string(value);
  if (text.size() > 10) return "0000000000";
  return std::string(10 - text.size(), '0') + text;
}

// Empty text is not counted as digits, so callers reject a blank count or record number.
bool alldigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A field with the mark is taken as UTF-8 with the mark cut off; any other field is decoded from
// the ANSI code page, and a failed decode gives empty text.
std::string decodefield(std::string_view field) {
  if (field.substr(0, 3) == bom) return std::string(field.substr(3));
  const auto text = decodecodepage(reinterpret_cast<const std::uint8_t*>(field.data()),
                                   field.size(), codepage::ansi);
  return text ? *text : std::string();
}

// Splits at 0x05: the complete fields (a run of bytes after the last mark is no field).
std::vector<std::string_view> fields(std::string_view block) {
  std::vector<std::string_view> result;
  std::size_t start = 0;
  // For "H", mark, "x", mark, "y" the result is {"H","x"}; a block without any mark gives an empty
  // vector.
  for (;;) {
    const auto end = block.find(fieldmark, start);
    if (end == std::string_view::npos) break;
    result.push_back(block.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

// Counts tab-separated parts from 1 and trims the one it returns. For the head "0000000042\t0",
// k=1 gives the number, k=2 the delete flag, and k=3 empty text; k=0 never matches and also ends
// with empty text.
std::string subfield(std::string_view field, std::size_t k) {
  std::size_t start = 0;
  for (std::size_t i = 1;; ++i) {
    const auto end = field.find('\t', start);
    const std::string_view part =
        field.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (i == k) return trim(part);
    if (end == std::string_view::npos) return std::string();
    start = end + 1;
  }
}

// The first line is the formatted message with the file name; the second is a busy note for lock
// conflicts or the system error text, each with the errno value.
std::string openerror(const std::string& format, const std::string& file, int error) {
  std::string text = formattext(tr(format), {file}) + std::string(LFCR);
  if (error == EWOULDBLOCK || error == EBUSY)
    text +=
        tr("Datei wird von einem anderen Prozess belegt") + " (err=" + std::to_string(error) + ")";
  else
    text += errortext(error) + "(err=" + std::to_string(error) + ")";
  return text;
}

}  // namespace

TDbDynGridFileHandler::TDbDynGridFileHandler(std::string debugname)
    : fcs_Base("TDbDynGrid " + debugname + " cs_Base"), fdebugname(std::move(debugname)) {}

TDbDynGridFileHandler::~TDbDynGridFileHandler() = default;

// Bytes below 9 and esc become spaces, so a value cannot hold the record mark, the field mark or
// the lone esc that marks an unloaded cell; tabs are kept.
std::string TDbDynGridFileHandler::dbf_cleanvalue(std::string_view value) {
  std::string out(value);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 9 || c == esc) c = ' ';
  return out;
}

// Gives state letter, file name, record number, a "0", start and length, each followed by a tab;
// negative parts and an unknown file print as "x", and state 0 gives empty text.
std::string TDbDynGridFileHandler::rowinftext(const RRowInf& inf) const {
  if (inf.state == 0) return std::string();
  auto known = [](std::int64_t v) { return v < 0 ? std::string("x") : std::to_string(v); };
  const std::string file = inf.file >= 0 && static_cast<std::size_t>(inf.file) < fdbnamen.size()
                               ? fdbnamen[static_cast<std::size_t>(inf.file)].dbname
                               : std::string("x");
  return std::string(1, inf.state) + "\t" + file + "\t" +
         (inf.recnr < 0 ? std::string("x") : digits10(inf.recnr)) + "\t" +
         (inf.recnr < 0 ? std::string("x") : std::string("0")) + "\t" + known(inf.start) + "\t" +
         known(inf.length) + "\t";
}

std::string TDbDynGridFileHandler::modetext(const std::string& tag) const {
  return tag + formattext(tr("Nicht möglich in Modus %d"), {std::to_string(fdbmode)});
}

// Fails with a warning when no files are loaded (mode 0 or below) or when r is outside 0..ferc-1.
bool TDbDynGridFileHandler::openrow(const std::string& tag, std::int64_t r) const {
  if (fdbmode <= 0) {
    warn(modetext(tag));
    return false;
  }
  if (r < 0 || r >= ferc) {
    warn(tag + "row (" + std::to_string(r) + ") " + tr("Außerhalb Bereich") + quelle());
    return false;
  }
  return true;
}

std::string TDbDynGridFileHandler::quelle() const {
  return std::string(LFCR) + tr("Quelle:") + fdebugname;
}

void TDbDynGridFileHandler::warn(const std::string& text) const {
  messages().warning(text);
}

// i must be a valid index into fdbnamen; no bounds check is made.
std::string TDbDynGridFileHandler::filepath(std::size_t i) const {
  return fdbpfad + fdbnamen[i].dbname + getdbfileext();
}

// Writes a header only, so the new file holds no records and a data count of zero.
bool TDbDynGridFileHandler::dbf_createfile(const std::string& datei, std::int64_t cc,
                                           const Rindexeinstellungen& indexeinst,
                                           const std::string& ctype,
                                           const std::vector<std::string>& cparameter) {
  const auto dot = datei.rfind('.');
  if (dot == std::string::npos || lowercaseascii(datei.substr(dot)) != getdbfileext()) {
    warn(tr("Aufruffehler: falsche Dateierweiterung!"));
    return false;
  }
  // One setting per column is required, and the settings must fit the 60 bytes from offset 39.
  if (cc != static_cast<std::int64_t>(indexeinst.size()) || cc > 60) {
    warn(tr("Aufruffehler: falsche Indexeinstellung!"));
    return false;
  }
  // When the user declines to overwrite, nothing is written and false is returned.
  if (fileexists(datei) &&
      !messages().confirmation(
          formattext(tr("db_createfile: %s existiert bereits, überschreiben?!"), {datei})))
    return false;
  // Layout as dbf_readheader reads it: "#DB" at 0, revision 'C' at 15, data count at 17..26,
  // column count at 28..37, one '0' or '1' per column from 39, uppercased type at 100..159,
  // CRLF-ended parameters from 161; every other byte stays zero.
  std::string header(headersize, '\0');
  header.replace(0, 3, "#DB");
  header[15] = 'C';
  header.replace(17, 10, digits10(0));
  header.replace(28, 10, digits10(cc));
  for (std::size_t k = 0; k < indexeinst.size(); ++k) header[39 + k] = indexeinst[k] ? '1' : '0';
  const std::string type = uppercaseascii(trim(ctype));
  for (std::size_t k = 0; k < type.size() && k < 60; ++k) header[100 + k] = type[k];
  std::string parameters;
  for (const auto& line : cparameter) parameters += line + "\r\n";
  // At least one zero byte must remain after the parameters before the header ends.
  if (161 + parameters.size() + 1 > headersize) {
    warn(tr("Zu viele Parameter angegeben!"));
    return false;
  }
  header.replace(161, parameters.size(), parameters);
  // O_TRUNC empties a file the user agreed to overwrite, dropping all its records.
  TUniqueFd fd(::open(datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd.valid() ||
      ::write(fd.get(), header.data(), header.size()) != static_cast<ssize_t>(header.size())) {
    warn(openerror(trnoop("Fehler beim Erstellen von %s"), datei, errno));
    return false;
  }
  return true;
}

// Paths are compared after trimming; -1 means the file was never registered.
int TDbDynGridFileHandler::fileindex(const std::string& name) const {
  const std::string key = trim(name);
  for (std::size_t i = 0; i < Fdbfiles.size(); ++i)
    if (trim(Fdbfiles[i].dateinamepfad) == key) return static_cast<int>(i);
  return -1;
}

// The first call registers and opens the file; later calls return the cached descriptor, which
// Fdbfiles keeps owning, so callers must not close it.
bool TDbDynGridFileHandler::dbf_getopenfile(const std::string& datei, int& fd, bool& readonly) {
  int index = fileindex(datei);
  if (index < 0) {
    Fdbfiles.push_back({datei, TUniqueFd(), false, false});
    index = static_cast<int>(Fdbfiles.size()) - 1;
  }
  dbdatei& file = Fdbfiles[static_cast<std::size_t>(index)];
  if (!file.isopen) {
    // Read and write with an exclusive lock; a second process (or a second table) that finds
    // the lock taken reads only, as the "others may read but not write" share mode demands.
    TUniqueFd rw(::open(datei.c_str(), O_RDWR | O_CLOEXEC));
    // LOCK_NB makes a taken lock fail at once rather than wait; a failed open or lock both lead to
    // the read-only path.
    if (rw.valid() && ::flock(rw.get(), LOCK_EX | LOCK_NB) == 0) {
      file.fd = std::move(rw);
      file.readonly = false;
    } else {
      TUniqueFd ro(::open(datei.c_str(), O_RDONLY | O_CLOEXEC));
      if (!ro.valid()) {
        warn(openerror(trnoop("Fehler beim Öffnen von %s"), datei, errno));
        return false;
      }
      file.fd = std::move(ro);
      file.readonly = true;
    }
    file.isopen = true;
  }
  // The mode chosen at first open holds until dbf_closeallfiles, even if the other holder lets go
  // of its lock.
  fd = file.fd.get();
  readonly = file.readonly;
  return true;
}

// Closing each descriptor also drops its flock; the entries stay registered, so the next
// dbf_getopenfile reopens the same slot.
bool TDbDynGridFileHandler::dbf_closeallfiles() {
  for (auto& file : Fdbfiles) {
    file.fd.reset();
    file.isopen = false;
  }
  return true;
}

// Checks in stages (minimum size, "#DB", a revision letter, at least 'C', full header size,
// exactly 'C') and throws runtime_error with the text; dbf_addloadfile catches it.
void TDbDynGridFileHandler::dbf_readheader(const std::uint8_t* block, std::size_t size) {
  if (size < 14) throw std::runtime_error(tr("Header Ungültig (Size)"));
  if (std::memcmp(block, "#DB", 3) != 0)
    throw std::runtime_error(tr("Dies ist keine gültige Datei! (HEADER)"));
  if (size < 16 || block[15] == 0)
    throw std::runtime_error(tr("Dies ist keine gültige Datei! (HEADER Rev)"));
  if (block[15] < 'C')
    throw std::runtime_error(
        tr("Es werden nur Dateien ab Revision C unterstützt, ältere Daten "
           "müsse für die Verwendung konvertiert werden!"));
  if (size < headersize) throw std::runtime_error(tr("Header Ungültig (Size)"));
  if (block[15] != 'C')
    throw std::runtime_error(tr("Ungültige Dateirev: ") +
                             std::string(1, static_cast<char>(block[15])));
  // Zero bytes are skipped, so the padded header fields read as their text alone.
  auto collect = [&](std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t k = from; k < to && k < size; ++k)
      if (block[k] != 0) text += static_cast<char>(block[k]);
    return text;
  };
  const std::string dc = uppercaseascii(trim(collect(17, 27)));
  const std::string cc = uppercaseascii(trim(collect(28, 38)));
  const std::string settings = uppercaseascii(trim(collect(39, 99)));
  const std::string type = uppercaseascii(trim(collect(100, 160)));
  const std::string parameters = collect(161, headersize);
  // After trimming, both counts must be exactly ten characters.
  if (dc.size() != 10 || cc.size() != 10 || settings.empty())
    throw std::runtime_error(tr("Dies ist keine gültige Datei! (HEADER CC/Einst)"));
  if (!alldigits(dc))
    throw std::runtime_error(tr("Dies ist keine für diesen Betriebsmodus gültige Datei! (DC)"));
  if (!alldigits(cc))
    throw std::runtime_error(tr("Dies ist keine für diesen Betriebsmodus gültige Datei! (CC)"));
  const std::int64_t columns = std::stoll(cc);
  // Compared before the table takes the count: a damaged count must not size the table.
  if (static_cast<std::int64_t>(settings.size()) != columns)
    throw std::runtime_error(tr("Interner Fehler, Indexeinstellungsfehler"));
  // The column count resizes the table through the override before the flags are set.
  setcolcount_i(columns);
  Fdbindexeinstellungen.clear();
  for (const char c : settings) Fdbindexeinstellungen.push_back(c == '1');
  fdbcontenttype = type;
  fdbcontentparameter.clear();
  // Lines split at LF with a trailing CR removed and empty lines dropped, so "A\r\nB\r\n" gives
  // {"A","B"}.
  std::size_t start = 0;
  while (start < parameters.size()) {
    const auto end = parameters.find('\n', start);
    std::string line =
        parameters.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) fdbcontentparameter.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// Parses one record block (without its leading mark) found at file offset start; n and dc are
// passed on only to the export callback and error texts.
void TDbDynGridFileHandler::dsverarbeiten(std::size_t file, const std::uint8_t* block,
                                          std::size_t size, std::int64_t start, std::int64_t length,
                                          std::int64_t n, std::int64_t dc) {
  const std::string_view text(reinterpret_cast<const char*>(block), size);
  const auto parts = fields(text);
  // The head is the text before the first field mark; a block without any mark is taken whole.
  const std::string head = parts.empty() ? std::string(text) : std::string(parts.front());
  const std::string recnr = subfield(head, 1);
  if (recnr.size() != 10 || !alldigits(recnr))
    throw std::runtime_error("Lesefehler(Pos) bei " + std::to_string(n) + " (" + head + ")");
  const std::string flag = subfield(head, 2);
  if (flag.size() != 1 || !alldigits(flag))
    throw std::runtime_error("Lesefehler(LoeschFlag) bei " + std::to_string(n) + " (" + head + ")");
  const std::int64_t number = std::stoll(recnr);
  // _ins counts up from this highest number when it writes a record without one.
  fdbnamen[file].maxrec = std::max(fdbnamen[file].maxrec, number);
  const auto columns = static_cast<std::size_t>(fdaten.size());
  // Any flag but "0" is a deleted slot: its space is kept for _ins to reuse, and the export
  // callback gets an empty row with one entry per column.
  if (flag != "0") {
    fdbrowsinfdeleted.push_back({'N', static_cast<std::int32_t>(file), -1, start, length});
    if (FdbExportEvent) FdbExportEvent(static_cast<int>(file), dc, n, dbrowdata(columns));
    return;
  }
  // The spare row first, then new rows.
  std::int64_t row = ferc - 1;
  // A last row in state 0 is a spare row and takes the record; otherwise the table grows by one.
  if (row < 0 || fdbrowsinf[static_cast<std::size_t>(row)].state != 0) {
    row = ferc;
    setrowcount_i(ferc + 1);
  }
  fdbrowsinf[static_cast<std::size_t>(row)] = {'N', static_cast<std::int32_t>(file), number, start,
                                               length};
  dbrowdata all;
  for (std::size_t k = 0; k < columns; ++k) {
    // parts[0] is the head, so column k is parts[k+1]; a missing field gives empty text.
    const bool present = k + 1 < parts.size();
    const bool inmemory = k < Fdbindexeinstellungen.size() && Fdbindexeinstellungen[k];
    // Without an export callback, columns not held in memory are not even decoded; they get esc
    // and are read on demand by dbfgetrowfromfile.
    if (!inmemory && !FdbExportEvent) {
      fdaten[k].assign(static_cast<std::size_t>(row), std::string_view(&esc, 1));
      continue;
    }
    const std::string value = present ? decodefield(parts[k + 1]) : std::string();
    if (inmemory)
      fdaten[k].assign(static_cast<std::size_t>(row), value);
    else
      fdaten[k].assign(static_cast<std::size_t>(row), std::string_view(&esc, 1));
    if (FdbExportEvent) all.push_back(value);
  }
  if (FdbExportEvent) FdbExportEvent(static_cast<int>(file), dc, n, all);
}

// Streams file i in pieces of at most readpiece bytes and splits it at record marks; the first
// block is the header, each later block one record.
bool TDbDynGridFileHandler::dbf_addloadfile(std::size_t i) {
  const std::string datei = filepath(i);
  if (!fileexists(datei)) {
    warn(formattext(tr("Datei %s existiert nicht!"), {datei}));
    return false;
  }
  int fd = -1;
  bool readonly = false;
  if (!dbf_getopenfile(datei, fd, readonly)) {
    warn("db_addload() " + formattext(tr("Fehler beim Öffnen von %s"), {datei}));
    return false;
  }
  if (readonly)
    warn(
        formattext(tr("Achtung: ein anderer Prozess blockiert den Schreibzugriff auf %s! Die Datei "
                      "wurde im Lesemodus geöffnet (Rückschreiben von Daten ist nicht möglich)!"),
                   {datei}));
  try {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw std::runtime_error(errortext(errno));
    const std::int64_t filesize = st.st_size;
    // At least one byte even for an empty file, at most readpiece.
    std::vector<std::uint8_t> piece(
        std::clamp<std::size_t>(static_cast<std::size_t>(filesize), 1, readpiece));
    std::vector<std::uint8_t> block;
    bool header = true;
    std::int64_t blockstart = 0;
    std::int64_t n = 0;
    std::int64_t dc = 0;
    std::size_t marks = 0;
    // end is the file offset of the mark that closes the block, or the file size; length counts
    // the bytes on disk, dropped zero bytes included.
    auto finish = [&](std::int64_t end) {
      const std::int64_t length = end - blockstart;
      if (header) {
        dbf_readheader(block.data(), block.size());
        // dbf_readheader has already checked these ten bytes as digits.
        dc = std::stoll(std::string(block.begin() + 17, block.begin() + 27));
        // The allocation block for the rows to come, then the memory mode.
        std::int64_t expected = dc + 1;
        // Only ever raised: for dc 120000, expected 120001 exceeds 50000 and 100000, so the block
        // becomes at least 100000.
        if (expected > fdatamemblockcurrent) {
          for (const std::int64_t candidate : {50000LL, 100000LL, 500000LL, 1000000LL})
            if (expected > candidate)
              fdatamemblockcurrent = std::max(fdatamemblockcurrent, candidate);
        }
        // Memory mode 0 keeps no column in memory and mode 9 keeps all; other modes keep the
        // header flags. Columns not kept are set sparse.
        if (fdbmemorymode == 0)
          std::fill(Fdbindexeinstellungen.begin(), Fdbindexeinstellungen.end(), false);
        if (fdbmemorymode == 9)
          std::fill(Fdbindexeinstellungen.begin(), Fdbindexeinstellungen.end(), true);
        for (std::size_t k = 0; k < fdaten.size(); ++k)
          fdaten[k].setsparse(k >= Fdbindexeinstellungen.size() || !Fdbindexeinstellungen[k]);
        header = false;
      } else if (block.size() > 15 && marks >= fdaten.size() + 1) {
        // A complete record has its head and every column; a block with fewer field marks is
        // an append cut off by a crash or power loss and is left out like a short block.
        ++n;
        dsverarbeiten(i, block.data(), block.size(), blockstart, length, n, dc);
      }
      block.clear();
      marks = 0;
    };
    std::int64_t offset = 0;
    while (offset < filesize) {
      const ssize_t got = ::pread(fd, piece.data(), piece.size(), offset);
      if (got < 0) throw std::runtime_error(errortext(errno));
      if (got == 0) break;
      // Whole runs between record marks at a time; a run is taken byte by byte only when it
      // holds zero bytes (padding of reused space, dropped) or crosses the record limit.
      const std::uint8_t* const begin = piece.data();
      const std::uint8_t* const end = begin + got;
      const std::uint8_t* p = begin;
      while (p < end) {
        const auto* mark = static_cast<const std::uint8_t*>(
            std::memchr(p, recordmark, static_cast<std::size_t>(end - p)));
        const std::uint8_t* const runend = mark != nullptr ? mark : end;
        const auto runlength = static_cast<std::size_t>(runend - p);
        if (header) {
          // The header keeps its zero bytes; what lies beyond its 1,024 bytes is never read.
          const std::size_t room = headersize + 1 - std::min(block.size(), headersize + 1);
          block.insert(block.end(), p, p + std::min(room, runlength));
        } else {
          // Marks are counted over the whole run, including bytes later cut off at recordmax.
          marks +=
              static_cast<std::size_t>(std::count(p, runend, static_cast<std::uint8_t>(fieldmark)));
          // The fast path appends the run whole; otherwise zero bytes are dropped one by one and
          // the block stops growing at recordmax.
          if (std::memchr(p, 0, runlength) == nullptr && block.size() + runlength <= recordmax) {
            block.insert(block.end(), p, runend);
          } else {
            for (const std::uint8_t* q = p; q < runend; ++q)
              if (*q != 0 && block.size() < recordmax) block.push_back(*q);
          }
        }
        if (mark == nullptr) break;
        // The next block starts one byte past the mark, so stored starts point at the record head,
        // as _ins also records.
        finish(offset + (mark - begin));
        blockstart = offset + (mark - begin) + 1;
        p = mark + 1;
      }
      offset += got;
    }
    // Closes the last block at the file end; a file without any record mark is a header alone.
    finish(filesize);
    if (header) throw std::runtime_error(tr("Header Ungültig (Size)"));
    // n counts every complete record, deleted ones included, as the header count does. For a
    // header of 10 and 9 complete records, "0000000009" is written at offset 17 when the file is
    // writable; a read-only file only gets the warning.
    if (n != dc) {
      if (!readonly) {
        const std::string text = digits10(n);
        if (::pwrite(fd, text.data(), 10, 17) != 10) throw std::runtime_error(errortext(errno));
      }
      warn(formattext(tr("Warnung beim Laden von %s: Datenanzahl stimmt nicht! (ist/sol) %d %d"),
                      {datei, std::to_string(n), std::to_string(dc)}) +
           std::string(LFCR) + tr("Fehler wurde korrigiert!"));
    }
    return true;
  } catch (const std::exception& e) {
    warn("TDbDynGrid: db_addloadfromfile: " + std::string(e.what()) + quelle());
    return false;
  }
}

// Reads row r's record by its stored start and length and decodes every column; dbf_fileupdate
// uses this to fill cells held as esc.
bool TDbDynGridFileHandler::dbfgetrowfromfile(std::int64_t r, dbrowdata& dbdata) {
  const std::string tag = "TDbDynGrid: getrowfile: ";
  if (!openrow(tag, r)) return false;
  const RRowInf& inf = fdbrowsinf[static_cast<std::size_t>(r)];
  // A 'C' row has never been written, so it has no position in a file.
  if (inf.state == 'C') {
    warn(tag + "row (" + std::to_string(r) + ") " +
         tr("Datenladen von ungespeichertem Datensatz nicht möglich!") + quelle());
    return false;
  }
  try {
    if (inf.file < 0 || inf.start < 0 || inf.length < 0)
      throw std::runtime_error(
          formattext(tr("dbdaten in %d ungültig! (datei)"), {std::to_string(r)}));
    const std::string datei = filepath(static_cast<std::size_t>(inf.file));
    int fd = -1;
    bool readonly = false;
    if (!dbf_getopenfile(datei, fd, readonly)) {
      warn("db_addload()" + formattext(tr("Fehler beim Öffnen von %s"), {datei}));
      return false;
    }
    std::string buffer(static_cast<std::size_t>(inf.length), '\0');
    // pread can return fewer bytes near the file end; the buffer is cut to what was read.
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), inf.start);
    if (got < 0) throw std::runtime_error(errortext(errno));
    buffer.resize(static_cast<std::size_t>(got));
    buffer.erase(std::remove(buffer.begin(), buffer.end(), '\0'), buffer.end());
    if (buffer.size() > recordmax) buffer.resize(recordmax);
    // The record must still begin with this row's ten-digit number, which fails for a slot that
    // _del has since overwritten with zeros.
    if (buffer.size() < 10 || !alldigits(buffer.substr(0, 10)) ||
        std::stoll(buffer.substr(0, 10)) != inf.recnr)
      throw std::runtime_error(
          formattext(tr("dbdaten in %d ungültig! (datei)"), {std::to_string(r)}));
    const auto parts = fields(buffer);
    // One entry per column; fields missing from the record stay empty.
    dbdata.assign(fdaten.size(), std::string());
    for (std::size_t k = 0; k < fdaten.size() && k + 1 < parts.size(); ++k)
      dbdata[k] = decodefield(parts[k + 1]);
    return true;
  } catch (const std::exception& e) {
    warn(tag + e.what() + quelle());
    return false;
  }
}

// recnr below 1 takes the next number after maxrec. The first deleted slot of the same file long
// enough is reused; otherwise the record is appended after a record mark and the header count is
// raised by one. inf gets the new position either way.
bool TDbDynGridFileHandler::_ins(std::size_t file, std::int64_t recnr, const dbrowdata& values,
                                 RRowInf& inf) {
  if (values.size() != fdaten.size()) return false;
  if (recnr < 1) {
    recnr = fdbnamen[file].maxrec + 1;
    fdbnamen[file].maxrec = recnr;
  }
  // For number 42 and values {"a","b"}: "0000000042\t0", mark, BOM "a", mark, BOM "b", mark.
  std::string record = digits10(recnr) + "\t0" + fieldmark;
  for (const auto& value : values) record += std::string(bom) + value + fieldmark;
  int fd = -1;
  bool readonly = false;
  if (!dbf_getopenfile(filepath(file), fd, readonly)) return false;
  for (auto it = fdbrowsinfdeleted.begin(); it != fdbrowsinfdeleted.end(); ++it) {
    // The slot must exceed the record by at least one byte, so a reused slot always ends in zero
    // padding.
    if (it->file != static_cast<std::int32_t>(file) ||
        it->length < static_cast<std::int64_t>(record.size()) + 1)
      continue;
    const std::int64_t start = it->start;
    const std::int64_t length = it->length;
    // The zero padding keeps the slot's full length for later reuse; readers drop zero bytes.
    record.resize(static_cast<std::size_t>(length), '\0');
    if (::pwrite(fd, record.data(), record.size(), start) != static_cast<ssize_t>(record.size()))
      return false;
    fdbrowsinfdeleted.erase(it);
    inf = {'N', static_cast<std::int32_t>(file), recnr, start, length};
    return true;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  const std::string appended = std::string(1, recordmark) + record;
  if (::pwrite(fd, appended.data(), appended.size(), st.st_size) !=
      static_cast<ssize_t>(appended.size()))
    return false;
  // The record is complete before the count says so: a crash in between is corrected on load.
  char dc[11] = {};
  // The count is read back from the file rather than kept in memory, then raised by one.
  if (::pread(fd, dc, 10, 17) != 10 || !alldigits(std::string_view(dc, 10))) return false;
  const std::string count = digits10(std::stoll(std::string(dc, 10)) + 1);
  if (::pwrite(fd, count.data(), 10, 17) != 10) return false;
  // The start is one past the record mark written at the old end of the file.
  inf = {'N', static_cast<std::int32_t>(file), recnr, static_cast<std::int64_t>(st.st_size) + 1,
         static_cast<std::int64_t>(record.size())};
  return true;
}

// Deletes in place: the ten digits at start must still match recnr, then the head becomes a zero
// number with flag 1. The space joins fdbrowsinfdeleted and inf is reset. The header count stays,
// as it counts deleted records too.
bool TDbDynGridFileHandler::_del(RRowInf& inf) {
  if (inf.file < 0) return false;
  int fd = -1;
  bool readonly = false;
  if (!dbf_getopenfile(filepath(static_cast<std::size_t>(inf.file)), fd, readonly)) return false;
  char head[10];
  if (::pread(fd, head, 10, inf.start) != 10 || std::string(head, 10) != digits10(inf.recnr))
    return false;
  const std::string mark = "0000000000\t1" + std::string(1, fieldmark);
  if (::pwrite(fd, mark.data(), mark.size(), inf.start) != static_cast<ssize_t>(mark.size()))
    return false;
  fdbrowsinfdeleted.push_back({'N', inf.file, -1, inf.start, inf.length});
  inf = RRowInf{};
  return true;
}

// Writes row r by its state; a 'C' row goes to the last file in fdbnamen.
bool TDbDynGridFileHandler::dbf_fileupdate(std::int64_t r) {
  const std::string tag = "TDbDynGrid: updatefile: ";
  if (!openrow(tag, r)) return false;
  RRowInf& inf = fdbrowsinf[static_cast<std::size_t>(r)];
  try {
    std::size_t file;
    if (inf.state == 'C') {
      if (fdbnamen.empty()) throw std::runtime_error("create " + tr("Dateiname unbekannt!"));
      file = fdbnamen.size() - 1;
    } else {
      if (inf.file < 0)
        throw std::runtime_error(std::to_string(r) + " " + tr("Dateiname unbekannt!"));
      file = static_cast<std::size_t>(inf.file);
    }
    dbrowdata values;
    // Cells still held as esc are filled from the stored record, which a 'C' row does not have, so
    // such a row must have every cell loaded.
    for (auto& column : fdaten) values.emplace_back(column.view(static_cast<std::size_t>(r)));
    const bool unloaded = std::any_of(values.begin(), values.end(), [](const std::string& v) {
      return v.size() == 1 && v[0] == esc;
    });
    if (inf.state != 'C' && unloaded) {
      dbrowdata stored;
      if (!dbfgetrowfromfile(r, stored))
        throw std::runtime_error(formattext(
            tr("Nachladen von Datensatz %d aus Datei nicht möglich!"), {std::to_string(r)}));
      for (std::size_t k = 0; k < values.size(); ++k)
        if (values[k].size() == 1 && values[k][0] == esc) values[k] = stored[k];
    }
    for (const auto& v : values)
      if (v.size() == 1 && v[0] == esc)
        throw std::runtime_error(
            tr("Interner dbfehler: insrow daten beinhaltet nicht gepuffertes feld!"));
    int fd = -1;
    bool readonly = false;
    if (!dbf_getopenfile(filepath(file), fd, readonly)) {
      warn("db_addload() " + formattext(tr("Fehler beim Öffnen von %s"), {filepath(file)}));
      return false;
    }
    // A read-only file is left unwritten and the row keeps its state, yet true is returned.
    if (readonly) return true;
    // 'N' needs no write; 'U' deletes the old record and writes it anew with the same number,
    // possibly at another position.
    switch (inf.state) {
      case 'C':
        if (!_ins(file, 0, values, inf)) throw std::runtime_error("Fehler in _ins!");
        break;
      case 'D':
        if (!_del(inf)) throw std::runtime_error("Fehler in _del!");
        break;
      case 'N':
        break;
      case 'U': {
        if (inf.recnr < 0) throw std::runtime_error("Rec nicht lesbar");
        const std::int64_t recnr = inf.recnr;
        if (!_del(inf)) throw std::runtime_error("Fehler in _del!");
        if (!_ins(file, recnr, values, inf)) throw std::runtime_error("Fehler in _ins!");
        break;
      }
      default:
        throw std::runtime_error("dbdaten in " + std::to_string(r) + " ungültig! (" +
                                 rowinftext(inf) + ")");
    }
    // After writing, mode 0 drops every cell back to esc and mode 5 those of columns not flagged;
    // other modes keep the values.
    for (std::size_t k = 0; k < fdaten.size(); ++k) {
      const bool inmemory = k < Fdbindexeinstellungen.size() && Fdbindexeinstellungen[k];
      if (fdbmemorymode == 0 || (fdbmemorymode == 5 && !inmemory))
        fdaten[k].assign(static_cast<std::size_t>(r), std::string_view(&esc, 1));
    }
    return true;
  } catch (const std::exception& e) {
    warn(tag + e.what() + quelle());
    return false;
  }
}

}  // namespace kb
