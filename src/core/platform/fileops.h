#pragma once

#include <cstdint>
#include <string>

// File size, move and copy. Moves and copies never replace an existing target unless asked;
// a replacing copy or a move across file systems goes through a complete temporary file.
namespace kb {

// Size in bytes; -1 when the file cannot be examined.
std::int64_t dateigroesse(const std::string& datei);
// Moves a file. `failifexists`: fails when `ziel` exists; else an existing target is replaced.
bool dateiverschieben(const std::string& quelle, const std::string& ziel, bool failifexists);
// Copies a file with its mode and modification time. `failifexists`: fails when `ziel` exists.
bool dateikopieren(const std::string& quelle, const std::string& ziel, bool failifexists);
// True when both paths name the same file (device and inode equal), as two links to one file,
// a file reached through a linked or bind-mounted folder, or the same path twice. False when
// either cannot be examined.
bool gleichedatei(const std::string& a, const std::string& b);
// Clears the read-only state (owner write bit missing) of a file; failures are swallowed.
void removereadonly(const std::string& datei);

}  // namespace kb
