/*
 * Builds display texts for the tag editor: the tag kind with version and size in bytes, kB or MB,
 * control-character filtering, and the mm:ss playing time.
 */
#include "mediainfo/tagtoolbox.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

#include "foundation/texts.h"

namespace kb {

namespace {

std::string tagtypname(RTagtyp tagtyp) {
  switch (tagtyp) {
    case RTagtyp::tt_unsupported:
      return "tt_unsupported";
    case RTagtyp::tt_id3v1:
      return "ID3v1";
    case RTagtyp::tt_id3v2:
      return "ID3v2";
    case RTagtyp::tt_vorbis:
      return "Vorbis";
    case RTagtyp::tt_flac:
      return "Flac";
    case RTagtyp::tt_wma:
      return "WMA";
    case RTagtyp::tt_midi:
      return "MIDI";
    case RTagtyp::tt_wav:
      return "WAV";
  }
  // An enum value outside the named ones, such as a byte read from stored data, prints as its
  // number.
  return std::to_string(static_cast<int>(tagtyp));
}

// snprintf writes a point in the C locale; each '.' is then swapped for the application's decimal
// separator, so 2.5 can become "2,50".
std::string twodecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  for (char& c : text)
    if (c == '.') c = decimalseparator();
  return text;
}

}  // namespace

std::string tagtyptext(RTagtyp tagtyp, std::uint8_t tagvers, std::int32_t tagsize) {
  if (tagtyp == RTagtyp::tt_unsupported) return "-";
  std::string text = tagtypname(tagtyp);
  if (tagvers > 0) text += "." + std::to_string(tagvers);
  if (tagsize > 0) {
    // Up to 1024 the size shows in bytes, so 1025 already reads "1.00 kB" (with the local
    // separator); above 1048576 it shows MB.
    if (tagsize <= 1024)
      text += " (" + std::to_string(tagsize) + " Bytes)";
    else if (tagsize <= 1048576)
      text += " (" + twodecimals(tagsize / 1024.0) + " kB)";
    else
      text += " (" + twodecimals(tagsize / 1048576.0) + " MB)";
  }
  return text;
}

std::string cleantagtext(std::string_view text, bool keeplinebreaks) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code > 31 || (keeplinebreaks && (code == 10 || code == 13))) result += c;
  }
  return trim(result);
}

// 124.5 s rounds to 124 ("02:04") and 125.5 to 126 ("02:06"); the previous mode is restored
// afterwards, and 6000 s shows as "100:00".
std::string secondstotime(double seconds) {
  // Banker's rounding, whatever rounding mode a library left behind.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const auto total = static_cast<long long>(std::nearbyint(seconds));
  std::fesetround(saved);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", total / 60, total % 60);
  return buffer;
}

}  // namespace kb
