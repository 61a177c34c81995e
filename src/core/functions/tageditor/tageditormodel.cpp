/*
 * Builds the tag editor's texts and choices from plain data: the file and format box labels, a
 * genre list sorted for display, the user-group rows, the names shown or proposed for a rename,
 * and the index walk of the standalone editor. All genre functions read one list built once by
 * genreeintraege, so a position taken from genreliste means the same entry in genreposition and
 * genretabellenname. TGruppenliste keeps its rows in zeilen_: leeren blanks a row in place,
 * hinzufuegen refills the first blank row, and text skips blank rows.
 */
#include "functions/tageditor/tageditormodel.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "mediainfo/filetypes.h"
#include "mediainfo/tagtoolbox.h"

namespace kb {

namespace {

std::string janein(bool value) {
  return value ? tr("Ja") : tr("Nein");
}

// The extension is taken from the last dot of the name dateinamevon returns, dot included:
// "song.live.mp3" gives ".mp3", and a name without a dot gives "".
std::string extensionof(const std::string& path) {
  const std::string name = dateinamevon(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace

// With the default lists, "song.mp3" gives "MP3 (Audio)". ".MP4" is in both the audio and the
// video defaults, so "clip.mp4" gives "MP4 (Audio) (Video)".
std::string dateitypttext(const std::string& path) {
  const std::string extension = extensionof(path);
  std::string text = uppercasede(extension.empty() ? extension : extension.substr(1));
  const RFileTypes& types = filetypes();
  if (extinlist(path, types.ftaudio)) text += " (" + tr("Audio") + ")";
  if (extinlist(path, types.ftvideo)) text += " (" + tr("Video") + ")";
  if (extinlist(path, types.ftimage)) text += " (" + tr("Image") + ")";
  return text;
}

// Divides by 1048576 (1024 × 1024). For example, 12939428 bytes gives "12.34", and the dot becomes
// the locale's separator, so the result is "12,34 MB" where that separator is a comma.
std::string groessetext(std::int64_t bytes) {
  char text[64];
  std::snprintf(text, sizeof text, "%1.2f", static_cast<double>(bytes) / 1048576.0);
  std::string result(text);
  std::replace(result.begin(), result.end(), '.', decimalseparator());
  return result + " MB";
}

// Shows the file's modification time in local time. When stat fails (missing file, no access), the
// placeholder is returned instead.
std::string datumtext(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "--.--.----";
  std::tm local{};
  localtime_r(&st.st_mtime, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
  return text;
}

RFormatTexte formattexte(const RHeaderinf& hi) {
  RFormatTexte t;
  // When the reader did not decode the format, every label stays "", so the box shows nothing
  // rather than stale values.
  if (!hi.FormatReadOk) return t;
  t.spieldauer = secondstotime(hi.TimeSec);
  switch (hi.Format) {
    case RHeaderInfFormat::HIF_MPEG: {
      const RHeaderInfMpeg& m = hi.Mpeg;
      // A scanned or VBR file has no single frame size, so the count of frame headers read is
      // shown instead of bytes per frame.
      t.frames = hi.isScan || hi.isVBR
                     ? std::to_string(m.headerreadcount) + " " + tr("Frames gelesen")
                     : std::to_string(m.framegr) + " " + tr("Bytes/Frame");
      t.version = tr("Version") + " " + m.vers;
      t.layer = tr("Layer") + " " + std::to_string(m.layer);
      t.pruefsumme = janein(m.prot);
      t.bitrate = std::to_string(m.bitrate) + " " + tr("kBit");
      // Scan is tested first, so a file that is both scanned and VBR is labelled "(Scan)".
      if (hi.isScan)
        t.bitrate += " " + tr("(Scan)");
      else if (hi.isVBR)
        t.bitrate += " " + tr("(VBR)");
      t.samplingrate = std::to_string(m.samplingrate) + " " + tr("Hz");
      t.gepuffert = janein(m.padding);
      t.freiesbit = janein(m.privatebit);
      t.modus = m.channelmode;
      t.erweiterung = m.modeextension;
      t.geschuetzt = janein(m.copyright);
      t.original = janein(m.original);
      t.betonung = m.emphasis;
      break;
    }
    case RHeaderInfFormat::HIF_FLAC:
      t.frames = std::to_string(hi.Flac.totalNumberOfSamples) + " " + tr("Samples");
      // Unlike the MPEG and WAV cases, the FLAC sampling rate is shown as a bare number with no
      // "Hz".
      t.samplingrate = std::to_string(hi.Flac.samlingRate);
      t.modus = std::to_string(hi.Flac.channels) + " " + tr("Channels");
      break;
    case RHeaderInfFormat::HIF_WAV: {
      const RWaveFormatEx& w = hi.Wave.WaveFormatEx;
      // This is integer division, so 176400 bytes per second shows as "172 kByte/sec".
      t.bitrate = std::to_string(w.nAvgBytesPerSec / 1024) + " " + tr("kByte/sec");
      t.samplingrate = std::to_string(w.nSamplesPerSec) + " " + tr("Hz");
      t.modus = std::to_string(w.nChannels) + " " + tr("Channels");
      break;
    }
    case RHeaderInfFormat::HIF_UNKNOWN:
      break;
  }
  return t;
}

namespace {

// The list with the table index of each entry (-1 for the empty item).
const std::vector<std::pair<std::string, int>>& genreeintraege() {
  // Built once on first call. Names are respelled before sorting, so the order follows the
  // spelling the drop-down shows, while each pair keeps its ID3v1 table index for writing back.
  static const std::vector<std::pair<std::string, int>> list = [] {
    // The drop-downs spell a few names otherwise than the ID3v1 table.
    const std::pair<std::string_view, std::string_view> spellings[] = {
        {"A capella", "A Cappella"},
        {"AlternRock", "Alt. Rock"},
        {"Christian Gangsta Rap", "Christian Gangsta"},
        {"Drum & Bass", "Drum & Base"},
        {"Fast Fusion", "Fast-Fusion"},
        {"Folk-Rock", "Folk/Rock"},
        {"Gangsta", "Gangsta Rap"},
        {"Psychadelic", "Psychedelic"},
        {"Rhytmic Soul", "Rhythmic Soul"}};
    std::vector<std::pair<std::string, int>> entries;
    for (std::size_t index = 0; index < id3genres.size(); ++index) {
      std::string name(id3genres[index]);
      for (const auto& [table, shown] : spellings)
        if (id3genres[index] == table) name = shown;
      entries.emplace_back(name, static_cast<int>(index));
    }
    // Comparing the uppercasede forms makes the order ignore case.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return uppercasede(a.first) < uppercasede(b.first);
    });
    // The empty item is added after sorting, so it is always position 0 and carries index -1.
    entries.insert(entries.begin(), {std::string(), -1});
    return entries;
  }();
  return list;
}

}  // namespace

const std::vector<std::string>& genreliste() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const auto& entry : genreeintraege()) list.push_back(entry.first);
    return list;
  }();
  return names;
}

