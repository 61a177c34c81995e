#include "processing/verzeichniswahl.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "mediainfo/filetypes.h"
#include "processing/subdirectory.h"
#include "tables/workinglists.h"

namespace kb::verzeichniswahl {

namespace {

std::string ohnemarke(std::string_view entry) {
  std::string_view text = entry;
  if (!text.empty() && text.front() == '!') text.remove_prefix(1);
  return trim(text);
}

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

std::string& letzterordner() {
  static std::string folder;
  return folder;
}

std::string& letzterdateiordner() {
  static std::string folder;
  return folder;
}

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

bool verzeichnishinzufuegen(const std::string& ordner, bool unterverz, bool leereverzentfernen,
                            bool alledateitypen) {
  bool entfernen = leereverzentfernen;
  if (entfernen && issystemroot(ordner)) {
    messages().warning(
        tr("Sie haben die Funktion \"Leere Verzeichnisse entfernen\" in der Systemroot gewählt,") +
        std::string(LFCR) + tr("Funktion wurde aus sicherheitsgründen deaktiviert!"));
    entfernen = false;
  }
  const std::string wanted = ohnemarke(ordner);
  for (const auto& entry : verzeichnisauswahl().entries()) {
    if (ohnemarke(entry) == wanted) {
      messages().warning(tr("Diesen Pfad wurde schon hinzugefügt!"));
      return false;
    }
  }
  verzeichnisauswahl().add(unterverz ? "!" + ordner : ordner);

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
    TdynGrid& files = ar_Dateien();
    const std::int32_t rows = found.rowcount();
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::string_view path = found.getcellRaw(0, r);
      if (!path.empty()) appendopenlastrow(files, path);
    }
    debuglog("Dateien u. Unterverzeichnisse einlesen abschließen");
  } catch (const std::exception& e) {
    fehlermeldung(e);
  }
  scanner.clear();
  return true;
}

void dateienhinzufuegen(const std::string& ordner, const std::vector<std::string>& namen) {
  TdynGrid& files = ar_Dateien();
  for (const auto& name : namen)
    if (!name.empty()) appendopenlastrow(files, pfadplus(ordner, name));
  markeergaenzen();
}

void dropitem(const std::string& pfad, bool unterverz) {
  if (fileexists(pfad)) {
    // Linux file names differ by letter case: only the same path counts as already listed.
    TdynGrid& files = ar_Dateien();
    const std::int32_t rows = files.rowcount();
    for (std::int32_t r = 0; r < rows; ++r)
      if (files.getcellRaw(dateien::pfad, r) == pfad) return;
    appendopenlastrow(files, pfad);
  } else if (directoryexists(pfad)) {
    verzeichnishinzufuegen(pfad, unterverz, false, false);
  }
}

void dropdone() {
  markeergaenzen();
}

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

bool weiter() {
  if (verzeichnisauswahl().empty() &&
      !messages().confirmation(tr("Es wurden keine Verzeichnisse gewählt, trotzdem schließen?")))
    return false;
  letzteverzeichnisauswahl().assign(verzeichnisauswahl().entries());
  return true;
}

std::string anzahltext() {
  const TdynGrid& files = ar_Dateien();
  if (files.rowcount() > 0 && !files.getcellRaw(dateien::pfad, 0).empty())
    return "=> " + std::to_string(files.rowcount()) + " " + tr("Datei(n)");
  return "=> " + tr("keine Dateien gewählt");
}

std::vector<std::string> auswahlanzeige() {
  std::vector<std::string> result;
  for (const auto& entry : verzeichnisauswahl().entries())
    result.push_back(!entry.empty() && entry.front() == '!' ? entry.substr(1) : entry);
  return result;
}

}  // namespace kb::verzeichniswahl
