#pragma once

#include <string>

#include "tags/datahandler.h"

// Text meta events at the start of the tracks of MIDI files (read only).
namespace kb {

class TAdvancedMIDI {
 public:
  explicit TAdvancedMIDI(TAdvancedDatahandler& handler) : fDataHandler(handler) {}
  bool loadfromfile_midi(const std::string& filename, RTagtyp tagtyp_);
  static void parsemidi(TAdvancedDatahandler& h, const std::uint8_t* data, std::size_t size);

 private:
  TAdvancedDatahandler& fDataHandler;
};

}  // namespace kb
