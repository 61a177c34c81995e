#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A small writer for the CLI's JSON lines: members are appended in order, strings escaped. The
// output is valid JSON whatever bytes a text holds: bytes that are no UTF-8 become U+FFFD.
namespace kb::cli {

class TJson {
 public:
  TJson& begin() { return open('{'); }
  TJson& end() { return close('}'); }
  TJson& beginarray(std::string_view key) { return this->key(key).open('['); }
  TJson& beginarray() { return open('['); }
  TJson& endarray() { return close(']'); }
  TJson& beginobject(std::string_view key) { return this->key(key).open('{'); }
  TJson& member(std::string_view key, std::string_view value);
  TJson& member(std::string_view key, const char* value) {
    return member(key, std::string_view(value));
  }
  TJson& member(std::string_view key, bool value);
  TJson& member(std::string_view key, std::int64_t value);
  TJson& member(std::string_view key, int value) {
    return member(key, static_cast<std::int64_t>(value));
  }
  TJson& member(std::string_view key, double value);
  // A file's path. A name that is not UTF-8 cannot be shown faithfully as a JSON string, so its
  // bytes follow in base64 as the member key + "_b64" (absent for UTF-8 names).
  TJson& pathmember(std::string_view key, std::string_view path);
  // A string element of the array being written.
  TJson& element(std::string_view value);
  const std::string& text() const { return text_; }

  static std::string quote(std::string_view value);
  // quote() of a path with its lossless form, as pathmember writes them, for hand-made lines.
  static std::string quotepath(std::string_view key, std::string_view path);
  static bool isutf8(std::string_view value);
  static std::string base64(std::string_view bytes);

 private:
  TJson& key(std::string_view key);
  TJson& open(char bracket);
  TJson& close(char bracket);
  void separate();

  std::string text_;
  bool first_ = true;
};

}  // namespace kb::cli
