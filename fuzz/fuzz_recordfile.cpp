// Record files (the fingerprint store) and their older revisions, which are converted on open.
#include <filesystem>

#include "fuzzsupport.h"
#include "recordstore/dbdyngrid.h"

// Feeds the input to the record store as a file named store.db, reads it, then writes into it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  namespace fs = std::filesystem;
  // The input file's path plus "_store", computed once; the folder is emptied on every run so it
  // holds only this input.
  static const fs::path folder = fs::path(kb::fuzz::asfile(nullptr, 0)).concat("_store");
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string input = kb::fuzz::asfile(data, size);
  fs::rename(input, folder / "store.db");
  // The last byte picks the open mode: below 0x40 gives 0, above 0xC0 gives 9, anything else gives
  // 5, and so does an empty input.
  const std::uint8_t mode =
      size > 0 && data[size - 1] < 0x40 ? 0 : (size > 0 && data[size - 1] > 0xC0 ? 9 : 5);
  kb::TDbDynGrid grid("fuzz");
  if (grid.db_init(folder.string(), {"store"}, mode)) {
    kb::dbrowdata row;
    // Only the first 64 rows are read, to bound the time per input.
    for (std::int64_t r = 0; r < grid.rowcount() && r < 64; ++r) {
      for (std::int64_t c = 0; c < grid.colcount(); ++c) (void)grid.getcell(c, r);
      if (grid.db_checkrow(r)) (void)grid.db_getrow(r, row);
    }
    (void)grid.indexofCIS("abc", 0, 0);
    // Writing into what was read: append, change and delete one row.
    const std::int64_t r =
        grid.db_addrow(kb::dbrowdata(static_cast<std::size_t>(grid.colcount()), "x"));
    // Changing and deleting happen only when the append gave an index and row 0 passes the row
    // check.
    if (r >= 0 && grid.db_checkrow(0)) {
      (void)grid.db_updaterow(0, kb::dbrowdata(static_cast<std::size_t>(grid.colcount()), "yy"));
      (void)grid.db_delrow(0);
    }
  }
  return 0;
}
