#pragma once

#include <cstdint>
#include <string>

#include "tags/datahandler.h"

// Vorbis comments of Ogg Vorbis files (read only) and of FLAC files, and the pictures of FLAC
// files; FLAC files are rewritten through a temporary file.
namespace kb {

class TAdvancedVORBIS {
 public:
  explicit TAdvancedVORBIS(TAdvancedDatahandler& handler) : fDataHandler(handler) {}

  bool loadfromfile_vorbis(const std::string& filename, RTagtyp tagtyp_);
  bool savetofile_vorbis(const std::string& filename, bool keintag, RTagtyp tagtyp_,
                         const PcbTagUserProcess& userprocesspointer);

  // Parses a comment block (vendor, count, comments) into the handler; false when it stopped
  // before the last comment.
  static bool parsecomments(TAdvancedDatahandler& h, const std::uint8_t* data, std::size_t size);
  // Parses a FLAC picture block into a cover.
  static void parsepicture(TAdvancedDatahandler& h, const std::uint8_t* data, std::size_t size);
  // Parses the first bytes of a FLAC file (marker, metadata blocks).
  static void parseflac(TAdvancedDatahandler& h, const std::uint8_t* data, std::size_t size);
  // Finds the comment packet of an Ogg Vorbis stream and parses it.
  static void parseogg(TAdvancedDatahandler& h, const std::uint8_t* data, std::size_t size);
  // The comment block as written.
  static Tbytes buildcomments(const TAdvancedDatahandler& h);

 private:
  TAdvancedDatahandler& fDataHandler;
};

}  // namespace kb
