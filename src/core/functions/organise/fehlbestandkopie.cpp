/*
 * Turns a missing list into folder levels that can be browsed, and copies the chosen files into a
 * target folder. Paths in column 0 are first brought into this system's form: pfadeeinlesen turns
 * the backslashes of drive and network paths into slashes, and abbilden swaps mapped prefixes.
 * Then naechsteebene and ebenezeigen group the paths into the folders directly below a level and
 * sum the sizes in column 2. The chosen folders, or every folder of the level, select the rows,
 * and zielvon works out each row's target folder and file. kopierplan shows the obstacles
 * beforehand, and fehlbestandkopieren checks much the same ones again row by row while it makes
 * folders and copies.
 */
#include "functions/organise/fehlbestandkopie.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <unordered_map>
#include <unordered_set>

#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/organise/bestand.h"
#include "functions/organise/opsupport.h"
#include "platform/fileops.h"

namespace kb {

namespace {

// Anything at the path, also a link that leads nowhere: a copy must not go there.
bool vorhanden(const std::string& pfad) {
  // lstat does not follow a final link, so a dangling symlink still counts as present and is never
  // written through.
  struct stat st {};
  return ::lstat(pfad.c_str(), &st) == 0;
}

// The size column of a row as a number; a blank cell or one that does not parse counts as 0 bytes,
// so it adds nothing to any sum.
std::int64_t groesse(const TdynGrid& liste, std::int32_t row) {
  return parseint64(trim(liste.getcellRaw(bestand::groesse, row))).value_or(0);
}

// True for a drive path such as "D:\Musik" or "d:/musik": one ASCII letter, a colon and a
// separator. A bare "D:" is too short and does not count.
bool laufwerkspfad(std::string_view pfad) {
  const auto buchstabe = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return pfad.size() >= 3 && buchstabe(pfad[0]) && pfad[1] == ':' &&
         (pfad[2] == '\\' || pfad[2] == '/');
}

// A path as this system reads it (see pfadeeinlesen).
std::string eingelesen(std::string_view pfad) {
  std::string text(pfad);
  // Only drive paths and paths that start with two backslashes are converted; a POSIX path keeps
  // every backslash, since there it is an ordinary character of a name.
  if (laufwerkspfad(text) || text.rfind("\\\\", 0) == 0)
    for (char& c : text)
      if (c == '\\') c = '/';
  return text;
}

// A folder text without trailing "/" ("/" stays).
std::string ohneschraegstrich(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// Splits at every "/" and checks each component, including the empty ones before a leading slash
// or after a trailing one. "/a/../b" and "./a" give true, "/a/..b" gives false.
bool hatpunktteil(std::string_view pfad) {
  std::size_t anfang = 0;
  // The loop runs while anfang <= size so the component after the last slash is checked too. When
  // no slash is left, find gives npos, min turns it into size, and anfang becomes size + 1, which
  // ends the loop.
  while (anfang <= pfad.size()) {
    const std::size_t ende = std::min(pfad.find('/', anfang), pfad.size());
    const std::string_view teil = pfad.substr(anfang, ende - anfang);
    if (teil == ".." || teil == ".") return true;
    anfang = ende + 1;
  }
  return false;
}

// Where a file of the list goes: its folder below the target and the target file; `grund` when
// it must not be copied at all.
struct RZiel {
  std::string ordner;
  std::string datei;
  std::string grund;
};

// Refusals come first and leave ordner and datei empty. Without struktur every file goes straight
// into the target folder itself.
RZiel zielvon(const std::string& pfad, const RKopierOptionen& o) {
  RZiel ziel;
  if (hatpunktteil(pfad)) {
    ziel.grund = formattext(tr("Pfad mit \"..\" oder \".\" wird nicht kopiert: %s"), {pfad});
    return ziel;
  }
  // A path of another system that no mapping made one of this system ("d:/musik/a.mp3") would be
  // read relative to the current folder.
  if (pfad.empty() || pfad[0] != '/') {
    ziel.grund = formattext(tr("Pfad ist kein absoluter Pfad und wird nicht kopiert: %s"), {pfad});
    return ziel;
  }
  std::string ordner = ohneschraegstrich(o.ziel);
  if (o.struktur) {
    // The source's folders below the level; at the top the first character (the root's "/", or
    // a drive letter whose colon goes too) is left out.
    const std::string quellordner = organise::elternordner(pfad);
    // For a parent folder "/m/Music/x" and level "/m", rest is "Music/x": the level and the slash
    // after it are cut off. At the top level "" only the leading "/" goes, giving "m/Music/x". A
    // parent no longer than the level plus its slash gives an empty rest, so the file lands in the
    // target folder itself.
    std::string rest = quellordner.size() > o.ebene.size() + 1
                           ? quellordner.substr(o.ebene.size() + 1)
                           : std::string();
    if (o.ebene.empty() && laufwerkspfad(pfad) && !rest.empty() && rest[0] == ':') rest.erase(0, 1);
    if (ordner.back() != '/') ordner += '/';
    // Appends rest one character at a time and drops any slash that would follow another, so
    // repeated slashes in the source path give one separator.
    for (const char c : rest) {
      if (c == '/' && !ordner.empty() && ordner.back() == '/') continue;
      ordner += c;
    }
    // Example: target "/backup/" with rest "Music/x" yields ordner "/backup/Music/x". When rest is
    // empty, the slash added above is removed again here.
    ordner = ohneschraegstrich(ordner);
  }
  ziel.ordner = ordner;
  ziel.datei = pfadplus(ordner, organise::eintragname(pfad));
  return ziel;
}

// The folders of the chosen entries; none chosen: every entry of the level.
std::vector<std::string> auswahlordner(const TdynGrid& liste, const RKopierOptionen& o) {
  // An explicit selection is used as given; otherwise every folder entry of the level counts, but
  // never the back entry.
  if (!o.auswahl.empty()) return o.auswahl;
  std::vector<std::string> ordner;
  for (const REbeneneintrag& e : ebenezeigen(liste, o.ebene))
    if (!e.zurueck()) ordner.push_back(e.ordner);
  return ordner;
}

// Only asks whether the path lies below one of the folders (bilden false), so anzeige and unten
// stay unused. With no selection, a file lying directly in the level is therefore not chosen,
// since only the level's subfolders are in the list.
bool gewaehlt(const std::string& pfad, const std::vector<std::string>& ordner) {
  std::string anzeige;
  std::string unten;
  for (const std::string& o : ordner)
    if (naechsteebene(pfad, o, false, anzeige, unten)) return true;
  return false;
}

// The reason a chosen file is not copied at this moment, in the order the run checks them.
std::string hindernis(const std::string& pfad, const RZiel& ziel) {
  // The order decides which reason is reported. A missing target folder comes before anything
  // about the files, and fehlbestandkopieren treats exactly that case as a failure rather than a
  // skip.
  if (!directoryexists(ziel.ordner))
    return formattext(tr("Zielverzeichnis existiert nicht: %s"), {ziel.ordner});
  if (vorhanden(ziel.datei)) return formattext(tr("Zieldatei existiert schon: %s"), {ziel.datei});
  if (!fileexists(pfad)) return formattext(tr("Quelldatei existiert nicht: %s"), {pfad});
  if (gleichedatei(pfad, ziel.datei))
    return formattext(tr("Datei kann nicht auf sich selbst kopiert werden: %s"), {pfad});
  return {};
}

// Two decimals for the copy speed in the log; 3.14159 becomes "3.14".
std::string mbformat(double mb) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", mb);
  return buffer;
}

}  // namespace

// The prefix test needs a slash right after a non-empty level, so "/m/Mus" does not match
// "/m/Music/a.mp3". At the top level "" every path that has characters matches. A path no longer
// than the level is never below it.
bool naechsteebene(std::string_view pfad, std::string_view ebene, bool bilden, std::string& anzeige,
                   std::string& ordner) {
  anzeige.clear();
  ordner.clear();
  if (pfad.size() <= ebene.size()) return false;
  bool darunter = pfad.compare(0, ebene.size(), ebene) == 0;
  std::size_t i = ebene.size();
  if (!ebene.empty() && pfad[i] != '/') darunter = false;
  if (!darunter || !bilden) return darunter;
  ordner.assign(pfad.substr(0, i));
  // Walks on from the end of the level. Slashes before the first name character are kept in ordner
  // but not in anzeige, and the next slash after a name ends the folder. Example: level "/m" and
  // path "/m/Music/a.mp3" give ordner "/m/Music" and anzeige "[Music]".
  for (; i < pfad.size(); ++i) {
    const char c = pfad[i];
    ordner += c;
    if (c != '/') anzeige += c;
    const bool letztes = i + 1 == pfad.size();
    if ((c == '/' && !anzeige.empty()) || letztes) {
      // Reaching the last character first means no folder followed: the path is a file in this
      // level (or ends in a slash), so both outputs are emptied while the result stays true.
      if (letztes) {
        anzeige.clear();
        ordner.clear();
      } else {
        ordner.pop_back();
        anzeige = "[" + trim(anzeige) + "]";
      }
      return true;
    }
  }
  return true;
}

// Example: "/m/Music" gives "/m", and "/m" gives "" (the top).
std::string ebenehoch(std::string_view ebene) {
  const auto pos = ebene.rfind('/');
  if (pos == std::string_view::npos) return {};
  return std::string(ebene.substr(0, pos));
}

std::vector<REbeneneintrag> ebenezeigen(const TdynGrid& liste, std::string_view ebene) {
  std::vector<REbeneneintrag> eintraege;
  // The back entry goes first with zero sums, and callers recognise it by zurueck().
  if (!ebene.empty()) eintraege.push_back({"<--", "..", 0, 0});
  std::unordered_map<std::string, std::size_t> index;
  std::string anzeige;
  std::string ordner;
  const std::int32_t rows = liste.rowcount();
  // Skips paths not below the level and files lying directly in it. The map keeps each folder at
  // the position of its first row, and every later row only adds its size and one to the file
  // count.
  for (std::int32_t r = 0; r < rows; ++r) {
    if (!naechsteebene(liste.getcellRaw(bestand::pfad, r), ebene, true, anzeige, ordner) ||
        anzeige.empty() || ordner.empty())
      continue;
    const auto [wo, neu] = index.try_emplace(ordner, eintraege.size());
    if (neu) eintraege.push_back({anzeige, ordner, 0, 0});
    REbeneneintrag& e = eintraege[wo->second];
    e.bytes += groesse(liste, r);
    ++e.dateien;
  }
  return eintraege;
}

std::string mbtext(std::int64_t bytes) {
  // Halves go to the even neighbour, as the default rounding of the floating-point unit does.
  const double mb = std::nearbyint(static_cast<double>(bytes) / 1048576.0);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", mb);
  return std::string(buffer) + " MB";
}

std::int64_t listenbytes(const TdynGrid& liste) {
  std::int64_t summe = 0;
  const std::int32_t rows = liste.rowcount();
  // Sums column 2 over every row; blank or unparseable sizes count as 0.
  for (std::int32_t r = 0; r < rows; ++r) summe += groesse(liste, r);
  return summe;
}

void pfadeeinlesen(TdynGrid& liste) {
  const std::int32_t rows = liste.rowcount();
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::string_view pfad = liste.getcellRaw(bestand::pfad, r);
    // Only drive and network paths are rewritten; paths already in slash form and POSIX paths keep
    // their cells.
    if (laufwerkspfad(pfad) || pfad.rfind("\\\\", 0) == 0)
      liste.setcell(bestand::pfad, r, eingelesen(pfad));
  }
}

