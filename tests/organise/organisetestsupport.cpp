/*
 * Records each entry under a root by its relative path (a folder as "<dir>", a file as its content
 * with mode and mtime), so tests can compare a tree before and after a run.
 */
#include "organise/organisetestsupport.h"

#include <sys/stat.h>

#include <filesystem>

namespace kb::test {

std::map<std::string, std::string> baum(const std::string& wurzel) {
  std::map<std::string, std::string> eintraege;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(wurzel, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string pfad = it->path().string();
    // Drops the root and the slash after it, giving keys like "x/y/a.mp3".
    const std::string relativ = pfad.substr(wurzel.size() + 1);
    if (it->is_directory()) {
      eintraege[relativ] = "<dir>";
    } else {
      struct stat st {};
      ::stat(pfad.c_str(), &st);
      // Only the permission bits and the whole-second mtime are added to the content, so a changed
      // mode or timestamp also makes two pictures differ.
      eintraege[relativ] = readfile(pfad) + "|mode " + std::to_string(st.st_mode & 07777) +
                           "|mtime " + std::to_string(st.st_mtim.tv_sec);
    }
  }
  return eintraege;
}

}  // namespace kb::test
