/*
 * Fills the file list `ar_Dateien` from folder scans, hand-picked files and dropped paths, and
 * keeps the folder selection that records how each was added. A leading "!" marks a folder read
 * with subfolders, and `manuellemarke` stands for picked files. Every append goes through
 * `appendfile`, which checks each file's device and inode against a cached set, so a file reached
 * by two paths is listed once. `verzeichnishinzufuegen` rejects a folder already selected, runs
 * the shared scanner and moves its results into the list. `weiter` stores the selection as the
 * last one, which `zusammenstellungladen` later replays folder by folder.
 */
#include "processing/verzeichniswahl.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>

#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "mediainfo/filetypes.h"
#include "platform/fileidset.h"
#include "platform/fileops.h"
#include "processing/subdirectory.h"
#include "tables/workinglists.h"

namespace kb::verzeichniswahl {

namespace {

// Removes one leading "!" and the surrounding whitespace, e.g. "!/media/a " gives "/media/a", so
// entries compare regardless of the subfolder flag.
std::string ohnemarke(std::string_view entry) {
  std::string_view text = entry;
  if (!text.empty() && text.front() == '!') text.remove_prefix(1);
  return trim(text);
}

// The identities of the files in `ar_Dateien`, so that a file reached through a second path (a
// linked or mounted folder, a folder given twice, a hard link) is listed once. Kept while only
// this module appends; rebuilt by examining every listed file when the list changed otherwise.
struct RListIdentities {
  // The grid the set was built for; a different grid forces a rebuild.
  const TdynGrid* grid = nullptr;
  // The grid's change counter as of the last build or own append.
  std::uint64_t seen = 0;
  bool valid = false;
  TDateiIdMenge ids;

  // Rebuilds when the set was never built, is for another grid, or when the counter moved, i.e.
  // the list changed other than through `appendfile`. A rebuild examines every row; rows whose
  // path is empty or cannot be examined add nothing.
  void ensurecurrent(const TdynGrid& files) {
    if (valid && grid == &files && seen == files.changecount()) return;
    grid = &files;
    ids.clear();
    const std::int32_t rows = files.rowcount();
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::string_view path = files.getcellRaw(dateien::pfad, r);
      if (path.empty()) continue;
      if (const auto id = dateiid(std::string(path))) ids.insert(*id);
    }
    valid = true;
    seen = files.changecount();
  }
};

// One cache shared by every call in this module.
RListIdentities& listidentities() {
  static RListIdentities instance;
  return instance;
}

// Appends the file unless its identity is listed already; a file that cannot be examined is
// listed as it is. False when it was left out.
bool appendfile(TdynGrid& files, std::string_view path, const std::optional<RDateiId>& id) {
  RListIdentities& known = listidentities();
  known.ensurecurrent(files);
  // A file without an identity skips the check and is always appended, so two paths to one
  // unexaminable file both appear.
  if (id && !known.ids.insert(*id)) {
    debuglog("schon gelistet (gleiche Datei): " + std::string(path));
    return false;
  }
  appendopenlastrow(files, path);
  // Recording the counter after this module's own append keeps the set valid, so the next call
  // need not rebuild.
  known.seen = files.changecount();
  return true;
}

// Adds the marker to the selection only once, however often files are picked or dropped.
void markeergaenzen() {
  const auto entries = verzeichnisauswahl().entries();
  if (std::find(entries.begin(), entries.end(), manuellemarke) == entries.end())
    verzeichnisauswahl().add(std::string(manuellemarke));
}

void fehlermeldung(const std::exception& e) {
  messages().warning(tr("Fehler beim Erfassen der Dateien/Verzeichnisse:") + std::string(CR) +
                     e.what());
}

}  // namespace

// Function-local statics: one string each for the whole program, empty until the pages set them.
std::string& letzterordner() {
  static std::string folder;
  return folder;
}

std::string& letzterdateiordner() {
  static std::string folder;
  return folder;
}

