#pragma once

#include <cstdint>
#include <string>

// System queries and the program's version text.
namespace kb {

int cpucount();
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
