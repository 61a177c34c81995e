#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// File size, move and copy. Moves and copies never replace an existing target unless asked.
// Every copy (also of a move across file systems) goes through a complete temporary file beside
// the target, renamed into place: the target name never holds a partial file.
namespace kb {

// Size in bytes; -1 when the file cannot be examined.
std::int64_t dateigroesse(const std::string& datei);
// Creates the new file `ziel` holding `laenge` bytes of `daten`, complete or not at all; fails
// (errno EEXIST) when anything is at `ziel`. Sets errno.
bool dateianlegen(const std::string& ziel, const std::uint8_t* daten, std::size_t laenge);
// Moves a file. `failifexists`: fails when `ziel` exists; else an existing target is replaced.
bool dateiverschieben(const std::string& quelle, const std::string& ziel, bool failifexists);
// Copies a file with its mode and modification time. `failifexists`: fails when `ziel` exists.
bool dateikopieren(const std::string& quelle, const std::string& ziel, bool failifexists);
// What makes a file the same file whatever path reaches it.
struct RDateiId {
  std::uint64_t dev = 0;
  std::uint64_t ino = 0;
  bool operator==(const RDateiId&) const = default;
};
struct RDateiIdHash {
  std::size_t operator()(const RDateiId& id) const noexcept {
    return std::hash<std::uint64_t>{}(id.ino * 0x9E3779B97F4A7C15ull ^ id.dev);
  }
};
// The identity of the file the path names (links followed); none when it cannot be examined.
std::optional<RDateiId> dateiid(const std::string& datei);

// True when both paths name the same file (same device and inode: a linked or mounted folder,
// a folder given twice, a hard link); false when either cannot be examined.
bool gleichedatei(const std::string& a, const std::string& b);
// Clears the read-only state (owner write bit missing) of a file; failures are swallowed.
void removereadonly(const std::string& datei);

}  // namespace kb
