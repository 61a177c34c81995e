#pragma once

#include <string>

#include "tags/datahandler.h"

// The attributes of WMA and WMV files, read and written through our own ASF header code.
namespace kb {

class TAdvancedWMA {
 public:
  explicit TAdvancedWMA(TAdvancedDatahandler& handler) : fDataHandler(handler) {}
  bool loadfromfile_wma(const std::string& filename, RTagtyp tagtyp_);
  bool savetofile_wma(const std::string& filename, bool keintag);

 private:
  TAdvancedDatahandler& fDataHandler;
};

}  // namespace kb
