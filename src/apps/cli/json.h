#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A small writer for the CLI's JSON lines: members are appended in order, strings escaped.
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
  const std::string& text() const { return text_; }

  static std::string quote(std::string_view value);

 private:
  TJson& key(std::string_view key);
  TJson& open(char bracket);
  TJson& close(char bracket);
  void separate();

  std::string text_;
  bool first_ = true;
};

}  // namespace kb::cli
