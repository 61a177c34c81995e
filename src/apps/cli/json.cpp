#include "json.h"

#include <cmath>
#include <cstdio>

namespace kb::cli {

std::string TJson::quote(std::string_view value) {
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

TJson& TJson::open(char bracket) {
  if (!first_) text_ += ',';
  text_ += bracket;
  first_ = true;
  return *this;
}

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
  if (!std::isfinite(value)) value = 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  text_ += buffer;
  first_ = false;
  return *this;
}

}  // namespace kb::cli
