#pragma once

#include <mutex>
#include <string>
#include <vector>

// Values determined once at program start and read everywhere afterwards.
namespace kb {

struct RProgramValues {
  std::string programfolder;  // "startpfad_read", without trailing separator
  std::string datafolder;     // "startpfad_write", without trailing separator; empty: none found
  bool storepackage = false;
  std::string versiontext;  // short version + " 64Bit"
  std::string builddate;    // "dd.mm.yyyy" or empty
};

RProgramValues& programvalues();

// The folder selections of the selection page: this run's and the previous run's (from the
// settings file). Guarded because the scanner may add to it while another thread reads it.
class TFolderSelection {
 public:
  void clear();
  void add(const std::string& entry);
  void assign(std::vector<std::string> entries);
  std::vector<std::string> entries() const;
  bool empty() const;

 private:
  mutable std::mutex lock_;
  std::vector<std::string> entries_;
};

TFolderSelection& verzeichnisauswahl();
TFolderSelection& letzteverzeichnisauswahl();

}  // namespace kb
