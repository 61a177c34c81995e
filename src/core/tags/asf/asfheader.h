#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/codepages.h"

// The attributes of an ASF (WMA/WMV) file: read from the Content Description, Extended Content
// Description, Metadata and Metadata Library objects of its header; written back by rebuilding
// the header in a temporary file (data and index objects copied unchanged).
namespace kb {

enum class RAsfType : std::uint16_t {
  string = 0,
  bytes = 1,
  boolean = 2,
  dword = 3,
  qword = 4,
  word = 5,
  guid = 6
};

struct RAsfAttribute {
  std::string name;
  RAsfType type = RAsfType::string;
  Tbytes value;  // as stored (strings UTF-16LE with their terminator)
  // Where it lives: 0 content description, 1 extended content description, 2 metadata,
  // 3 metadata library, 4 derived from the file properties (read only).
  int source = 1;
  // In the metadata objects: the language list index and the stream the attribute belongs to.
  std::uint16_t language = 0;
  std::uint16_t stream = 0;

  std::string text() const;  // strings decoded, numbers as decimal
  std::uint64_t number() const;
};

class TAsfHeader {
 public:
  // Reads the header of a file; false when it is no ASF file or its header is broken.
  bool read(const std::string& filename, std::string& error);
  bool parse(const std::uint8_t* data, std::size_t size, std::string& error);

  std::vector<RAsfAttribute>& attributes() { return attributes_; }
  // First attribute of that name (ASCII case ignored) that the writer can change; -1 if none.
  // The writer changes and removes an attribute in whichever object holds it, so that no copy
  // of the old value is left for a reader to find.
  int find(const std::string& name) const;
  void setstring(const std::string& name, const std::string& value);
  void setdword(const std::string& name, std::uint32_t value);
  void remove(const std::string& name);

  // Writes the file anew with the changed attributes (through a temporary file beside it).
  bool write(const std::string& filename, std::string& error);

 private:
  std::vector<RAsfAttribute> attributes_;
  Tbytes header_;  // the header object as read
  std::uint64_t headersize_ = 0;
};

}  // namespace kb
