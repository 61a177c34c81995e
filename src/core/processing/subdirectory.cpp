/*
 * Scans a folder tree breadth-first: `Leseverzeichnis` puts the start folder in row 0 of the
 * folder grid and walks that grid row by row. `readfolder` appends each subfolder it finds to the
 * same grid, so the grid is both the queue and the result. Files whose extension matches go into
 * the file grid, and their device and inode go into `ids_` at the same index. All captions, status
 * and log text go to `view_`, which is the built-in headless view unless `setview` supplied
 * another; a hidden view ends the scan. `busy_` blocks a second scan while `processmessages` lets
 * the interface run, and `subdirectory()` hands out one shared instance.
 */
#include "processing/subdirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>

#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "mediainfo/filetypes.h"
#include "tables/workinglists.h"

namespace kb {

namespace {

// Folder names skipped when descending. Entries wrapped in percent signs are environment variable
// names, replaced by `expand` when the exclusion list is built. The match is on the whole name,
// ASCII case-insensitive, so "windows" matches "Windows".
constexpr std::array<std::string_view, 25> ausschluss{"%ALLUSERSPROFILE%",
                                                      "%APPDATA%",
                                                      "%PROGRAMDATA%",
                                                      "%PROGRAMFILES%",
                                                      "%PROGRAMFILES(x86)%",
                                                      "%PROGRAMW6432%",
                                                      "%SYSTEMROOT%",
                                                      "%WINDIR%",
                                                      "System Volume Information",
                                                      "Recycled",
                                                      "$Recycle.Bin",
                                                      "Recycler",
                                                      "Recycle",
                                                      "Windows",
                                                      "Windows NT",
                                                      "Programme",
                                                      "Program Files (x86)",
                                                      "Program Files",
                                                      "ProgramData",
                                                      "Program Data",
                                                      "Recovery",
                                                      "Perflog",
                                                      "Perflogs",
                                                      "Config.Msi",
                                                      "ElevatedDiagnostics"};

// About 0.43 s (5e-6 days) between activity updates within one folder.
constexpr std::chrono::microseconds activityinterval{432000};
// Spinner frames passed to `setactivity`, one step per activity interval; `step` wraps modulo the
// array size, so the frame after the fourth is the first again.
constexpr std::array<std::string_view, 4> activity{"---", " /", "---", " \\"};

// Replaces "%NAME%" with the value of the environment variable NAME, cut down towards a bare
// folder name. A trailing slash or backslash is dropped, and a leading "X:\" drive prefix is
// removed, so "D:\Data\" becomes "Data". An entry without surrounding percent signs, or whose
// variable is unset or empty, comes back unchanged.
std::string expand(std::string_view entry) {
  // A name needs at least one character between the two percent signs, so "%%" and shorter texts
  // are kept as they are.
  if (entry.size() < 3 || entry.front() != '%' || entry.back() != '%') return std::string(entry);
  const std::string name(entry.substr(1, entry.size() - 2));
  const char* value = std::getenv(name.c_str());
  if (value == nullptr || value[0] == '\0') return std::string(entry);
  std::string result = value;
  if (!result.empty() && (result.back() == '\\' || result.back() == '/')) result.pop_back();
  // `size() > 3` requires something after the prefix: "C:\" has already lost its backslash above
  // and stays "C:", while "C:\Windows" becomes "Windows".
  const bool drive = result.size() > 3 && std::isalpha(static_cast<unsigned char>(result[0])) &&
                     result[1] == ':' && result[2] == '\\';
  if (drive) result.erase(0, 3);
  return result;
}

// Error text followed by the numeric errno in brackets, e.g. "... (13)".
std::string systemtext(int error) {
  return errortext(error) + " (" + std::to_string(error) + ")";
}

}  // namespace

// One expanded string per table entry, in table order. The scanner takes this list once, at
// construction, so its exclusions reflect the environment at that moment.
std::vector<std::string> ausschlussliste() {
  std::vector<std::string> result;
  result.reserve(ausschluss.size());
  for (const auto entry : ausschluss) result.push_back(expand(entry));
  return result;
}

// Both grids hold a single column of paths. `view_` starts at the headless view, so it is never
// null.
Tsubdirectory::Tsubdirectory()
    : verzeichnisse_("sd_Verzeichnisse"),
      dateien_("sd_Dateien"),
      exclusions_(ausschlussliste()),
      view_(&headless_) {
  verzeichnisse_.setcolcount(1);
  verzeichnisse_.clearlikestringgrid();
  dateien_.setcolcount(1);
  dateien_.clearlikestringgrid();
}

// `shrink_to_fit` hands the id memory back as well. This is the call the memory-release
// registration in `subdirectory()` makes.
void Tsubdirectory::clear() {
  verzeichnisse_.clearlikestringgrid();
  dateien_.clearlikestringgrid();
  ids_.clear();
  ids_.shrink_to_fit();
}

// Only the bare folder name is compared, not its path, so an excluded name is skipped at any depth
// of the tree.
bool Tsubdirectory::excluded(std::string_view name) const {
  for (const auto& entry : exclusions_)
    if (sameascii_ci(entry, name)) return true;
  return false;
}

// `loglines_` counts the lines of the current scan; `Leseverzeichnis` uses it at the end to decide
// whether the window stays open.
void Tsubdirectory::log(const std::string& line) {
  ++loglines_;
  view_->addlog(line);
}

// Repeated text is not sent to the view again. `shownstatus_` survives between scans, so a first
// status equal to the last one shown is also skipped.
void Tsubdirectory::status(std::string_view text) {
  if (text == shownstatus_) return;
  shownstatus_ = std::string(text);
  view_->setstatus(text);
}

void Tsubdirectory::Leseverzeichnis(std::string_view verz, std::string_view scanext, bool unterverz,
                                    bool leereverzentfernen, bool debugaktiv) {
  if (busy_) return;  // a second scan started from within the first would empty its lists
  // Clearing comes before the empty check, so an empty `verz` still leaves both lists empty.
  clear();
  if (verz.empty()) return;
  busy_ = true;
  // The guard resets `busy_` on every exit: the early return for a missing start folder, the
  // normal end and exceptions.
  struct RBusy {
    bool& flag;
    ~RBusy() { flag = false; }
  } busy{busy_};
  const std::string start = includetrailingdelim(verz);
  view_->setcaption(tr("Lese Verzeichnisse"));
  view_->setcurrentfolder(start);
  status(tr("Verzeichnisscanner wird gestartet..."));
  view_->setbuttoncaption(tr("abbrechen"));
  view_->clearlog();
  loglines_ = 0;
  view_->show();

  if (!directoryexists(start)) {
    messages().warning(tr("Übergebenes Startverzeichnis muss existieren!"));
    return;
  }

  const std::string extensions = uppercaseascii(trim(scanext));
  // Row 0 holds the start folder. `readfolder` appends subfolders after it, and the loop index
  // walks the growing list, which gives the breadth-first order.
  verzeichnisse_.setcell(0, 0, start);
  // `i` is raised at the top of the loop, so it starts at -1. With `lastrefresh` at -1, messages
  // are first processed at i = 3, then at 7, 11 and so on: every fourth folder.
  std::int32_t i = -1;
  std::int32_t lastrefresh = -1;
  // The start folder is always read. Without `unterverz` the loop stops after row 0. Otherwise it
  // ends when `i` reaches the last queued row or when the view is no longer visible.
  do {
    ++i;
    const std::string folder(verzeichnisse_.getcellRaw(0, i));
    view_->setcurrentfolder(folder);
    if (!folder.empty()) {
      try {
        // Rows added by `readfolder` carry no trailing delimiter, so it is added here before the
        // names of entries are appended to it.
        readfolder(includetrailingdelim(folder), extensions, unterverz, leereverzentfernen,
                   debugaktiv);
      } catch (const std::exception& e) {
        // A failure in one folder is logged, and the scan goes on with the next row.
        log("Exception \"" + folder + "\"" + std::string(LFCR) + e.what());
      }
    }
    if (i > lastrefresh + 3) {
      view_->processmessages();
      lastrefresh = i;
    }
  } while (i < verzeichnisse_.rowcount() - 1 && unterverz && view_->visible());

  view_->setcaption(tr("Lese Verzeichnisse (abgeschlossen)"));
  view_->setcurrentfolder("--");
  status("--");
  // Log lines mean some folders were skipped or failed. The window then stays open with a close
  // button so the user can read them; otherwise it closes itself.
  if (loglines_ > 0) {
    view_->setbuttoncaption(tr("schließen"));
    messages().information(
        tr("Verzeichnisse und Dateien wurden erfasst.") + std::string(LFCR) +
        tr("Aufgrund von Berechtigungsbeschränkungen nicht eingelesene Verzeichnisse werden "
           "angezeigt!"));
  } else {
    view_->close();
  }
}

// Reads one folder in two passes. First it collects the folders and regular files, then it sorts
// them by name. It then queues subfolders, or skips them by name, and lists matching files with
// their identity. Last, it can remove the folder if it held no entries.
void Tsubdirectory::readfolder(const std::string& f, const std::string& scanext, bool unterverz,
                               bool leereverzentfernen, bool debugaktiv) {
  DIR* listing = ::opendir(f.c_str());
  if (listing == nullptr) {
    const int error = errno;
    log(formattext(tr("Hinweis \"%s\" wird nicht erfasst."), {f}) + " " + systemtext(error));
    return;
  }
  auto last = std::chrono::steady_clock::now();
  std::size_t step = 0;
  view_->setactivity(" ");
  // Counts every entry except "." and "..", including links, pipes and devices that are not kept.
  // A folder holding only such entries is therefore not treated as empty.
  std::int64_t entries = 0;
  status(tr("Dateien und Unterverzeichnisse werden ermittelt..."));

  // Linux lists a folder in no useful order; read it sorted by name so that every run finds
  // the files in the same order.
  struct REntry {
    std::string name;
    unsigned char type;
  };
  std::vector<REntry> found;
  // The open folder's descriptor lets `fstatat` look up entries by name relative to this folder.
  const int folderfd = ::dirfd(listing);
  for (;;) {
    // `readdir` returns null both at the end and on error. Only a nonzero errno set during the
    // call tells the two apart, so errno is cleared first.
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) {
      const int error = errno;
      if (error != 0 && error != ENOENT)
        log(formattext(tr("Hinweis: \"%s\" in \"%s\" wird nicht erfasst (ausgeschlossen wegen "
                          "Namen)"),
                       {"", f}) +
            " : " + systemtext(error));
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    ++entries;
    unsigned char type = entry->d_type;
    // Some file systems leave `d_type` unknown. Then `fstatat` without following links decides. If
    // it fails, or the entry is neither folder nor file, the type stays unknown and the entry is
    // dropped below.
    if (type == DT_UNKNOWN) {
      struct stat st {};
      if (::fstatat(folderfd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode))
          type = DT_DIR;
        else if (S_ISREG(st.st_mode))
          type = DT_REG;
      }
    }
    // Links are never followed (a link to a folder above would loop for ever); sockets, pipes
    // and devices are no media files.
    if (type == DT_DIR || type == DT_REG) found.push_back({std::string(name), type});
  }
  // `std::string` compares byte by byte, so capitals sort before lower case: "B" comes before "a".
  std::sort(found.begin(), found.end(),
            [](const REntry& a, const REntry& b) { return a.name < b.name; });

