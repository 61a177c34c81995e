#pragma once

#include <memory>
#include <string>

#include "tags/asf/wmatag.h"
#include "tags/datahandler.h"
#include "tags/id3v2/id3v2.h"
#include "tags/midi/miditext.h"
#include "tags/riff/wavinfo.h"
#include "tags/vorbis/vorbis.h"

// The one object through which the program reads and writes the rich tag of a media file,
// whatever its format: the reader and writer are chosen by the extension; fields, kept frames
// and covers live in one store.
namespace kb {

class TAdvancedTag {
 public:
  TAdvancedTag();
  virtual ~TAdvancedTag();
  TAdvancedTag(const TAdvancedTag&) = delete;
  TAdvancedTag& operator=(const TAdvancedTag&) = delete;

  static void tagsupport(const std::string& filename, bool& supportread, bool& supportwrite,
                         bool& supportcover, bool& supportrating);

  // Whether the writer of this type rewrites only a tag in front of the data, taking the rest
  // over unchanged.
  static bool tagvorne(const std::string& filename);

  bool loadfromfile(const std::string& filename, bool readbinaryobjects);
  bool savetofile(const std::string& filename, const PcbTagUserProcess& userprocesspointer,
                  bool writeunicode);
  bool kill(const std::string& filename, const PcbTagUserProcess& userprocesspointer);
  void cleanup(bool keepmoretags);

  const std::string& error() const { return fDataHandler.fError; }
  RTagtyp tagTyp() const { return fDataHandler.ftagtyp; }
  std::uint8_t tagVers() const { return fDataHandler.ftagvers; }
  std::int32_t tagSize() const { return fDataHandler.ftagsize; }
  bool tagPresent() const { return fDataHandler.ftagpresent; }
  RAdvancedTags& supportedtags() { return fDataHandler.fTags; }
  const RAdvancedTags& supportedtags() const { return fDataHandler.fTags; }
  RAdvancedRawTags& moretags() { return fDataHandler.fMoreTags; }
  RCovers& Covers() { return fDataHandler.fCovers; }

  void ClearCovers() { fDataHandler.ClearCovers(); }
  bool SetCoverFromFile(const std::string& CoverFile, std::uint8_t CoverType) {
    return fDataHandler.SetCoverFromFile(CoverFile, CoverType);
  }

 private:
  TAdvancedDatahandler fDataHandler;
  TAdvancedID3 fID3;
  TAdvancedVORBIS fVORBIS;
  TAdvancedMIDI fMIDI;
  TAdvancedWav fWAV;
  TAdvancedWMA fWMA;
};

}  // namespace kb
