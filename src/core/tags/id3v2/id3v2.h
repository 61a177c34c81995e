#pragma once

#include <cstdint>
#include <string>

#include "tags/datahandler.h"

// ID3v2 tags at the start of MP3, MP2 and AAC files: read from versions 2.2, 2.3 and 2.4,
// written as version 2.3.0 through a temporary file.
namespace kb {

class TAdvancedID3 {
 public:
  explicit TAdvancedID3(TAdvancedDatahandler& handler) : fDataHandler(handler) {}

  bool loadfromfile_id3v2(const std::string& filename, RTagtyp tagtyp_, bool readbinaryobjects);
  bool savetofile_id3v2(const std::string& filename, bool keintag,
                        const PcbTagUserProcess& userprocesspointer, bool writeunicode);

  // Parses a tag body (the bytes after the 10-byte header) of the given version and header
  // flags into the handler's fields, kept frames and covers.
  static void parseframes(TAdvancedDatahandler& handler, const std::uint8_t* body, std::size_t size,
                          std::uint8_t version, std::uint8_t flags, bool readbinaryobjects);
  // Builds the tag into the handler's work buffer; its size (0 for no frames).
  static std::size_t buildtag(TAdvancedDatahandler& handler, bool writeunicode);
  // The three letters of the COMM language for the user's locale ("deu" for German).
  static std::string commlanguage();

 private:
  TAdvancedDatahandler& fDataHandler;
};

}  // namespace kb