std::string genretabellenname(std::size_t position) {
  const auto& entries = genreeintraege();
  // A position past the end, or the empty item, yields "".
  if (position >= entries.size() || entries[position].second < 0) return std::string();
  return genrename(entries[position].second);
}

// The search starts at 1, so an empty or unknown genre falls through to position 0. For example,
// both "alternrock" (the table spelling) and "Alt. Rock" (the list spelling) find the "Alt. Rock"
// row.
std::size_t genreposition(const std::string& genre) {
  const std::string wanted = uppercasede(trim(genre));
  const auto& entries = genreeintraege();
  // A genre read from a tag is spelled as the table spells it, one chosen in a list as the list
  // does: both find their item.
  for (std::size_t k = 1; k < entries.size(); ++k)
    if (uppercasede(entries[k].first) == wanted ||
        uppercasede(trim(genrename(entries[k].second))) == wanted)
      return k;
  return 0;
}

// For example, "Rock/ Jazz" with 'D' adds "Rock [D]" and "Jazz [D]". A later "rock" with 'I' only
// changes the marker to "[DI]". The match ignores case and surrounding blanks.
void TGruppenliste::uebernehmen(const std::string& gruppen, char herkunft) {
  std::size_t from = 0;
  // The <= lets the segment after the last "/" be read. Empty segments, from "//", a trailing "/"
  // or an empty string, are skipped.
  while (from <= gruppen.size()) {
    std::size_t end = gruppen.find('/', from);
    if (end == std::string::npos) end = gruppen.size();
    const std::string name = trim(gruppen.substr(from, end - from));
    from = end + 1;
    if (name.empty()) continue;
    const std::string wanted = uppercasede(name);
    auto it = std::find_if(zeilen_.begin(), zeilen_.end(),
                           [&](const RZeile& z) { return uppercasede(trim(z.name)) == wanted; });
    if (it == zeilen_.end()) {
      zeilen_.push_back({name, std::string("[") + herkunft + "]"});
    } else if (it->marker.find(herkunft) == std::string::npos) {
      // Handed in again: the new letter joins the marker.
      const std::string letters =
          it->marker.size() >= 2 ? it->marker.substr(1, it->marker.size() - 2) : std::string();
      // The brackets are stripped and the letter appended: "[D]" becomes "[DI]". A hand-added row
      // with marker "" becomes "[I]".
      it->marker = "[" + letters + herkunft + "]";
    }
  }
}