bool abbildunglesen(std::string_view text, RPfadabbildung& abbildung) {
  // Splits at the first "=", so OLD cannot contain one while NEW can, and "=x" (empty OLD) is
  // refused. OLD is read like a list path and both sides lose trailing slashes ("/" excepted):
  // "D:\Musik\=/mnt/m/" becomes "D:/Musik" and "/mnt/m".
  const auto gleich = text.find('=');
  if (gleich == std::string_view::npos || gleich == 0) return false;
  abbildung.alt = ohneschraegstrich(eingelesen(text.substr(0, gleich)));
  abbildung.neu = ohneschraegstrich(std::string(text.substr(gleich + 1)));
  return !abbildung.alt.empty();
}

std::string abbilden(std::string_view pfad, const std::vector<RPfadabbildung>& abbildungen) {
  for (const RPfadabbildung& a : abbildungen) {
    // Mappings are tried in the order given, and the first whose prefix fits returns at once.
    if (pfad.size() < a.alt.size()) continue;
    // Windows names its drives and folders without regard to letter case.
    const bool windows = a.alt.size() >= 2 && a.alt[1] == ':';
    if (windows ? !sameascii_ci(pfad.substr(0, a.alt.size()), a.alt)
                : pfad.compare(0, a.alt.size(), a.alt) != 0)
      continue;
    std::string_view rest = pfad.substr(a.alt.size());
    // The prefix must end at a folder boundary: "D:/Musik" maps "D:/Musik/a.mp3" and "D:/Musik"
    // itself, but not "D:/Musik2/a.mp3". An OLD that ends in "/" accepts any continuation.
    if (a.alt.back() != '/' && !rest.empty() && rest[0] != '/') continue;
    while (!rest.empty() && rest[0] == '/') rest.remove_prefix(1);
    // Leading slashes of the rest are dropped and exactly one separator is put between the parts.
    // So "D:/Musik=/mnt/m" maps "d:/musik/a.mp3" to "/mnt/m/a.mp3", and an empty NEW gives
    // "/a.mp3".
    if (rest.empty()) return a.neu;
    return a.neu.empty() || a.neu.back() != '/' ? a.neu + "/" + std::string(rest)
                                                : a.neu + std::string(rest);
  }
  return std::string(pfad);
}

