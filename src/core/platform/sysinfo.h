#pragma once

#include <cstdint>
#include <string>

// System queries and the program's version text.
namespace kb {

int cpucount();
// Large blocks (the columns and indexes of a list of a million files) come straight from the
// system and go back to it when freed. Otherwise the allocator raises its threshold once the first
// such block is freed and keeps the later ones in its per-thread arenas, where the columns that
// grew and were given up stay resident until the process ends.
void speicherverwaltungeinstellen();
// The program never runs under a compatibility layer on Linux.
bool iswine();
// Kernel version as major/minor and a text naming the system ("Debian GNU/Linux 12 (bookworm),
// Linux 6.1.0-18-amd64").
bool getwindowsversion(std::int32_t& major, std::int32_t& minor, std::string& text);

// Version text: long "1.02.03.04", short "1.02c" (release 3 as the letter c).
std::string formatappversion(int major, int minor, int release, int build, bool lang);
std::string GetAppVersionStr(bool lang);
// The program version text of the program values: short version + " 64Bit" (+ " UWP").
std::string programversiontext(bool storepackage);

}  // namespace kb