// Splits at "/" and drops empty and "." steps. A leading "/" survives as the root, and backslashes
// are not delimiters. Trace: "/a//./b/" yields "", "a", "", ".", "b", "". The first empty step
// sets "/", "a" gives "/a", the empty and "." steps drop, "b" gives "/a/b", and the trailing empty
// step is ignored.
std::string ordnernormal(std::string_view ordner) {
  const std::string text = trim(ordner);
  // ".." stays: through a linked folder it need not lead back to the folder written before it.
  std::string normal;
  std::size_t start = 0;
  // `<=` lets the loop take the last step after the final "/". When `start` equals the size,
  // `find` fails, `end` becomes the size, the step is empty, and `start` moves past the end.
  while (start <= text.size()) {
    std::size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view step = std::string_view(text).substr(start, end - start);
    if (!step.empty() && step != ".") {
      if (!normal.empty() && normal.back() != '/') normal += '/';
      normal += step;
    } else if (step.empty() && start == 0 && end < text.size()) {
      normal = "/";  // an absolute path
    }
    start = end + 1;
  }
  return normal;
}

// Drive roots and "/" are compared in lower case. The home folder counts only when equal after
// trimming and removing a trailing delimiter; its subfolders do not match.
bool issystemroot(std::string_view ordner) {
  const std::string lower = lowercaseascii(trim(ordner));
  if (lower == "c:\\" || lower == "c:" || lower == "\\" || lower == "/") return true;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    const std::string h = excludetrailingdelim(home);
    if (excludetrailingdelim(trim(ordner)) == h) return true;
  }
  return false;
}

// Order of checks: the root warning, then the busy test, then the duplicate test. The folder joins
// the selection before it is scanned, so it stays selected even when scanning or copying throws.
bool verzeichnishinzufuegen(const std::string& ordner, bool unterverz, bool leereverzentfernen,
                            bool alledateitypen) {
  bool entfernen = leereverzentfernen;
  if (entfernen && issystemroot(ordner)) {
    messages().warning(
        tr("Sie haben die Funktion \"Leere Verzeichnisse entfernen\" in der Systemroot gewählt,") +
        std::string(LFCR) + tr("Funktion wurde aus sicherheitsgründen deaktiviert!"));
    entfernen = false;
  }
  if (subdirectory().busy()) return false;
  // Comparison ignores the "!" and spelling differences, so "/a/" with subfolders and "/a" without
  // count as the same folder.
  const std::string wanted = ordnernormal(ohnemarke(ordner));
  for (const auto& entry : verzeichnisauswahl().entries()) {
    if (ordnernormal(ohnemarke(entry)) == wanted) {
      messages().warning(tr("Diesen Pfad wurde schon hinzugefügt!"));
      return false;
    }
  }
  verzeichnisauswahl().add(unterverz ? "!" + ordner : ordner);

  // An empty list means every file type. Otherwise it is the audio, video and image extension
  // lists of the program's file types, joined.
  std::string scanext;
  if (!alledateitypen) {
    const RFileTypes& types = filetypes();
    scanext = types.ftaudio + types.ftvideo + types.ftimage;
  }
  Tsubdirectory& scanner = subdirectory();
  try {
    debuglog("Dateien u. Unterverzeichnisse einlesen");
    scanner.Leseverzeichnis(ordner, scanext, unterverz, entfernen, debugactive());
  } catch (const std::exception& e) {
    fehlermeldung(e);
  }
  try {
    debuglog("Dateien u. Unterverzeichnisse kopieren [1]");
    TdynGrid& found = scanner.sd_dateien();
    const auto& ids = scanner.sd_ids();
    TdynGrid& files = ar_Dateien();
    // Scanner row r pairs with `ids[r]`. A row beyond the id list gets no identity and is appended
    // without the duplicate check.
    const std::int32_t rows = found.rowcount();
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::string_view path = found.getcellRaw(0, r);
      if (path.empty()) continue;
      const auto k = static_cast<std::size_t>(r);
      appendfile(files, path, k < ids.size() ? ids[k] : std::nullopt);
      // The scanner's copy goes at once, so that the file list reuses its memory instead of
      // holding every path twice until the end.
      found.setcell(0, r, "");
    }
    debuglog("Dateien u. Unterverzeichnisse einlesen abschließen");
  } catch (const std::exception& e) {
    fehlermeldung(e);
  }
  // Runs even after an exception, so the scanner's memory is released and the next scan starts
  // empty.
  scanner.clear();
  // True as soon as the folder entered the selection, whatever happened during the scan.
  return true;
}

