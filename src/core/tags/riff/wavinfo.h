#pragma once

#include <string>

#include "tags/datahandler.h"

// The RIFF "LIST"/"INFO" chunk of WAV files (read only).
namespace kb {

class TAdvancedWav {
 public:
  explicit TAdvancedWav(TAdvancedDatahandler& handler) : fDataHandler(handler) {}
  bool loadfromfile_wav(const std::string& filename, RTagtyp tagtyp_);
  // Parses the content of an INFO list (after "INFO").
  static void parseinfo(TAdvancedDatahandler& h, const std::uint8_t* data, std::size_t size);

 private:
  TAdvancedDatahandler& fDataHandler;
};

}  // namespace kb