void abbilden(TdynGrid& liste, const std::vector<RPfadabbildung>& abbildungen) {
  // With no mappings nothing happens. Empty path cells are skipped, and only cells that change are
  // rewritten.
  if (abbildungen.empty()) return;
  const std::int32_t rows = liste.rowcount();
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::string_view pfad = liste.getcellRaw(bestand::pfad, r);
    if (pfad.empty()) continue;
    std::string neu = abbilden(pfad, abbildungen);
    if (neu != pfad) liste.setcell(bestand::pfad, r, neu);
  }
}

// One entry per chosen, non-blank row in list order, refused or not; the disk is only checked,
// never changed.
std::vector<RKopierPosten> kopierplan(const TdynGrid& liste, const RKopierOptionen& o) {
  std::vector<RKopierPosten> plan;
  const std::vector<std::string> ordner = auswahlordner(liste, o);
  std::unordered_set<std::string> ziele;
  const std::int32_t rows = liste.rowcount();
  for (std::int32_t r = 0; r < rows; ++r) {
    std::string pfad(liste.getcellRaw(bestand::pfad, r));
    if (trim(pfad).empty() || !gewaehlt(pfad, ordner)) continue;
    const RZiel ziel = zielvon(pfad, o);
    RKopierPosten posten{pfad, ziel.datei, ziel.grund};
    // ziele holds every target already planned. A second row with the same target file (two
    // folders flattened without struktur, or a repeated row) is therefore refused like an existing
    // file.
    if (posten.grund.empty()) {
      // The run makes the folders it needs, so only what stands in the way after that counts.
      if (vorhanden(ziel.datei) || !ziele.insert(ziel.datei).second)
        posten.grund = formattext(tr("Zieldatei existiert schon: %s"), {ziel.datei});
      else if (!fileexists(pfad))
        posten.grund = formattext(tr("Quelldatei existiert nicht: %s"), {pfad});
      else if (gleichedatei(pfad, ziel.datei))
        posten.grund =
            formattext(tr("Datei kann nicht auf sich selbst kopiert werden: %s"), {pfad});
    }
    plan.push_back(std::move(posten));
  }
  return plan;
}

