// ID3v2 tags of untrusted files: every version, flag and frame layout, read and rewritten.
#include "fuzzsupport.h"
#include "tags/advancedtag.h"
#include "tags/id3v2/id3v2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  static kb::TAdvancedDatahandler handler;
  if (size >= 2) {
    handler.fTags = kb::RAdvancedTags{};
    handler.fMoreTags.clear();
    handler.ClearCovers();
    kb::TAdvancedID3::parseframes(handler, data + 2, size - 2, data[0] % 5, data[1], true);
  }
  static kb::TAdvancedTag tag;
  const std::string file = kb::fuzz::asfile(data, size, ".mp3");
  // A save reads the old tag's bounds from the file again before it cuts the tag out.
  if (tag.loadfromfile(file, true)) {
    tag.supportedtags().Title = "fuzz";
    tag.savetofile(file, nullptr, true);
  }
  return 0;
}
