// Vorbis comments, FLAC metadata blocks and pictures, and Ogg pages of untrusted files.
#include "fuzzsupport.h"
#include "tags/vorbis/vorbis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  static kb::TAdvancedDatahandler handler;
  handler.fTags = kb::RAdvancedTags{};
  handler.fMoreTags.clear();
  handler.ClearCovers();
  kb::TAdvancedVORBIS::parsecomments(handler, data, size);
  kb::TAdvancedVORBIS::parsepicture(handler, data, size);
  kb::TAdvancedVORBIS::parseflac(handler, data, size);
  kb::TAdvancedVORBIS::parseogg(handler, data, size);
  return 0;
}