// Works through the whole list rather than a plan, checking each row again at the moment of
// copying, so the counts reflect the disk as it is then. Every row, chosen or not, ends with
// weiter(r + 1); false logs the stop and returns the counts so far.
RKopierStand fehlbestandkopieren(const TdynGrid& liste, const RKopierOptionen& o,
                                 const std::function<void(const std::string&)>& log,
                                 const std::function<bool(std::int32_t)>& weiter) {
  RKopierStand stand;
  debuglog("Fehlbestand kopieren start");
  log(formattext(tr("Kopiere Fehlbestand nach %s"), {ohneschraegstrich(o.ziel) + "/"}));
  if (o.struktur) log(tr("Verzeichnisstuktur des Quelllaufwerks wird erzeugt"));
  log("");
  const std::vector<std::string> ordner = auswahlordner(liste, o);
  const std::int32_t rows = liste.rowcount();
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::string pfad(liste.getcellRaw(bestand::pfad, r));
    // An exception from one row is logged with its path and counted as failed, and the run goes on
    // with the next row.
    try {
      if (!trim(pfad).empty() && gewaehlt(pfad, ordner)) {
        const RZiel ziel = zielvon(pfad, o);
        std::string grund = ziel.grund;
        // A file that is not there gets no folder made for it.
        if (grund.empty() && !fileexists(pfad))
          grund = formattext(tr("Quelldatei existiert nicht: %s"), {pfad});
        bool fehler = false;
        // Folders are made only with struktur. A folder that cannot be made is logged here and
        // then shows up below as the missing-target-folder reason.
        if (grund.empty() && o.struktur && !directoryexists(ziel.ordner)) {
          log(formattext(tr("Verzeichnis anlegen: %s"), {ziel.ordner + "/"}));
          if (!forcefolder(ziel.ordner))
            log(formattext(tr("Fehler beim Verzeichnis anlegen: %s"), {ziel.ordner + "/"}));
        }
        // A later row with the same target finds the file the earlier row copied and is skipped as
        // existing.
        if (grund.empty()) {
          grund = hindernis(pfad, ziel);
          // A target folder that is missing (could not be made) is a failed copy, not a skip.
          fehler = !grund.empty() && !directoryexists(ziel.ordner);
        }
        // Of the reasons, only a missing target folder counts as failed. A refusal from zielvon, a
        // missing source, an existing target or a copy onto itself is a skip.
        if (!grund.empty()) {
          log(grund);
          ++(fehler ? stand.fehlgeschlagen : stand.uebersprungen);
        } else {
          debuglog("Fehlbestand kopieren: kopieren " + pfad + " nach " + ziel.ordner);
          const auto anfang = std::chrono::steady_clock::now();
          // The speed divides the list's size column by the elapsed copy time, with "--" when the
          // clock showed no time; 10485760 bytes in 2 s log "5.00MB/s".
          if (dateikopieren(pfad, ziel.datei, true)) {
            const double sekunden =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
            const double mb = static_cast<double>(groesse(liste, r)) / 1048576.0;
            log(pfad + " (" + (sekunden > 0 ? mbformat(mb / sekunden) : std::string("--")) +
                "MB/s)");
            ++stand.kopiert;
          } else {
            log(formattext(tr("Fehler beim kopieren der Datei %s => %s"), {pfad, ziel.datei}));
            ++stand.fehlgeschlagen;
          }
        }
      }
    } catch (const std::exception& e) {
      log(tr("Es ist ein Fehler aufgetreten ") + ": " + pfad + " > " + e.what());
      ++stand.fehlgeschlagen;
    }
    if (weiter && !weiter(r + 1)) {
      debuglog("Fehlbestand kopieren abgebrochen");
      log(tr("abgebrochen"));
      return stand;
    }
  }
  debuglog("Fehlbestand kopieren fertig");
  log(tr("abgeschlossen"));
  return stand;
}

}  // namespace kb
