/*
 * Maps the attributes of an ASF header onto the fields of the shared tag store, and back. Loading
 * reads the header through TAsfHeader, upper-cases each attribute name and matches it against the
 * name table and a few extra names. Each attribute that matches nothing is kept as a raw tag
 * holding its display text. Saving reads the header from the file again and sets or removes each
 * table field, the "date" copy, the rating text, the track number and the shared rating. It then
 * writes the header back. Both directions put their failure text into the data handler's fError.
 */
#include "tags/asf/wmatag.h"

#include <array>
#include <cstdio>

#include "foundation/texts.h"
#include "tags/asf/asfheader.h"

namespace kb {

namespace {

// One string field: its upper-case key for matching on load, the spelling written on save, and a
// pointer to member, so that both directions reach the field through `h.fTags.*field`.
struct RWmaName {
  std::string_view upper;  // as compared on reading
  std::string_view name;   // as written, in the casing other programs look for
  std::string RAdvancedTags::*field;
};

// In the order the writer goes through them.
constexpr std::array<RWmaName, 12> strings = {{
    {"AUTHOR", "Author", &RAdvancedTags::Artist},
    {"TITLE", "Title", &RAdvancedTags::Title},
    {"WM/GENRE", "WM/Genre", &RAdvancedTags::genre},
    {"COPYRIGHT", "Copyright", &RAdvancedTags::copyright},
    {"WM/COMPOSER", "WM/Composer", &RAdvancedTags::composer},
    {"DESCRIPTION", "Description", &RAdvancedTags::comment},
    {"WM/AUTHORURL", "WM/AuthorURL", &RAdvancedTags::url},
    {"WM/BEATSPERMINUTE", "WM/BeatsPerMinute", &RAdvancedTags::bpm},
    {"WM/ENCODEDBY", "WM/EncodedBy", &RAdvancedTags::encoder},
    {"WM/ORIGINALARTIST", "WM/OriginalArtist", &RAdvancedTags::orgartist},
    {"WM/ALBUMTITLE", "WM/AlbumTitle", &RAdvancedTags::Album},
    {"WM/YEAR", "WM/Year", &RAdvancedTags::Year},
}};

// A "Rating" attribute counts as this program's own only when its text starts with these
// characters.
constexpr std::string_view owner = "KESTREL";

std::string display(const RAsfAttribute& a, const std::string& upper) {
  char buffer[64];
  switch (a.type) {
    case RAsfType::string:
      return a.text();
    case RAsfType::boolean:
      return a.number() != 0 ? tr("Ja") : tr("Nein");
    case RAsfType::dword:
      if (upper == "BITRATE") {
        std::snprintf(buffer, sizeof buffer, "%3.0f", static_cast<double>(a.number()) / 1024.0);
        return std::string(buffer) + " kBit";
      }
      return std::to_string(a.number());
    case RAsfType::qword:
      if (upper == "FILESIZE") {
        std::snprintf(buffer, sizeof buffer, "%3.2f", static_cast<double>(a.number()) / 1048576.0);
        return std::string(buffer) + " MB";
      }
      if (upper == "DURATION") {
        // DURATION counts 100-nanosecond units. For example, 1850000000 gives 185 s, shown as
        // "3:05", and 3725 s is shown as "1:02:05".
        const std::uint64_t seconds = a.number() / 10000000;
        if (seconds < 3600)
          std::snprintf(buffer, sizeof buffer, "%d:%2.2d", static_cast<int>(seconds / 60),
                        static_cast<int>(seconds % 60));
        else
          std::snprintf(buffer, sizeof buffer, "%d:%2.2d:%2.2d", static_cast<int>(seconds / 3600),
                        static_cast<int>((seconds / 60) % 60), static_cast<int>(seconds % 60));
        return buffer;
      }
      return std::to_string(a.number());
    case RAsfType::word:
      return std::to_string(a.number());
    default:
      return std::string();
  }
}

// The inverse of the `shared` table in savetofile_wma: 1, 25, 50, 75 and 99 become 1 to 5 stars.
// Every other value, 0 included, gives 0.
std::int32_t ratingfromshared(std::uint64_t value) {
  switch (value) {
    case 1:
      return 1;
    case 25:
      return 2;
    case 50:
      return 3;
    case 75:
      return 4;
    case 99:
      return 5;
    default:
      return 0;
  }
}

}  // namespace

// A header that cannot be read returns false with ftagpresent still false. Any readable header
// counts as a present tag, even one without attributes.
bool TAdvancedWMA::loadfromfile_wma(const std::string& filename, RTagtyp tagtyp_) {
  TAdvancedDatahandler& h = fDataHandler;
  h.beginload(tagtyp_);
  TAsfHeader header;
  std::string error;
  if (!header.read(filename, error)) {
    h.fError = formattext(tr("%s konnte nicht geöffnet werden!"), {filename}) + " " + error +
               " (loadfromfile_wma verabeitung)";
    return false;
  }
  h.ftagpresent = true;
  for (const auto& a : header.attributes()) {
    const std::string upper = uppercaseascii(a.name);
    const std::string value = display(a, upper);
    // A nameless attribute, or one with neither display text nor raw value, becomes neither a
    // field nor a raw tag.
    if (a.name.empty() || (value.empty() && a.value.empty())) continue;
    bool consumed = false;
    // The table keys are distinct, so at most one entry matches.
    for (const auto& s : strings) {
      if (upper == s.upper) {
        h.fTags.*s.field = trim(a.text());
        consumed = true;
      }
    }
    // These are aliases for table fields. When both names occur, whichever comes later in the
    // header order wins, because each one simply overwrites.
    if (upper == "WM/PUBLISHER") {
      h.fTags.copyright = trim(a.text());
      consumed = true;
    } else if (upper == "WM/BPM") {
      h.fTags.bpm = trim(a.text());
      consumed = true;
    } else if (upper == "WM/TRACKNUMBER") {
      h.fTags.Track = trim(a.text());
      consumed = true;
    } else if (upper == "WM/SHAREDUSERRATING") {
      h.fTags.v_rating = ratingfromshared(a.number());
      consumed = true;
    } else if (upper == "RATING") {
      const std::u32string points = utf8tocodepoints(a.text());
      // The expected layout is the 7 owner characters, a separator, the digit at index 8, a
      // separator, and then the groups from index 10, as written at save. Positions are counted in
      // code points because the separator takes two bytes in UTF-8.
      if (points.size() >= 9 && codepointstoutf8(points.substr(0, 7)) == owner) {
        const char32_t digit = points[8];
        if (digit >= U'0' && digit <= U'9')
          h.fTags.v_rating = static_cast<std::int32_t>(digit - U'0');
        if (points.size() > 10) h.fTags.v_groups = trim(codepointstoutf8(points.substr(10)));
      }
      // A foreign "Rating" is consumed as well, so it never turns up among the raw tags; saving
      // then overwrites it.
      consumed = true;
    }
    // Unmatched attributes keep their upper-cased name and the text from `display`.
    if (!consumed) {
      RAdvancedRawTag raw;
      raw.frametype = RTagtyp::tt_wma;
      raw.framename = upper;
      raw.framewertString = value;
      h.fMoreTags.push_back(std::move(raw));
    }
  }
  return true;
}

// The header is read from the file again, so attributes the store does not hold survive the write.
// A read failure returns before anything is written.
bool TAdvancedWMA::savetofile_wma(const std::string& filename, bool keintag) {
  (void)keintag;
  TAdvancedDatahandler& h = fDataHandler;
  TAsfHeader header;
  std::string error;
  if (!header.read(filename, error)) {
    h.fError = formattext(tr("%s konnte nicht geöffnet werden!"), {filename}) + " " + error +
               " (savetofile_wma verabeitung)";
    return false;
  }
  const RAdvancedTags& t = h.fTags;
  // An empty field removes the attribute under its upper-case key instead of writing an empty
  // string.
  for (const auto& s : strings) {
    const std::string value = trim(t.*s.field);
    if (value.empty())
      header.remove(std::string(s.upper));
    else
      header.setstring(std::string(s.name), value);
  }
  // Other programs keep the year as "date" as well; left alone, their readers would go on
  // showing the old year. It is changed where it exists, never added.
  if (header.find("date") >= 0) {
    const std::string year = trim(t.Year);
    if (year.empty())
      header.remove("date");
    else
      header.setstring("date", year);
  }
  // Always written, also for rating 0 and empty groups, in the layout that loadfromfile_wma
  // parses.
  header.setstring("Rating", std::string(owner) + "\xC2\xA1" + std::to_string(t.v_rating) +
                                 "\xC2\xA1" + t.v_groups);
  // An empty track or 0 removes the attribute. A text that parseint32 rejects leaves the existing
  // attribute unchanged.
  const std::string track = trim(t.Track);
  if (track.empty()) {
    header.remove("WM/TrackNumber");
  } else if (const auto number = parseint32(track)) {
    if (*number == 0)
      header.remove("WM/TrackNumber");
    else
      header.setdword("WM/TrackNumber", static_cast<std::uint32_t>(*number));
  }
  // Indexed by stars: 3 stars give 50. Ratings outside 1 to 5 remove the attribute.
  static constexpr std::uint32_t shared[] = {0, 1, 25, 50, 75, 99};
  if (t.v_rating >= 1 && t.v_rating <= 5)
    header.setdword("WM/SharedUserRating", shared[t.v_rating]);
  else
    header.remove("WM/SharedUserRating");
  if (!header.write(filename, error)) {
    h.fError = error + " (savetofile_wma verabeitung)";
    return false;
  }
  return true;
}

}  // namespace kb
