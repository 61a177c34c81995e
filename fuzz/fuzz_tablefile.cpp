// Table files (results, inventories, missing lists) may come from anywhere.
#include "fuzzsupport.h"
#include "tables/dyngrid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  const std::string file = kb::fuzz::asfile(data, size);
  kb::TdynGrid grid("fuzz");
  // The column count comes from the first byte, from 1 to 7: 0x0A gives 1 + 10 % 7 = 4. An empty
  // input gives 3.
  grid.setcolcount(size > 0 ? 1 + data[0] % 7 : 3);
  // The low bit of the second byte decides whether "#DOPPELT" or an empty identifier is passed to
  // the load.
  grid.loadfromfile(file, size > 1 && (data[1] & 1) ? "#DOPPELT" : "");
  grid.checkfileidentifier(file, "#BESTAND");
  // Every cell of what loaded is read back with the raw getter.
  for (std::int32_t r = 0; r < grid.rowcount(); ++r)
    for (std::int32_t c = 0; c < grid.colcount(); ++c) (void)grid.getcellRaw(c, r);
  (void)grid.indexofCIS("abc", 0);
  return 0;
}
