#pragma once

#include <cstdint>
#include <string>

#include "mediainfo/tagtyp.h"
#include "tags/tagdefinitions.h"

// The 128-byte ID3v1 tag at the end of MPEG audio, AAC/M4A and AIFF files. It has a fixed size
// and sits at the end, so it is written in place.
namespace kb {

class TSimpleBaseTag {
 public:
  virtual ~TSimpleBaseTag() = default;
  const std::string& error() const { return fError; }
  RTagtyp tagTyp() const { return ftagtyp; }
  std::uint8_t tagVers() const { return ftagvers; }
  std::int32_t tagSize() const { return ftagsize; }
  bool tagPresent() const { return ftagpresent; }

 protected:
  std::string fError;
  RTagtyp ftagtyp = RTagtyp::tt_unsupported;
  std::uint8_t ftagvers = 0;
  std::int32_t ftagsize = 0;
  bool ftagpresent = false;
};

class TSimpleTag : public TSimpleBaseTag {
 public:
  ~TSimpleTag() override { cleanup(); }

  static void tagsupport(const std::string& filename, bool& supportread, bool& supportwrite);
  static bool taginfile(const std::string& filename);

  bool loadfromfile(const std::string& filename);
  bool savetofile(const std::string& filename);
  // Whether `savetofile` can put the fields into a block (a track number must be a number);
  // false with the error it would give.
  bool writable();
  bool kill(const std::string& filename);
  // Cuts the tag block off the end of the file, where `kill` only blanks it; true also when the
  // file has none.
  bool remove(const std::string& filename);
  void cleanup();

  RSimpleTags& supportedtags() { return fTags; }
  const RSimpleTags& supportedtags() const { return fTags; }

 private:
  // Clears the error; false (with the error) for a missing or unsupported file; makes it writable.
  bool preparewrite(const std::string& filename);
  RSimpleTags fTags;
};

// Parses the 128 bytes of a tag block into the fields; false when it does not begin with "TAG".
bool parseid3v1(const std::uint8_t* block, RSimpleTags& tags);

}  // namespace kb
