// ASF headers, WAV INFO lists and MIDI tracks of untrusted files.
#include "fuzzsupport.h"
#include "tags/asf/asfheader.h"
#include "tags/midi/miditext.h"
#include "tags/riff/wavinfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  kb::TAsfHeader header;
  std::string error;
  // The attribute texts are decoded only when the header parsed.
  if (header.parse(data, size, error))
    for (const auto& a : header.attributes()) (void)a.text();
  // The handler is static and reused across inputs; only its tags are reset on each run.
  static kb::TAdvancedDatahandler handler;
  handler.fTags = kb::RAdvancedTags{};
  // The same bytes go to the WAV INFO parser and then to the MIDI parser.
  kb::TAdvancedWav::parseinfo(handler, data, size);
  kb::TAdvancedMIDI::parsemidi(handler, data, size);
  return 0;
}
