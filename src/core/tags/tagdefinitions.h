#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mediainfo/tagtyp.h"
#include "platform/codepages.h"

// What every tag format shares: the fields of the simple and the advanced tag, a frame kept
// without being understood, a cover, the genre and picture-type tables and the conversions
// between text and bytes in a code page.
namespace kb {

struct RSimpleTags {
  std::string Track;
  std::string Title;
  std::string Artist;
  std::string Album;
  std::string Year;
  std::string genre;
  std::string comment;
};

struct RAdvancedTags {
  std::string Track;
  std::string Title;
  std::string Artist;
  std::string Album;
  std::string Year;
  std::string genre;
  std::string comment;
  std::string orgartist;
  std::string composer;
  std::string url;
  std::string copyright;
  std::string encoder;
  std::string bpm;
  std::string v_groups;         // the user's groups, names joined by "/"
  std::int32_t v_rating = 0;    // 0 (none) to 5
  std::int32_t v_synchpos = 0;  // milliseconds, 0 = none
  // Where the comment and year came from, so that a save keeps what the fields cannot show:
  // the language of the comment frame read (empty: the user's), and the full recording date
  // read ("2003-05-12T20:15"; empty when only the year is known).
  std::string commentlanguage;
  std::string recordingtime;
};

struct RAdvancedRawTag {
  RTagtyp frametype = RTagtyp::tt_unsupported;
  std::string framename;
  Tbytes frameflags;
  bool frameiscompressedorencryped = false;
  Tbytes framewertraw;
  std::string framewertString;
  std::int32_t DebugFrameOffset = 0;
  std::int32_t DebugFrameLen = 0;
};
using RAdvancedRawTags = std::vector<RAdvancedRawTag>;

inline constexpr std::uint8_t covertypereleased = 255;

struct RCover {
  std::uint8_t CoverType = 0;
  std::string CoverTypeText;
  std::shared_ptr<Tbytes> CoverStream;  // the image bytes
  std::string CoverMime;
  // The description as stored in the tag: its ID3v2 text encoding and bytes (no terminator).
  std::uint8_t CoverDescEncoding = 0;
  Tbytes CoverDescription{};
};
using RCovers = std::vector<RCover>;

// Progress of a tag save: stage text, total and done bytes of the audio copy.
using PcbTagUserProcess =
    std::function<void(std::int32_t ges, std::int32_t done, const std::string& inf)>;

inline constexpr std::size_t genrecount = 148;
extern const std::array<std::string_view, genrecount> id3genres;
extern const std::array<std::string_view, 21> covertypetexts;
inline constexpr std::uint8_t defaultcovertype = 3;

// Index of the genre whose trimmed, upper-cased name equals the text's; 255 when none does.
std::uint8_t genreindex(std::string_view name);
// The genre of an index, empty above 147.
std::string genrename(int index);
std::string covertypetext(int covertype);

// Conversions between text and bytes. Code page 0 is the system ANSI page (Windows-1252).
Tbytes stringtobytes(std::string_view text, int codepage, bool withbom);
std::string bytestostring(const Tbytes& bytes, int codepage);
std::string bytestostring(const std::uint8_t* bytes, std::size_t count, int codepage);
bool StringToBuf(std::string_view text, std::uint8_t* buffer, std::size_t buffersize,
                 std::int32_t& position, std::int32_t count, std::uint8_t fill);
bool BytesToBuf(const Tbytes& bytes, std::uint8_t* buffer, std::size_t buffersize,
                std::int32_t& position, std::int32_t count, std::uint8_t fill);
std::string buftostring(const std::uint8_t* buffer, std::size_t buffersize, std::int32_t offset,
                        std::int32_t length, int codepage);
std::string buftorawstring(const std::uint8_t* buffer, std::size_t buffersize, std::int32_t offset,
                           std::int32_t length);
Tbytes buftobytes(const std::uint8_t* buffer, std::size_t buffersize, std::int32_t offset,
                  std::int32_t length);
Tbytes concatbytes(const Tbytes& a, const Tbytes& b);
Tbytes addbyte(std::uint8_t value, const Tbytes& bytes, int where);
Tbytes stringtorawbytes(std::string_view text);

}  // namespace kb
