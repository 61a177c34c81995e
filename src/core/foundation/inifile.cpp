/*
 * Reads a settings file once into memory, lets callers query and change it there, and writes it
 * back only in updatefile. parse keeps the sections in file order with their entries, including
 * comments and other keyless lines, so a rewrite preserves them; lines before the first header are
 * kept apart and written first. Section and key lookups ignore ASCII letter case and take the
 * first match. updatefile rebuilds the whole text with CR LF line ends.
 */
#include "foundation/inifile.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "foundation/replacingfile.h"
#include "foundation/texts.h"

namespace kb {

namespace {

// Keeps a value on one line: CR and LF become spaces, so a value with a line break can't add lines
// on rewrite.
std::string singleline(std::string_view text) {
  std::string result(text);
  std::replace_if(
      result.begin(), result.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return result;
}

}  // namespace

TIniFile::TIniFile(std::string filename) : filename_(std::move(filename)) {
  std::ifstream in(filename_, std::ios::binary);
  // A missing or unreadable file gives an empty object; updatefile can still create the file.
  if (!in) return;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  parse(text);
}

void TIniFile::parse(std::string_view text) {
  // Drops the same three-byte prefix that updatefile writes first, so it never ends up in the
  // first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  RSection* current = nullptr;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::string trimmed = trim(line);
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
      // A repeated header, in any letter case, merges into the first section of that name rather
      // than adding a second one.
      const std::string name = trim(std::string_view(trimmed).substr(1, trimmed.size() - 2));
      current = findsection(name);
      if (current == nullptr) {
        sections_.push_back({name, {}});
        current = &sections_.back();
      }
      continue;
    }
    const auto eq = line.find('=');
    REntry entry;
    // A line starting with ';' stays a raw line even when it contains '='.
    if (eq != std::string_view::npos && !trimmed.empty() && trimmed.front() != ';') {
      entry.key = trim(line.substr(0, eq));
      entry.value = trim(line.substr(eq + 1));
    }
    // Also catches "=value" lines, whose trimmed key is empty: they are kept whole as keyless
    // lines.
    if (entry.key.empty()) {
      entry.key.clear();
      entry.value = std::string(line);
      if (trimmed.empty()) continue;  // blank lines are not kept; sections are re-spaced on write
    }
    if (current != nullptr)
      current->entries.push_back(std::move(entry));
    else
      leading_.push_back(entry.value);
  }
}

TIniFile::RSection* TIniFile::findsection(std::string_view section) {
  for (auto& s : sections_)
    if (sameascii_ci(s.name, section)) return &s;
  return nullptr;
}

const TIniFile::RSection* TIniFile::findsection(std::string_view section) const {
  for (const auto& s : sections_)
    if (sameascii_ci(s.name, section)) return &s;
  return nullptr;
}

const TIniFile::REntry* TIniFile::find(std::string_view section, std::string_view key) const {
  const RSection* s = findsection(section);
  if (s == nullptr) return nullptr;
  for (const auto& entry : s->entries)
    if (!entry.key.empty() && sameascii_ci(entry.key, key)) return &entry;
  return nullptr;
}

std::string TIniFile::readstring(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  const REntry* entry = find(section, key);
  if (entry == nullptr) return std::string(fallback);
  std::string_view value = entry->value;
  // The platform removes one pair of enclosing quotes.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

std::int64_t TIniFile::readinteger(std::string_view section, std::string_view key,
                                   std::int64_t fallback) const {
  const auto value = parseint64(trim(readstring(section, key, "")));
  return value ? *value : fallback;
}

bool TIniFile::readbool(std::string_view section, std::string_view key, bool fallback) const {
  const std::string value = lowercaseascii(trim(readstring(section, key, "")));
  if (value.empty()) return fallback;
  // A number decides by zero or not, so "2" reads true; unknown words give the fallback.
  if (const auto number = parseint64(value)) return *number != 0;
  if (value == "true" || value == "yes" || value == "on") return true;
  if (value == "false" || value == "no" || value == "off") return false;
  return fallback;
}

void TIniFile::writestring(std::string_view section, std::string_view key, std::string_view value) {
  RSection* s = findsection(section);
  if (s == nullptr) {
    sections_.push_back({std::string(section), {}});
    s = &sections_.back();
  }
  for (auto& entry : s->entries) {
    // Only the first matching key is replaced. A new key is appended at the section end, and a new
    // section at the file end.
    if (!entry.key.empty() && sameascii_ci(entry.key, key)) {
      entry.value = singleline(value);
      return;
    }
  }
  s->entries.push_back({std::string(key), singleline(value)});
}

void TIniFile::writeinteger(std::string_view section, std::string_view key, std::int64_t value) {
  writestring(section, key, std::to_string(value));
}

void TIniFile::writebool(std::string_view section, std::string_view key, bool value) {
  // Written as 1 or 0, which both readbool and readinteger parse.
  writestring(section, key, value ? "1" : "0");
}

bool TIniFile::sectionexists(std::string_view section) const {
  return findsection(section) != nullptr;
}

bool TIniFile::valueexists(std::string_view section, std::string_view key) const {
  return find(section, key) != nullptr;
}

void TIniFile::erasesection(std::string_view section) {
  // Removes every section of that name in any letter case, not only the first.
  sections_.erase(std::remove_if(sections_.begin(), sections_.end(),
                                 [&](const RSection& s) { return sameascii_ci(s.name, section); }),
                  sections_.end());
}

void TIniFile::deletekey(std::string_view section, std::string_view key) {
  RSection* s = findsection(section);
  if (s == nullptr) return;
  auto& entries = s->entries;
  // Keyless lines have an empty key and never match, so comments survive.
  entries.erase(
      std::remove_if(entries.begin(), entries.end(),
                     [&](const REntry& e) { return !e.key.empty() && sameascii_ci(e.key, key); }),
      entries.end());
}

std::vector<std::string> TIniFile::sections() const {
  std::vector<std::string> names;
  for (const auto& s : sections_) names.push_back(s.name);
  return names;
}

bool TIniFile::updatefile() const {
  std::string text = "\xEF\xBB\xBF";
  for (const auto& line : leading_) text += line + "\r\n";
  for (const auto& s : sections_) {
    // Adds a blank line before every header except when nothing precedes it, that is when text
    // holds only the three-byte prefix.
    if (text.size() > 3) text += "\r\n";
    text += "[" + s.name + "]\r\n";
    for (const auto& entry : s.entries) {
      if (entry.key.empty())
        text += entry.value + "\r\n";
      else
        text += entry.key + "=" + entry.value + "\r\n";
    }
  }

  // A crash or a full disk while writing must not leave a half settings file.
  return replacefile(filename_, text);
}

// The two functions are inverses only for text without '#' beforehand: a#"b becomes a##b, which
// turns back into a""b.
std::string quotestohash(std::string_view text) {
  std::string result(text);
  std::replace(result.begin(), result.end(), '"', '#');
  return result;
}

std::string hashtoquotes(std::string_view text) {
  std::string result(text);
  std::replace(result.begin(), result.end(), '#', '"');
  return result;
}

}  // namespace kb
