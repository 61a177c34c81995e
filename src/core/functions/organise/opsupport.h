#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "processing/operations.h"

// What the real operations, the dry run and undo decide alike, so that they cannot drift apart:
// the paths are taken exactly as given (no trimming: a folder name may end in a blank).
namespace kb::organise {

// An operation not yet done or refused.
inline ROperation operation(ROpArt art, std::string von, std::string nach = {},
                            std::string grund = {}) {
  return ROperation{art, std::move(von), std::move(nach), std::move(grund), true};
}

// The folder of a path as given, without trailing separator ("/" for an entry of the root).
std::string elternordner(std::string_view pfad);
// The name of the entry a path names, as given (not trimmed).
std::string eintragname(std::string_view pfad);
// A folder path without trailing separators ("/" stays).
std::string ohnetrenner(std::string_view ordner);
// `rename` when source and target are in one folder, else `move`.
ROpArt verschiebeart(std::string_view von, std::string_view nach);
// The levels of `ordner` that are not folders yet, the topmost first; `istordner` answers
// whether a path is a folder.
std::vector<std::string> fehlendeebenen(const std::string& ordner,
                                        const std::function<bool(const std::string&)>& istordner);

// The state of a file that tells later whether it is still the one a run left: identity, size
// and modification time (nanoseconds).
struct RDateistand {
  std::uint64_t dev = 0;
  std::uint64_t ino = 0;
  std::int64_t groesse = 0;
  std::int64_t mtime = 0;
  bool operator==(const RDateistand&) const = default;
};
// The state of the entry the path names (links followed); none when it cannot be examined.
std::optional<RDateistand> dateistand(const std::string& pfad);
// True when anything at all is at the path (also a dangling link).
bool eintragda(const std::string& pfad);

}  // namespace kb::organise