// Empty names are skipped and each identity is taken now. The marker is added even when every name
// was left out.
void dateienhinzufuegen(const std::string& ordner, const std::vector<std::string>& namen) {
  TdynGrid& files = ar_Dateien();
  for (const auto& name : namen) {
    if (name.empty()) continue;
    const std::string path = pfadplus(ordner, name);
    appendfile(files, path, dateiid(path));
  }
  markeergaenzen();
}

// A file is first compared by exact, case-sensitive path (cheap), then by identity in
// `appendfile`. A folder is read with empty-folder removal off and only media file types.
void dropitem(const std::string& pfad, bool unterverz) {
  if (subdirectory().busy()) return;
  if (fileexists(pfad)) {
    // Linux file names differ by letter case: only the same path, or another path to the same
    // file, counts as already listed.
    TdynGrid& files = ar_Dateien();
    const std::int32_t rows = files.rowcount();
    for (std::int32_t r = 0; r < rows; ++r)
      if (files.getcellRaw(dateien::pfad, r) == pfad) return;
    appendfile(files, pfad, dateiid(pfad));
  } else if (directoryexists(pfad)) {
    verzeichnishinzufuegen(pfad, unterverz, false, false);
  }
}

// Adds the marker after a drop, whether files or only folders were dropped.
void dropdone() {
  if (subdirectory().busy()) return;
  markeergaenzen();
}

// Replaces the file list and the selection completely before the replay. The marker entry is
// skipped, so hand-picked files are not restored, and folders that no longer exist are passed over
// silently.
bool zusammenstellungladen() {
  const auto letzte = letzteverzeichnisauswahl().entries();
  if (letzte.empty()) {
    messages().information(tr("Es wurde keine gespeicherte Zusammenstellung gefunden!"));
    return false;
  }
  ar_Dateien_clear();
  verzeichnisauswahl().clear();
  for (const auto& entry : letzte) {
    if (entry.empty() || entry == manuellemarke) continue;
    const bool unterverz = entry.front() == '!';
    const std::string folder = includetrailingdelim(unterverz ? trim(entry.substr(1)) : entry);
    if (directoryexists(folder)) verzeichnishinzufuegen(folder, unterverz, false, false);
  }
  return true;
}

void VerzeichniswahlZuruecksetzen() {
  letzterordner().clear();
  ar_Dateien_clear();
  verzeichnisauswahl().clear();
}

// With an empty selection the user must confirm; the empty selection is then stored as the last
// one.
bool weiter() {
  if (verzeichnisauswahl().empty() &&
      !messages().confirmation(tr("Es wurden keine Verzeichnisse gewählt, trotzdem schließen?")))
    return false;
  letzteverzeichnisauswahl().assign(verzeichnisauswahl().entries());
  return true;
}

// Only row 0 is checked for content: an empty first path counts as no files, whatever the row
// count says. Otherwise 12 rows give "=> 12 Datei(n)".
std::string anzahltext() {
  const TdynGrid& files = ar_Dateien();
  if (files.rowcount() > 0 && !files.getcellRaw(dateien::pfad, 0).empty())
    return "=> " + std::to_string(files.rowcount()) + " " + tr("Datei(n)");
  return "=> " + tr("keine Dateien gewählt");
}

// Strips the "!" only, without trimming what follows.
std::vector<std::string> auswahlanzeige() {
  std::vector<std::string> result;
  for (const auto& entry : verzeichnisauswahl().entries())
    result.push_back(!entry.empty() && entry.front() == '!' ? entry.substr(1) : entry);
  return result;
}

}  // namespace kb::verzeichniswahl
