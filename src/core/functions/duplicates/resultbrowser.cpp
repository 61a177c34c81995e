/*
 * Supports evaluating the duplicate list. Helpers read a row's path and group number, list the
 * rows of a group, and build the text lines shown for a row: size and audio format, tags, and a
 * path shortened to fit. ersetze overwrites one file with another, with or without its tags.
 * TAuswertenAktionen guards the delete, keep and move actions. Each first checks, through pruefe,
 * that the row's file still exists with the size recorded by the search or one recorded by
 * geaendert, and warns otherwise. The file operations themselves go through the given
 * iDateioperationen.
 */
#include "functions/duplicates/resultbrowser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "mediainfo/mediainfo.h"
#include "mediainfo/tagtoolbox.h"
#include "platform/fileops.h"
#include "tables/workinglists.h"
#include "tags/filetags.h"

namespace kb {

namespace {

// Anything at the path, also a dangling link.
bool etwasda(const std::string& pfad) {
  struct stat st {};
  return ::lstat(pfad.c_str(), &st) == 0;
}

std::string extensionof(const std::string& path) {
  const std::string name = dateinamevon(path);
  // The extension keeps its dot. A name without a dot gives an empty string.
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string format(const char* pattern, long a, long b, long c) {
  char text[128];
  // Fills up to three numbers into the pattern, and the result is cut at 127 characters. A pattern
  // with fewer placeholders leaves the extra arguments unused.
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

std::string zeilenpfad(std::int32_t row) {
  const TdynGrid& list = ar_doppelt();
  // A row out of range gives an empty path, which callers treat as a missing file.
  if (row < 0 || row >= list.rowcount()) return std::string();
  return std::string(list.getcellRaw(doppelt::pfad, row));
}

std::int32_t zeilengruppe(std::int32_t row) {
  const TdynGrid& list = ar_doppelt();
  if (row < 0 || row >= list.rowcount()) return 0;
  // A row out of range, or a cell that is not a number, gives group 0.
  return parseint32(list.getcellRaw(doppelt::gruppe, row)).value_or(0);
}

void warnezustand(RDateiZustand zustand, const std::string& path) {
  // The translated text starts with a placeholder character. substr(1) drops it so the path stands
  // in its place. A present file gives no warning.
  if (zustand == RDateiZustand::fehlt)
    messages().warning(
        path +
        tr("% nicht gefunden, möglicherweise wurde sie gelöscht oder verschoben!").substr(1));
  else if (zustand == RDateiZustand::veraendert)
    messages().warning(formattext(tr("%s hat nicht mehr die Größe aus dem Suchergebnis, "
                                     "möglicherweise wurde sie verändert oder ersetzt! Die Datei "
                                     "bleibt unangetastet."),
                                  {path}));
}

// The length of the UTF-8 character at the start of `text` (1 for a byte that starts none).
std::size_t zeichenlaenge(std::string_view text) {
  std::size_t n = 1;
  // Example: "ä" is 0xC3 0xA4, a lead byte followed by one continuation byte, so 2. At most 4
  // bytes are counted, and the text must not be empty.
  if ((static_cast<unsigned char>(text[0]) & 0xC0) != 0xC0) return n;
  while (n < text.size() && n < 4 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return n;
}

void warnedelete(const std::string& path) {
  // Only an existing file is unlinked. The warning adds the text for errno.
  if (fileexists(path) && ::unlink(path.c_str()) != 0)
    messages().warning(formattext(tr("Fehler beim Löschen der Datei %s"), {path}) +
                       errortext(errno));
}

}  // namespace

std::int32_t hoechstegruppe() {
  const TdynGrid& list = ar_doppelt();
  // Gives 0 for an empty list. Group cells that are not numbers count as 0.
  std::int32_t most = 0;
  for (std::int32_t r = 0; r < list.rowcount(); ++r)
    most = std::max<std::int32_t>(
        most,
        static_cast<std::int32_t>(parseint64(list.getcellRaw(doppelt::gruppe, r)).value_or(0)));
  return most;
}

std::vector<std::int32_t> gruppenzeilen(std::int32_t gruppe) {
  std::vector<std::int32_t> rows;
  const TdynGrid& list = ar_doppelt();
  for (std::int32_t r = 0; r < list.rowcount(); ++r)
    if (parseint64(list.getcellRaw(doppelt::gruppe, r)) == gruppe) rows.push_back(r);
  return rows;
}

std::string gruppentext(std::size_t dateien) {
  if (dateien == 0) return tr("Keine Daten");
  if (dateien == 1) return tr("Datei entsprechen Suchparametern gefunden");
  // No text is returned above 9999 files.
  if (dateien <= 9999) return tr("Doppelte Dateien gefunden");
  return std::string();
}

std::string infozeile(std::int32_t row) {
  const TdynGrid& list = ar_doppelt();
  const std::string path(list.getcellRaw(doppelt::pfad, row));
  std::string line = trim(list.getcellRaw(doppelt::detail, row));
  if (!line.empty()) line += " - ";
  char size[64];
  // Example: 5,242,880 bytes give "5.00 MB", which becomes "5,00 MB" with a comma as separator.
  std::snprintf(size, sizeof size, "%1.2f MB", static_cast<double>(dateigroesse(path)) / 1048576.0);
  std::string sizetext(size);
  for (char& c : sizetext)
    if (c == '.') c = decimalseparator();
  line += sizetext;
  RHeaderinf hi;
  // Without a readable format header the line ends after the size.
  if (!TMediaInfo::ReadFrameHeader(path, false, false, nullptr, hi) || !hi.FormatReadOk)
    return line;
  line += ", " + secondstotime(hi.TimeSec) + ", ";
  switch (hi.Format) {
    case RHeaderInfFormat::HIF_WAV: {
      const auto& w = hi.Wave.WaveFormatEx;
      line += format(tr("%d kByte/sec, %d Hz, %d Kanäle").c_str(),
                     static_cast<long>(w.nAvgBytesPerSec / 1024),
                     static_cast<long>(w.nSamplesPerSec), static_cast<long>(w.nChannels));
      break;
    }
    case RHeaderInfFormat::HIF_FLAC:
      // The FLAC pattern has two placeholders, and the 0 only fills the third argument.
      line += format(tr("%d Hz, %d Kanäle").c_str(), hi.Flac.samlingRate, hi.Flac.channels, 0);
      break;
    case RHeaderInfFormat::HIF_MPEG:
      line += format(tr("%d kBit, %d Hz, %d Kanäle").c_str(), hi.Mpeg.bitrate, hi.Mpeg.samplingrate,
                     hi.Mpeg.channels) +
              " " + hi.Mpeg.channelmode;
      if (hi.isVBR) line += " [VBR]";
      break;
    case RHeaderInfFormat::HIF_UNKNOWN:
      break;
  }
  return line;
}

std::string tagzeile(const std::string& path, const std::string& vorspann) {
  TFileTags tags;
  tags.loadfromfile(path, false);
  // A tag that cannot be read puts its error text in place of the start.
  std::string line = tags.fehler().empty() ? vorspann : tags.fehler().back().text;
  line += tags.wert(RTagFeld::titel);
  const std::string artist = tags.wert(RTagFeld::interpret);
  const std::string album = tags.wert(RTagFeld::album);
  if (!artist.empty()) line += " - " + artist;
  if (!album.empty()) line += " - " + album;
  // Rating and group come only from the extended tag, and only when they are set.
  if (tags.present(RTagArt::erweitert)) {
    const RAdvancedTags& a = tags.advanced().supportedtags();
    if (a.v_rating > 0) line += " - " + tr("Wertung:") + " " + std::to_string(a.v_rating);
    if (!a.v_groups.empty()) line += " - " + tr("Gruppe:") + " " + a.v_groups;
  }
  return line;
}

std::string kurzpfad(const std::string& path,
                     const std::function<bool(const std::string&)>& passt) {
  // `passt` decides whether a text fits. Each round drops the first character, as a whole UTF-8
  // sequence, and trim removes the blank put in its place. Example: "/music/a.mp3" tries
  // "..music/a.mp3", then "..usic/a.mp3". If nothing fits, the result is ".." alone.
  if (passt(path)) return path;
  std::string rest = path;
  while (!rest.empty()) {
    rest.replace(0, zeichenlaenge(rest), " ");
    rest = trim(rest);
    if (passt(".." + rest)) break;
  }
  return ".." + rest;
}

std::string ersatzname(const std::string& ziel, const std::string& quelle) {
  // Extensions are compared in upper case. "song.MP3" against a source "x.mp3" keeps the target
  // name, while "song.mp3" against "x.flac" gives "song.flac" in the target's folder.
  const std::string a = uppercasede(trim(extensionof(ziel)));
  const std::string b = uppercasede(trim(extensionof(quelle)));
  if (a == b) return ziel;
  return ziel.substr(0, ziel.size() - extensionof(ziel).size()) + extensionof(quelle);
}

void ersetze(const std::string& ziel, const std::string& quelle, RErsetzen art, bool unicode) {
  // A source that is the target under another path (a link made since the search) would be
  // deleted with the target before it could be copied: the only copy would be gone.
  if (gleichedatei(ziel, quelle)) {
    messages().warning(
        formattext(tr("%s ist dieselbe Datei wie %s, es wird nichts ersetzt!"), {quelle, ziel}));
    return;
  }
  const std::string name = ersatzname(ziel, quelle);
  if (name != ziel)
    messages().information(
        tr("Die Dateien haben verschiedene Dateitypen, da die Zieldatei die alte "
           "Dateierweiterung behält wird sie hier im Menü nach Abschluss der Funktion nicht mehr "
           "angezeigt!"));
  // The copy is complete beside the target before it takes the target's place, so a failed
  // copy leaves the target as it was. Another file of the new name is never replaced.
  auto kopiere = [&]() -> bool {
    // With an unchanged name the copy goes onto the target itself. A new name must be free, and
    // EEXIST gives the warning its reason when it is taken.
    const bool frei = name == ziel || !fileexists(name);
    if (!frei) errno = EEXIST;
    if (!frei || !dateikopieren(quelle, name, false)) {
      messages().warning(tr("Datei konnte nicht kopiert werden!") + errortext(errno));
      return false;
    }
    // The old target is removed only after the copy under the new name succeeded.
    if (name != ziel) warnedelete(ziel);
    return true;
  };
  // The result holds exactly the tags of the file they come from; a tag that could not be read
  // is left as it is.
  TFileTags tags;
  auto lade = [&](const std::string& datei) {
    tags.loadfromfile(datei, true);
    for (const auto& fehler : tags.fehler()) messages().warning(fehler.text);
  };
  auto speichere = [&](const std::string& datei) {
    tags.savetofile(datei, tagregel::wiegelesen, unicode);
    // One warning is given for each save error.
    for (std::size_t k = 0; k < tags.fehler().size(); ++k)
      messages().warning(tr("Fehler beim Speichern des Tag"));
  };
  // dateiundtag copies the source as it is. dateiohnetag reads the target's tags before the copy
  // and writes them into the result. nurtag writes the source's tags into the target without
  // copying any file.
  switch (art) {
    case RErsetzen::dateiundtag:
      kopiere();
      break;
    case RErsetzen::dateiohnetag:
      lade(ziel);
      if (kopiere()) speichere(name);
      break;
    case RErsetzen::nurtag:
      lade(quelle);
      speichere(ziel);
      break;
  }
}

RDateiZustand TAuswertenAktionen::zustand(std::int32_t row) const {
  const std::string path = zeilenpfad(row);
  // An empty path (a row out of range) and a missing file both count as missing. A size that
  // differs makes the file count as changed.
  if (path.empty() || !fileexists(path)) return RDateiZustand::fehlt;
  const std::int64_t size = dateigroesse(path);
  return passendegroesse(path, size, ar_doppelt().getcellRaw(doppelt::groesse, row))
             ? RDateiZustand::vorhanden
             : RDateiZustand::veraendert;
}

bool TAuswertenAktionen::passendegroesse(const std::string& path, std::int64_t size,
                                         std::string_view stored) const {
  // The searches that read no sizes leave the column blank: then only the existence counts.
  const auto recorded = parseint64(trim(stored));
  // Example: the search recorded "1000". After a tag save by the program, geaendert stored 1200,
  // so a file now of 1200 bytes still counts as present.
  if (!recorded || *recorded == size) return true;
  const auto own = eigene_.find(path);
  return own != eigene_.end() && own->second == size;
}

bool TAuswertenAktionen::pruefe(std::int32_t row) const {
  const RDateiZustand state = zustand(row);
  warnezustand(state, zeilenpfad(row));
  return state == RDateiZustand::vorhanden;
}

void TAuswertenAktionen::geaendert(const std::string& path) {
  // Records the size after the program's own change to a file, which passendegroesse then accepts
  // in place of the size from the search.
  eigene_[path] = dateigroesse(path);
}

bool TAuswertenAktionen::loesche(std::int32_t row, iDateioperationen& ops, bool papierkorb) const {
  // Nothing is deleted unless the row's file is present with a matching size. Failures are
  // reported here, and the return tells the caller.
  if (!pruefe(row)) return false;
  const std::string path = zeilenpfad(row);
  std::string fehler;
  if (ops.loeschen(path, papierkorb, fehler)) return true;
  messages().warning(formattext(tr("Fehler beim Löschen der Datei %s"), {path}) + std::string(CR) +
                     fehler);
  return false;
}

std::vector<std::int32_t> TAuswertenAktionen::andere(std::int32_t row) const {
  std::vector<std::int32_t> rows;
  const std::string kept = zeilenpfad(row);
  if (kept.empty()) return rows;
  // seen starts with the kept path. This skips the kept row and any row whose path is already
  // listed. Only existing files that are not the kept file under another path are returned.
  std::vector<std::string> seen{kept};
  for (const std::int32_t other : gruppenzeilen(zeilengruppe(row))) {
    const std::string path = zeilenpfad(other);
    if (std::find(seen.begin(), seen.end(), path) != seen.end()) continue;
    seen.push_back(path);
    if (fileexists(path) && !gleichedatei(kept, path)) rows.push_back(other);
  }
  return rows;
}

void TAuswertenAktionen::behalte(std::int32_t row, const std::vector<std::int32_t>& andere,
                                 iDateioperationen& ops, bool papierkorb) const {
  // Without the kept file every copy would go.
  if (!pruefe(row)) return;
  const std::string kept = zeilenpfad(row);
  // The list is checked again here, even when it came from andere. Rows that are the kept file are
  // skipped with a warning, and the rest go through loesche with its own checks.
  for (const std::int32_t other : andere) {
    const std::string path = zeilenpfad(other);
    if (path == kept || gleichedatei(kept, path)) {
      messages().warning(formattext(
          tr("%s ist dieselbe Datei wie die behaltene und wird nicht gelöscht!"), {path}));
      continue;
    }
    loesche(other, ops, papierkorb);
  }
}

bool TAuswertenAktionen::verschiebe(std::int32_t row, const std::string& ziel, bool ersetzen,
                                    iDateioperationen& ops, bool papierkorb) const {
  if (!pruefe(row)) return false;
  std::string fehler;
  const std::string path = zeilenpfad(row);
  // The file in the way goes first, so the move itself never replaces anything and both steps
  // are on record.
  if (ersetzen && etwasda(ziel) && !gleichedatei(path, ziel) &&
      !ops.loeschen(ziel, papierkorb, fehler)) {
    messages().warning(formattext(tr("Fehler beim Löschen der Datei %s"), {ziel}) +
                       std::string(CR) + fehler);
    return false;
  }
  // When the target is the source under another path, nothing is deleted and the move is tried
  // directly.
  if (ops.verschieben(path, ziel, fehler)) return true;
  messages().warning(tr("Datei konnte nicht verschoben werden!") + fehler);
  return false;
}

}  // namespace kb
