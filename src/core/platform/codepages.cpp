/*
 * Converts tag text between UTF-8 and the code pages that tags use. Windows-1252 (also taken for
 * code page 0), UTF-8 and UTF-16 in both byte orders go through code points here, with malformed
 * UTF-8 becoming U+FFFD. Other pages known to iconvname go through iconv. Encoding puts '?' for
 * characters the target cannot hold, while iconv decoding fails on any bad byte.
 */
#include "platform/codepages.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <string>

namespace kb {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Windows-1252 bytes 0x80-0x9F; the five undefined ones map to the control code of the same
// number, as the platform's conversion does.
constexpr std::array<char32_t, 32> cp1252high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendutf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Code points below 0x80 and 0xA0-0xFF map to the same byte; 0x80-0x9F are looked up in the table,
// so U+20AC gives 0x80 and U+0081 gives 0x81.
std::uint8_t to1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
  for (std::size_t i = 0; i < cp1252high.size(); ++i)
    if (cp1252high[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  return '?';
}

const char* iconvname(int codepage) {
  switch (codepage) {
    case 1250:
      return "CP1250";
    case 1251:
      return "CP1251";
    case 1253:
      return "CP1253";
    case 1254:
      return "CP1254";
    case 1255:
      return "CP1255";
    case 1256:
      return "CP1256";
    case 1257:
      return "CP1257";
    case 1258:
      return "CP1258";
    case 28591:
      return "ISO-8859-1";
    case 28592:
      return "ISO-8859-2";
    case 28593:
      return "ISO-8859-3";
    case 28594:
      return "ISO-8859-4";
    case 28595:
      return "ISO-8859-5";
    case 28596:
      return "ISO-8859-6";
    case 28597:
      return "ISO-8859-7";
    case 28598:
      return "ISO-8859-8";
    case 28599:
      return "ISO-8859-9";
    case 28603:
      return "ISO-8859-13";
    case 28604:
      return "ISO-8859-14";
    case 28605:
      return "ISO-8859-15";
    default:
      return nullptr;
  }
}

// Converts with iconv; characters the target cannot hold become '?'.
std::optional<std::string> iconvert(const char* to, const char* from, std::string_view in,
                                    bool substitute) {
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  // Each pass appends what iconv wrote; on E2BIG the loop simply runs again with the buffer
  // emptied, so the output size guess only affects the number of passes.
  std::string buffer(4 * in.size() + 16, '\0');
  char* inptr = const_cast<char*>(in.data());
  std::size_t inleft = in.size();
  bool ok = true;
  while (inleft > 0) {
    char* outptr = buffer.data();
    std::size_t outleft = buffer.size();
    const std::size_t r = ::iconv(cd, &inptr, &inleft, &outptr, &outleft);
    out.append(buffer.data(), buffer.size() - outleft);
    if (r != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (!substitute) {
      ok = false;
      break;
    }
    // Skip one UTF-8 character of the input and put '?' in its place.
    std::size_t skip = 1;
    while (skip < inleft && (static_cast<unsigned char>(inptr[skip]) & 0xC0) == 0x80) ++skip;
    inptr += skip;
    inleft -= skip;
    out += '?';
  }
  ::iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace

// Each invalid sequence yields one U+FFFD and moves on by a single byte, so the bytes after a bad
// lead byte are examined again; "\xC3(" gives U+FFFD then '('.
std::u32string utf8tocodepoints(std::string_view text) {
  std::u32string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
      length = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      length = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      length = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      length = 4;
    }
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, values above U+10FFFF and surrogates are rejected: "\xC0\x80" decodes to 0
    // with length 2, is refused, and yields two U+FFFD.
    if (valid &&
        ((length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) ||
         (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)))
      valid = false;
    if (!valid) {
      result += replacement;
      ++i;
      continue;
    }
    result += cp;
    i += static_cast<std::size_t>(length);
  }
  return result;
}

std::string codepointstoutf8(std::u32string_view codepoints) {
  std::string out;
  out.reserve(codepoints.size());
  for (const char32_t c : codepoints) appendutf8(out, c);
  return out;
}

std::optional<Tbytes> encodecodepage(std::string_view text, int codepage) {
  Tbytes out;
  if (codepage == codepage::ansi || codepage == codepage::windows1252) {
    for (const char32_t c : utf8tocodepoints(text)) out.push_back(to1252(c));
    return out;
  }
  if (codepage == codepage::utf8) {
    // Round-tripping through code points replaces malformed sequences with U+FFFD.
    const std::string clean = codepointstoutf8(utf8tocodepoints(text));
    return Tbytes(clean.begin(), clean.end());
  }
  if (codepage == codepage::utf16le || codepage == codepage::utf16be) {
    const bool be = codepage == codepage::utf16be;
    auto unit = [&](std::uint16_t u) {
      if (be) {
        out.push_back(static_cast<std::uint8_t>(u >> 8));
        out.push_back(static_cast<std::uint8_t>(u));
      } else {
        out.push_back(static_cast<std::uint8_t>(u));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
      }
    };
    for (const char32_t c : utf8tocodepoints(text)) {
      // No byte-order mark is written. U+1F600 gives v = 0xF600, so the units are 0xD83D and
      // 0xDE00.
      if (c >= 0x10000) {
        const char32_t v = c - 0x10000;
        unit(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
        unit(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
      } else {
        unit(static_cast<std::uint16_t>(c));
      }
    }
    return out;
  }
  const char* name = iconvname(codepage);
  if (name == nullptr) return std::nullopt;
  const auto converted = iconvert(name, "UTF-8", text, true);
  if (!converted) return std::nullopt;
  return Tbytes(converted->begin(), converted->end());
}

std::optional<std::string> decodecodepage(const std::uint8_t* bytes, std::size_t count,
                                          int codepage) {
  std::string out;
  // Bytes 0x80-0x9F come from the table and every other byte is its own code point (Latin-1), so
  // no byte fails here.
  if (codepage == codepage::ansi || codepage == codepage::windows1252) {
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t b = bytes[i];
      appendutf8(out, (b >= 0x80 && b < 0xA0) ? cp1252high[b - 0x80] : static_cast<char32_t>(b));
    }
    return out;
  }
  if (codepage == codepage::utf8) {
    return codepointstoutf8(
        utf8tocodepoints(std::string_view(reinterpret_cast<const char*>(bytes), count)));
  }
  if (codepage == codepage::utf16le || codepage == codepage::utf16be) {
    const bool be = codepage == codepage::utf16be;
    std::u32string points;
    // A trailing odd byte is ignored.
    for (std::size_t i = 0; i + 1 < count; i += 2) {
      const auto u = static_cast<char16_t>(be ? (bytes[i] << 8) | bytes[i + 1]
                                              : bytes[i] | (bytes[i + 1] << 8));
      if (u >= 0xD800 && u <= 0xDBFF && i + 3 < count) {
        const auto low = static_cast<char16_t>(be ? (bytes[i + 2] << 8) | bytes[i + 3]
                                                  : bytes[i + 2] | (bytes[i + 3] << 8));
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600; a surrogate
          // without a matching partner becomes U+FFFD.
          points += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
          i += 2;
          continue;
        }
      }
      points += (u >= 0xD800 && u <= 0xDFFF) ? replacement : static_cast<char32_t>(u);
    }
    return codepointstoutf8(points);
  }
  const char* name = iconvname(codepage);
  if (name == nullptr) return std::nullopt;
  // Without substitution, any byte iconv rejects makes the whole result empty.
  return iconvert("UTF-8", name, std::string_view(reinterpret_cast<const char*>(bytes), count),
                  false);
}

}  // namespace kb
