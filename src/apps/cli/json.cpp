/*
 * Implements TJson, which builds one JSON text by appending to text_. The flag first_ records
 * whether the next item is the first in its object or array. open sets it, and key sets it too so
 * the value follows the colon without a comma. Every value and every close clears it, so commas
 * appear only between items. Strings pass through quote, which replaces invalid UTF-8 before
 * escaping. Paths that are not UTF-8 also get a base64 copy.
 */
#include "json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/codepages.h"

namespace kb::cli {

// Pure ASCII is accepted without decoding. Otherwise the text counts as UTF-8 only if decoding it
// to code points and encoding them again gives the same bytes.
bool TJson::isutf8(std::string_view value) {
  for (const char c : value)
    if (static_cast<unsigned char>(c) >= 0x80)
      return codepointstoutf8(utf8tocodepoints(value)) == value;
  return true;
}

// Standard padded base64: every 3 bytes become 4 characters. A last group of 1 or 2 bytes is
// filled with zero bits and '='. Example: "M" (0x4D) makes the group 0x4D0000, whose indices 19
// and 16 give "TQ", so the result is "TQ==". Empty input gives "".
std::string TJson::base64(std::string_view bytes) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k)
      group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= n ? alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

std::string TJson::quote(std::string_view raw) {
  // A repaired copy is made only when the text is not valid UTF-8; the round trip replaces the bad
  // bytes.
  const std::string repaired =
      isutf8(raw) ? std::string() : codepointstoutf8(utf8tocodepoints(raw));
  const std::string_view value = repaired.empty() ? raw : std::string_view(repaired);
  std::string out = "\"";
  for (const char c : value) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned char>(c));
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

void TJson::separate() {
  if (!first_) text_ += ',';
  first_ = false;
}

TJson& TJson::key(std::string_view key) {
  separate();
  text_ += quote(key) + ":";
  first_ = true;  // the value that follows needs no separator
  return *this;
}

// An opening bracket is itself an item of the enclosing container, so it takes a comma unless it
// comes first. Inside it, the next item is first.
TJson& TJson::open(char bracket) {
  if (!first_) text_ += ',';
  text_ += bracket;
  first_ = true;
  return *this;
}

// Adds no comma. After it, the closed container counts as a finished item of its parent.
TJson& TJson::close(char bracket) {
  text_ += bracket;
  first_ = false;
  return *this;
}

TJson& TJson::member(std::string_view name, std::string_view value) {
  key(name);
  text_ += quote(value);
  first_ = false;
  return *this;
}

// Builds the text that pathmember writes, for lines put together by hand: "key":"path", plus
// ,"key_b64":"…" when the path is not UTF-8.
std::string TJson::quotepath(std::string_view key, std::string_view path) {
  std::string text = quote(key) + ":" + quote(path);
  if (!isutf8(path)) text += "," + quote(std::string(key) + "_b64") + ":" + quote(base64(path));
  return text;
}

TJson& TJson::pathmember(std::string_view name, std::string_view path) {
  member(name, path);
  if (!isutf8(path)) member(std::string(name) + "_b64", base64(path));
  return *this;
}

TJson& TJson::element(std::string_view value) {
  separate();
  text_ += quote(value);
  return *this;
}

TJson& TJson::member(std::string_view name, bool value) {
  key(name);
  text_ += value ? "true" : "false";
  first_ = false;
  return *this;
}

TJson& TJson::member(std::string_view name, std::int64_t value) {
  key(name);
  text_ += std::to_string(value);
  first_ = false;
  return *this;
}

TJson& TJson::member(std::string_view name, double value) {
  key(name);
  // JSON cannot hold NaN or infinities, so they are written as 0.000. Every double gets three
  // decimals, e.g. 183.4567 becomes 183.457.
  if (!std::isfinite(value)) value = 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  text_ += buffer;
  first_ = false;
  return *this;
}

}  // namespace kb::cli
