/*
 * Implements the string and path helpers on UTF-8 byte strings with '/' as separator: case folding
 * of ASCII letters and the six umlauts, splitting and joining of paths, turning text into one file
 * name, recognising disc subfolders for album and cover lookup, and small filesystem helpers. The
 * cover search lists a folder through std::filesystem, sorts the names and tests them with
 * fnmatch; filesystem errors stay in std::error_code and become empty or false results instead of
 * exceptions.
 */
#include "foundation/toolbox.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/texts.h"

namespace kb {

namespace {

// Ä Ö Ü and ä ö ü share the UTF-8 lead byte 0xC3; the second bytes differ by 0x20.
constexpr unsigned char umlautlead = 0xC3;
bool isupperumlaut(unsigned char second) {
  return second == 0x84 || second == 0x96 || second == 0x9C;
}
bool islowerumlaut(unsigned char second) {
  return second == 0xA4 || second == 0xB6 || second == 0xBC;
}

std::string_view lastcomponent(std::string_view path) {
  const auto pos = path.rfind(pathdelim);
  return pos == std::string_view::npos ? path : path.substr(pos + 1);
}

}  // namespace

std::string uppercasede(std::string_view text) {
  std::string result(text);
  for (std::size_t i = 0; i < result.size(); ++i) {
    const auto c = static_cast<unsigned char>(result[i]);
    if (c >= 'a' && c <= 'z') {
      result[i] = static_cast<char>(c - 'a' + 'A');
    } else if (c == umlautlead && i + 1 < result.size()) {
      const auto second = static_cast<unsigned char>(result[i + 1]);
      if (islowerumlaut(second)) result[i + 1] = static_cast<char>(second - 0x20);
      ++i;
    }
  }
  return result;
}

std::string lowercasede(std::string_view text) {
  std::string result(text);
  for (std::size_t i = 0; i < result.size(); ++i) {
    const auto c = static_cast<unsigned char>(result[i]);
    if (c >= 'A' && c <= 'Z') {
      result[i] = static_cast<char>(c - 'A' + 'a');
    } else if (c == umlautlead && i + 1 < result.size()) {
      const auto second = static_cast<unsigned char>(result[i + 1]);
      if (isupperumlaut(second)) result[i + 1] = static_cast<char>(second + 0x20);
      ++i;
    }
  }
  return result;
}

std::string filenamenoext(std::string_view path) {
  std::string_view name = lastcomponent(path);
  // The extension is sought only in the last component: "/a.b/c" gives "c", "x.tar.gz" gives
  // "x.tar", ".hidden" gives "".
  const auto dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

std::string ordnervon(std::string_view path) {
  const auto pos = path.rfind(pathdelim);
  // Example: "a.mp3" gives "", "/a.mp3" gives "/", "/m/a.mp3" gives "/m".
  if (pos == std::string_view::npos) return std::string();
  if (pos == 0) return std::string(1, pathdelim);
  return trim(path.substr(0, pos));
}

std::string dateinamevon(std::string_view path) {
  return trim(lastcomponent(path));
}

std::string includetrailingdelim(std::string_view folder) {
  std::string result(folder);
  if (result.empty() || result.back() != pathdelim) result += pathdelim;
  return result;
}

std::string excludetrailingdelim(std::string_view folder) {
  std::string result(folder);
  while (result.size() > 1 && result.back() == pathdelim) result.pop_back();
  return result;
}

std::string namekuerzen(std::string_view name, std::size_t bytes) {
  if (name.size() <= bytes) return std::string(name);
  std::size_t ende = bytes;
  while (ende > 0 && (static_cast<unsigned char>(name[ende]) & 0xC0) == 0x80) --ende;
  return std::string(name.substr(0, ende));
}

std::string pfadplus(std::string_view folder, std::string_view name) {
  // An empty folder yields the bare name, not "/name".
  if (folder.empty()) return std::string(name);
  return includetrailingdelim(folder) + std::string(name);
}

std::string dateinamenteil(std::string_view text, std::string_view ersatz) {
  // Empty or blank-only text is returned as given.
  if (trim(text).empty()) return std::string(text);
  std::string cleaned;
  cleaned.reserve(text.size());
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 32) cleaned += c;
  cleaned = trim(cleaned);

  static constexpr std::string_view forbidden = "\"*/:<>?\\|";
  std::string result;
  result.reserve(cleaned.size());
  for (const char c : cleaned) {
    if (forbidden.find(c) != std::string_view::npos)
      result += ersatz;
    else
      result += c;
  }
  // Trimming can bring another full stop to an end ("...And You" with a blank as replacement),
  // so the rule goes on until neither end is one: a name may neither hide itself nor climb up.
  for (;;) {
    const std::string before = result;
    if (!result.empty() && result.front() == '.') result.replace(0, 1, ersatz);
    if (!result.empty() && result.back() == '.') result.replace(result.size() - 1, 1, ersatz);
    result = trim(result);
    // A replacement that is or brings a full stop would go on for ever.
    if (result == before || result.size() > before.size()) break;
  }
  // "." and ".." name this folder and the one above; a replacement that is itself a full stop
  // leaves such names, and a name of dots alone is no name.
  if (result.find_first_not_of('.') == std::string::npos) return std::string();
  return result;
}

bool isdiscfolder(std::string_view foldername) {
  std::string name = trim(foldername);
  while (name.size() < 4) name += ' ';
  const std::string head2 = uppercasede(name.substr(0, 2));
  const std::string head4 = uppercasede(name.substr(0, 4));
  return head2 == "CD" || head4 == "DISK" || head4 == "DISC";
}

std::string albumordner(std::string_view datei) {
  const std::string folder = ordnervon(datei);
  const std::string name = trim(lastcomponent(folder));
  // Example: "/m/Album/CD1/t.mp3" gives "Album"; a disc folder with nothing above it, as in
  // "CD1/t.mp3", gives "".
  if (isdiscfolder(name)) {
    const auto pos = folder.rfind(pathdelim);
    if (pos == std::string::npos) return std::string();
    return trim(lastcomponent(std::string_view(folder).substr(0, pos)));
  }
  return name;
}

std::string findecover(std::string_view ordner, std::string_view muster) {
  if (ordner.empty()) return std::string();
  std::vector<std::string> patterns;
  const std::string given = trim(muster);
  if (!given.empty())
    patterns = {given};
  else
    patterns = {"*.png", "*.jpg", "*.bmp"};

  std::error_code ec;
  std::vector<std::string> names;
  // A read error ends the listing quietly, keeping the names read so far.
  for (std::filesystem::directory_iterator it(std::string(ordner), ec), end; !ec && it != end;
       it.increment(ec))
    names.push_back(it->path().filename().string());
  // The directory order of Linux file systems is arbitrary; take the first match by name.
  std::sort(names.begin(), names.end());

  // Patterns are tried in order, so a PNG wins over a JPG; per pattern only the first matching
  // name by sort order is checked, and if it is no non-empty regular file (stat follows links) the
  // next pattern is tried.
  for (const auto& pattern : patterns) {
    const auto match = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
      return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    });
    if (match == names.end()) continue;
    const std::string path = pfadplus(ordner, *match);
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) return path;
  }
  return std::string();
}

std::string findecoverzudatei(std::string_view datei, std::string_view muster) {
  const std::string folder = ordnervon(datei);
  std::string result = findecover(folder, muster);
  if (result.empty() && isdiscfolder(lastcomponent(folder))) {
    const auto pos = folder.rfind(pathdelim);
    // pos > 0 keeps a disc folder right under the root from searching an empty folder name.
    if (pos != std::string::npos && pos > 0) result = findecover(folder.substr(0, pos), muster);
  }
  return result;
}

bool forcefolder(std::string_view path) {
  if (path.empty()) return false;
  std::error_code ec;
  const std::filesystem::path folder{std::string(path)};
  // An existing folder gives true without changes; a file at the path makes the final check false.
  if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directories(folder, ec);
  return std::filesystem::is_directory(folder, ec);
}

std::string temppfad() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  std::string folder = (tmp != nullptr && tmp[0] != '\0') ? tmp : "/tmp";
  return excludetrailingdelim(folder);
}

}  // namespace kb
