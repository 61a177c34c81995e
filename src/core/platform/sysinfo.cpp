/*
 * Answers system queries and builds the program's version texts: the kernel version from uname
 * joined with the distribution name from /etc/os-release, and the long or short version text from
 * the build's numbers, which programversiontext extends.
 */
#include "platform/sysinfo.h"

#include <malloc.h>
#include <sys/utsname.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "foundation/texts.h"
#include "kb_version.h"

namespace kb {

void speicherverwaltungeinstellen() {
#ifdef M_MMAP_THRESHOLD
  // Setting the threshold explicitly also stops glibc from raising it on its own.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

int cpucount() {
  const unsigned count = std::thread::hardware_concurrency();
  // hardware_concurrency may report 0 when the count is unknown; 1 is the fallback.
  return count == 0 ? 1 : static_cast<int>(count);
}

bool iswine() {
  return false;
}

namespace {

std::string osreleasename() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    // rfind at position 0 matches only a line that starts with the key; 12 is the key's length.
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string value = line.substr(12);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return "Linux";
}

}  // namespace

bool getwindowsversion(std::int32_t& major, std::int32_t& minor, std::string& text) {
  major = 0;
  minor = 0;
  utsname info{};
  if (::uname(&info) != 0) {
    text = "Windows Version nicht ermittelbar";
    return true;
  }
  // A release "6.1.0-18-amd64" gives 6 and 1; a field sscanf cannot read stays 0.
  std::sscanf(info.release, "%d.%d", &major, &minor);
  text = osreleasename() + ", " + info.sysname + " " + info.release;
  if (iswine()) text += " [WINE]";
  return true;
}

std::string formatappversion(int major, int minor, int release, int build, bool lang) {
  char buffer[64];
  if (lang) {
    std::snprintf(buffer, sizeof buffer, "%d.%02d.%02d.%02d", major, minor, release, build);
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%d.%02d", major, minor);
  std::string text = buffer;
  // 96 + release turns 1 into 'a' and 3 into 'c'; release 0 adds no letter.
  if (release != 0) text += static_cast<char>(96 + release);
  return text;
}

std::string GetAppVersionStr(bool lang) {
  return formatappversion(buildinfo::versionmajor, buildinfo::versionminor,
                          buildinfo::versionrelease, buildinfo::versionbuild, lang);
}

std::string programversiontext(bool storepackage) {
  std::string text = GetAppVersionStr(false);
  if (text.empty()) return "?.??";
  text += " 64Bit";
  if (storepackage) text += " UWP";
  return text;
}

}  // namespace kb
