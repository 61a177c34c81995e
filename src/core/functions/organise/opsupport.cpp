/*
 * Splits paths into folder and entry name without trimming, finds the folder levels still missing,
 * and reads file state through stat and lstat. `elternordner` and `eintragname` first drop
 * trailing separators through `ohnetrenner`, so "/a/b/" gives "/a" and "b".
 */
#include "functions/organise/opsupport.h"

#include <sys/stat.h>

namespace kb::organise {

std::string elternordner(std::string_view pfad) {
  const std::string ohne = ohnetrenner(pfad);
  const auto pos = ohne.rfind('/');
  if (pos == std::string::npos) return std::string();
  // An entry of the root such as "/x" has its separator at 0 and gets "/" instead of an empty
  // folder.
  if (pos == 0) return "/";
  return ohne.substr(0, pos);
}

std::string eintragname(std::string_view pfad) {
  const std::string ohne = ohnetrenner(pfad);
  const auto pos = ohne.rfind('/');
  return pos == std::string::npos ? ohne : ohne.substr(pos + 1);
}

std::string ohnetrenner(std::string_view ordner) {
  std::string result(ordner);
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

ROpArt verschiebeart(std::string_view von, std::string_view nach) {
  return elternordner(von) == elternordner(nach) ? ROpArt::rename : ROpArt::move;
}

std::vector<std::string> fehlendeebenen(const std::string& ordner,
                                        const std::function<bool(const std::string&)>& istordner) {
  std::vector<std::string> ebenen;
  std::string ebene = ohnetrenner(ordner);
  // Climbs until an existing folder, the root or an empty path: for "a/b/c" with only "a" a folder
  // it collects "a/b/c" and "a/b", returned reversed.
  while (!ebene.empty() && ebene != "/" && !istordner(ebene)) {
    ebenen.push_back(ebene);
    const std::string hoeher = elternordner(ebene);
    // Stops should a parent ever equal its own level.
    if (hoeher == ebene) break;
    ebene = hoeher;
  }
  return {ebenen.rbegin(), ebenen.rend()};
}

std::optional<RDateistand> dateistand(const std::string& pfad) {
  struct stat st {};
  if (::stat(pfad.c_str(), &st) != 0) return std::nullopt;
  return RDateistand{
      static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
      static_cast<std::int64_t>(st.st_size),
      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool eintragda(const std::string& pfad) {
  struct stat st {};
  // lstat does not follow a link, so a dangling link still counts as present.
  return ::lstat(pfad.c_str(), &st) == 0;
}

}  // namespace kb::organise
