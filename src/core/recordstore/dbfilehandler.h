#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/extcriticalsection.h"
#include "foundation/uniquefd.h"
#include "recordstore/dbcolumn.h"

// The record files (".db", revision C) behind a record table: a 1,024-byte header, then records
// of UTF-8 fields, each record after the byte 0x02 and every field ended by 0x05. The table keeps
// in memory only the columns marked for it and reads the others back from the file.
namespace kb {

using dbrowdata = std::vector<std::string>;
using Rindexeinstellungen = std::vector<bool>;
using TExportEvent =
    std::function<void(int db, std::int64_t count, std::int64_t index, const dbrowdata& rd)>;

struct dbnamenrecord {
  std::string dbname;  // without folder and extension
  std::int64_t maxrec = 0;
};

// The bookkeeping of one row: state, file, record number and the record's place in the file.
// Kept compact (24 bytes): a store holds one per analysed file.
struct RRowInf {
  RRowInf() = default;
  RRowInf(char s, std::int32_t f, std::int64_t r, std::int64_t st, std::int64_t len)
      : recnr(r),
        start(st),
        length(static_cast<std::int32_t>(len)),
        file(static_cast<std::int16_t>(f)),
        state(s) {}
  std::int64_t recnr = -1;  // -1: unknown
  std::int64_t start = -1;
  std::int32_t length = -1;  // a record is at most a few hundred KiB
  std::int16_t file = -1;
  char state = 0;  // 0: unused; 'C' created, 'N' written, 'U' changed, 'D' to delete
};

class TDbDynGridFileHandler {
 public:
  static constexpr std::size_t headersize = 1024;
  static constexpr std::size_t readpiece = 1048577;
  static constexpr std::size_t recordmax = 102400;
  static constexpr char esc = '\x1B';
  static std::string getdbfileext() { return ".db"; }
  static char getsubtrenner() { return '\t'; }

  explicit TDbDynGridFileHandler(std::string debugname);
  virtual ~TDbDynGridFileHandler();

  const std::string& ContentType() const { return fdbcontenttype; }
  const std::vector<std::string>& ContentParameter() const { return fdbcontentparameter; }
  // Replaces control characters below TAB and ESC by blanks (they would break the format).
  static std::string dbf_cleanvalue(std::string_view value);
  // The row information as the original text form: six TAB-terminated subfields.
  std::string rowinftext(const RRowInf& inf) const;

 protected:
  struct dbdatei {
    std::string dateinamepfad;
    TUniqueFd fd;
    bool isopen = false;
    bool readonly = false;
  };

  bool dbf_createfile(const std::string& datei, std::int64_t cc,
                      const Rindexeinstellungen& indexeinst, const std::string& ctype,
                      const std::vector<std::string>& cparameter);
  bool dbf_getopenfile(const std::string& datei, int& fd, bool& readonly);
  bool dbf_closeallfiles();
  bool dbf_addloadfile(std::size_t i);
  bool dbfgetrowfromfile(std::int64_t r, dbrowdata& dbdata);
  bool dbf_fileupdate(std::int64_t r);

  // Shape of the table, provided by the table.
  virtual void setcolcount_i(std::int64_t columns) = 0;
  virtual void setrowcount_i(std::int64_t rows) = 0;

  std::string filepath(std::size_t i) const;
  void warn(const std::string& text) const;
  std::string quelle() const;
  // "<tag>Nicht möglich in Modus <mode>" while the table is closed.
  std::string modetext(const std::string& tag) const;
  // The table is open and r is one of its rows; otherwise a warning with `tag` and false.
  bool openrow(const std::string& tag, std::int64_t r) const;

  // Table state shared with the table.
  std::int64_t fmrc = 0;
  std::int64_t ferc = 0;
  TExtCriticalSection fcs_Base;
  std::string fdbpfad;
  std::vector<dbnamenrecord> fdbnamen;
  std::uint8_t fdbmemorymode = 5;
  std::int64_t fdbmode = 0;
  std::int64_t fdatamemblockcurrent = 10000;
  std::vector<TDbColumn> fdaten;
  std::vector<RRowInf> fdbrowsinf;
  std::vector<RRowInf> fdbrowsinfdeleted;
  std::string fdebugname;

  Rindexeinstellungen Fdbindexeinstellungen;
  std::vector<dbdatei> Fdbfiles;
  TExportEvent FdbExportEvent;
  std::string fdbcontenttype;
  std::vector<std::string> fdbcontentparameter;

 private:
  void dbf_readheader(const std::uint8_t* block, std::size_t size);
  void dsverarbeiten(std::size_t file, const std::uint8_t* block, std::size_t size,
                     std::int64_t start, std::int64_t length, std::int64_t n, std::int64_t dc);
  bool _ins(std::size_t file, std::int64_t recnr, const dbrowdata& values, RRowInf& inf);
  bool _del(RRowInf& inf);
  int fileindex(const std::string& name) const;
};

}  // namespace kb
