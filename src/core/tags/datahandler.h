#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/uniquefd.h"
#include "mediainfo/tagtyp.h"
#include "tags/tagdefinitions.h"

// The store every advanced tag format reads into and writes from (fields, kept frames, covers),
// and the safe way of rewriting a media file: a complete temporary file beside it that replaces
// the original only when it is finished and on disk.
namespace kb {

inline constexpr std::size_t bufrwsize = 5242881;

// What a decoded image header tells: the FLAC picture block needs size and colour depth.
struct RImageInfo {
  bool ok = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t depth = 0;
};
// PNG, JPEG, BMP and GIF headers; nothing for other bytes.
RImageInfo probeimage(const Tbytes& bytes);

// The file a tag write changes: the target of a symbolic link (the link stays a link), else
// the name itself.
std::string schreibziel(const std::string& filename);
// Empty when this user may write the file itself; else why not, as the user reads it. Write
// permission on the folder alone would let the rename replace someone else's file.
std::string schreibverbot(const std::string& filename);

// A new file beside a media file that takes its place when complete. Destroying it before
// `replace` deletes it; the original is then untouched. While it exists, an interrupt,
// termination or hang-up of the process deletes it too.
class TTempFile {
 public:
  TTempFile() = default;
  ~TTempFile();
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  // Creates `name` (which must not exist yet). Throws on failure.
  void create(const std::string& name);
  void write(const std::uint8_t* data, std::size_t count);
  void write(const Tbytes& bytes) { write(bytes.data(), bytes.size()); }
  // Flushes the file to disk and puts it in place of the original (a link's target). A file
  // with one name is replaced by a rename, after the temporary file has taken its mode, owner
  // (where permitted) and extended attributes. A file with several names keeps its inode: the
  // content is copied back over it, and the temporary file stays until that copy is complete.
  // Throws with the texts of the data handler on failure; a file the user may not write is
  // refused before anything changes.
  void replace(const std::string& original);
  const std::string& name() const { return name_; }
  int fd() const { return fd_.get(); }

 private:
  void copyback(const std::string& target);

  TUniqueFd fd_;
  std::string name_;
  int slot_ = -1;
  bool done_ = false;
  bool keep_ = false;
};

class TAdvancedDatahandler {
 public:
  TAdvancedDatahandler();

  std::string fError;
  RTagtyp ftagtyp = RTagtyp::tt_unsupported;
  std::uint8_t ftagvers = 0;
  std::int32_t ftagsize = 0;
  bool ftagpresent = false;
  // Why the last load did not take in everything a save would replace (empty: it did). A writer
  // refuses to save such a store: what was not read would be lost.
  std::string fincomplete;

  // A load starts: a tag of type `typ`, not found yet.
  void beginload(RTagtyp typ) {
    ftagtyp = typ;
    ftagvers = 0;
    ftagsize = 0;
    ftagpresent = false;
    fincomplete.clear();
  }
  // The file opened for reading, and its size; throws with the name and the system's text.
  static TUniqueFd openforreading(const std::string& filename, std::int64_t& size);
  RAdvancedTags fTags;
  RAdvancedRawTags fMoreTags;
  RCovers fCovers;
  // Work buffer for parsing, building and copying; allocated once, reused.
  std::vector<std::uint8_t> bufRW;

  // "a.mp3" -> "a.yyyymmddhhnnsszzz.tmp" beside it (beside a link's target, named after the
  // target); never the name of an existing file.
  static std::string FIO_createtmpfilename(const std::string& filenamesource);
  // Copies `lenR` bytes (all from `offsetR` on when 0 or less) from one file to the temporary
  // file through the work buffer, reporting progress. Throws on read or write failures.
  bool FIO_copyfiledata(int fileR, TTempFile& fileW, const std::string& inf,
                        const PcbTagUserProcess& userprocess, std::int64_t offsetR,
                        std::int64_t lenR);

  void ClearCovers();
  // Appends the image file as a cover of the type. Throws when the file cannot be read.
  bool SetCoverFromFile(const std::string& file, std::uint8_t covertype);
};

}  // namespace kb