// Duplicates are checked against every row first. The new name then takes the first row whose name
// is blank (for example one cleared by leeren), and only if none exists is a new row appended.
bool TGruppenliste::hinzufuegen(const std::string& name) {
  const std::string wanted = uppercasede(trim(name));
  for (const RZeile& z : zeilen_)
    if (uppercasede(trim(z.name)) == wanted) return false;
  for (RZeile& z : zeilen_) {
    if (trim(z.name).empty()) {
      z = {name, ""};
      return true;
    }
  }
  zeilen_.push_back({name, ""});
  return true;
}

void TGruppenliste::leeren(std::size_t zeile) {
  // The row is blanked rather than erased, so the indexes of later rows stay valid. An
  // out-of-range index does nothing.
  if (zeile < zeilen_.size()) zeilen_[zeile] = RZeile{};
}

std::string TGruppenliste::text() const {
  std::string result;
  for (const RZeile& z : zeilen_) {
    const std::string name = trim(z.name);
    if (name.empty()) continue;
    if (!result.empty()) result += "/";
    result += name;
  }
  return result;
}

std::string anzeigename(const std::string& path, const RSimpleTags& simple,
                        const RAdvancedTags& advanced) {
  // The trimmed advanced value wins unless it is blank after trimming.
  auto pick = [](const std::string& a, const std::string& s) {
    return trim(a).empty() ? trim(s) : trim(a);
  };
  const std::string title = pick(advanced.Title, simple.Title);
  const std::string artist = pick(advanced.Artist, simple.Artist);
  if (!artist.empty() && !title.empty()) return artist + " - " + title;
  if (!artist.empty()) return artist;
  if (!title.empty()) return title;
  return filenamenoext(path);
}

// "Artist - Some-Title" gives {"Artist", "SomeTitle"}. Every later dash is removed, not split on.
// Without any dash the whole trimmed name is the title and the artist is "".
std::pair<std::string, std::string> ausdateiname(const std::string& path) {
  const std::string name = filenamenoext(path);
  const auto dash = name.find('-');
  if (dash == std::string::npos) return {"", trim(name)};
  std::string title = name.substr(dash + 1);
  title.erase(std::remove(title.begin(), title.end(), '-'), title.end());
  return {trim(name.substr(0, dash)), trim(title)};
}

std::string umbenennenvorschlag(const std::string& path, const std::string& artist,
                                const std::string& title) {
  const std::string a = dateinamenteil(cleantagtext(artist, false), " ");
  const std::string t = dateinamenteil(cleantagtext(title, false), " ");
  // When both parts are blank after cleaning, the file keeps its current name.
  if (trim(a).empty() && trim(t).empty()) return dateinamevon(path);
  std::string name;
  if (!trim(a).empty() && !trim(t).empty())
    name = trim(a) + " - " + trim(t);
  else
    name = trim(a).empty() ? trim(t) : trim(a);
  return name + extensionof(path);
}

std::string framezeile(const RAdvancedRawTag& frame) {
  std::string line = frame.framename + " ";
  // Compressed or encrypted frames are not decoded. Only their id and a fixed note are shown.
  if (frame.frameiscompressedorencryped) return line + "compressed/encrypted";
  for (const char c : frame.framewertString) {
    const auto u = static_cast<unsigned char>(c);
    // Every byte outside 32–126 is dropped, including control characters and each byte of a
    // multi-byte UTF-8 character.
    if (u >= 32 && u <= 126) line.push_back(c);
  }
  return line;
}

std::string ersteszeile(const std::string& text) {
  // The text is cut at the first "\r" or "\n", whichever comes first.
  const auto end = text.find_first_of("\r\n");
  return end == std::string::npos ? text : text.substr(0, end);
}

// With anzahl 3: Prev at index 0 stays 0 and returns true, so the window opens again. Next at
// index 2 stays 2. Ok at index 2 returns false, ending the walk, while Ok at index 0 moves to 1.
// Cancel always ends the walk.
bool naechsterindex(Rtageditextoutaktion aktion, std::size_t anzahl, std::size_t& index) {
  switch (aktion) {
    case Rtageditextoutaktion::oa_Prev:
      if (index > 0) --index;
      return true;
    case Rtageditextoutaktion::oa_Next:
      if (index + 1 < anzahl) ++index;
      return true;
    case Rtageditextoutaktion::oa_Ok:
      if (index + 1 >= anzahl) return false;
      ++index;
      return true;
    case Rtageditextoutaktion::oa_Cancel:
      return false;
  }
  return false;
}

}  // namespace kb
