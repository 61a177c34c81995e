#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Settings file with the rules of Windows INI files: case-insensitive sections and keys, values on
// one line with blanks around them trimmed and one pair of enclosing quotes removed. The file is
// read on construction and written by `updatefile` (UTF-8 with byte-order mark, CR LF).
namespace kb {

class TIniFile {
 public:
  explicit TIniFile(std::string filename);

  const std::string& filename() const { return filename_; }

  std::string readstring(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  std::int64_t readinteger(std::string_view section, std::string_view key,
                           std::int64_t fallback) const;
  // "1"/"0" as written; also any integer, and true/false, yes/no, on/off.
  bool readbool(std::string_view section, std::string_view key, bool fallback) const;

  void writestring(std::string_view section, std::string_view key, std::string_view value);
  void writeinteger(std::string_view section, std::string_view key, std::int64_t value);
  void writebool(std::string_view section, std::string_view key, bool value);

  bool sectionexists(std::string_view section) const;
  bool valueexists(std::string_view section, std::string_view key) const;
  void erasesection(std::string_view section);
  void deletekey(std::string_view section, std::string_view key);
  std::vector<std::string> sections() const;

  // Writes the file through a temporary file beside it; false when that fails.
  bool updatefile() const;

 private:
  struct REntry {
    std::string key;  // empty: a line that is no "key=value" (comment), kept as it was
    std::string value;
  };
  struct RSection {
    std::string name;
    std::vector<REntry> entries;
  };

  const REntry* find(std::string_view section, std::string_view key) const;
  RSection* findsection(std::string_view section);
  const RSection* findsection(std::string_view section) const;
  void parse(std::string_view text);

  std::string filename_;
  std::vector<std::string> leading_;  // lines before the first section
  std::vector<RSection> sections_;
};

// Values that may contain double quotes are stored with "#" in their place.
std::string quotestohash(std::string_view text);
std::string hashtoquotes(std::string_view text);

}  // namespace kb