  // One buffer reused for every entry, so building each path does not allocate afresh.
  std::string path;
  for (const auto& entry : found) {
    if (entry.type == DT_DIR) {
      if (unterverz) {
        // The exclusion check only matters when descending; without `unterverz` no folder is
        // queued at all.
        if (excluded(entry.name)) {
          if (debugaktiv)
            log(formattext(tr("Hinweis: \"%s\" in \"%s\" wird nicht erfasst (ausgeschlossen "
                              "wegen Namen)"),
                           {entry.name, f}));
        } else {
          path.assign(f).append(entry.name);
          appendopenlastrow(verzeichnisse_, path);
        }
      }
    } else if (extinlist(entry.name, scanext)) {
      path.assign(f).append(entry.name);
      appendopenlastrow(dateien_, path);
      // Relative to the open folder: cheaper than a lookup of the whole path per file.
      struct stat st {};
      // `id` stays empty when the file cannot be examined; the path is listed all the same.
      std::optional<RDateiId> id;
      if (::fstatat(folderfd, entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        id = RDateiId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
      // `ids_` is sized to the file grid's current row count and its last slot is written, so
      // `ids_[k]` belongs to row k of `sd_dateien`, which is how `verzeichnishinzufuegen` reads
      // them.
      ids_.resize(static_cast<std::size_t>(dateien_.rowcount()));
      ids_.back() = id;
    }

    // The clock is read per entry, but messages are processed at most once per interval. A view
    // hidden meanwhile stops this folder; `Leseverzeichnis` then stops too, because it checks
    // `visible()` as well.
    const auto now = std::chrono::steady_clock::now();
    if (now - last >= activityinterval) {
      view_->processmessages();
      view_->setactivity(activity[step]);
      step = (step + 1) % activity.size();
      last = now;
      if (!view_->visible()) break;
    }
  }
  view_->setactivity(" ");
  ::closedir(listing);

  // `entries` counts what was read before any filtering. `rmdir` only succeeds on a folder that
  // really is empty, and a failure is logged rather than thrown.
  if (entries == 0 && leereverzentfernen) {
    status(tr("entferne leeres Verzeichnis"));
    if (::rmdir(f.c_str()) != 0)
      log(formattext(tr("Fehler beim Entfernen von Verzeichnis \"%s\""), {f}));
    status("- -");
  }
}

// Function-local statics: the scanner is made on the first call. The lambda runs once and
// registers a callback at level `alles` that clears this same instance; the cast only silences the
// unused-variable warning.
Tsubdirectory& subdirectory() {
  static Tsubdirectory instance;
  static const bool registered = [] {
    registerspeicherfreigabe(RFreigabeStufe::alles, [] { subdirectory().clear(); });
    return true;
  }();
  (void)registered;
  return instance;
}

}  // namespace kb
