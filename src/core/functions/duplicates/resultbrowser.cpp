#include "functions/duplicates/resultbrowser.h"

#include <unistd.h>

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
#include "tags/advancedtag.h"
#include "tags/simpletag.h"

namespace kb {

namespace {

std::string extensionof(const std::string& path) {
  const std::string name = dateinamevon(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string format(const char* pattern, long a, long b, long c) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

void warnedelete(const std::string& path) {
  if (fileexists(path) && ::unlink(path.c_str()) != 0)
    messages().warning(formattext(tr("Fehler beim Löschen der Datei %s"), {path}) +
                       errortext(errno));
}

}  // namespace

std::int32_t hoechstegruppe() {
  const TdynGrid& list = ar_doppelt();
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
  if (dateien <= 9999) return tr("Doppelte Dateien gefunden");
  return std::string();
}

std::string infozeile(std::int32_t row) {
  const TdynGrid& list = ar_doppelt();
  const std::string path(list.getcellRaw(doppelt::pfad, row));
  std::string line = trim(list.getcellRaw(doppelt::detail, row));
  if (!line.empty()) line += " - ";
  char size[64];
  std::snprintf(size, sizeof size, "%1.2f MB", static_cast<double>(dateigroesse(path)) / 1048576.0);
  std::string sizetext(size);
  for (char& c : sizetext)
    if (c == '.') c = decimalseparator();
  line += sizetext;
  RHeaderinf hi;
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
  std::string line = vorspann;
  TSimpleTag simple;
  TAdvancedTag advanced;
  if (!simple.loadfromfile(path)) line = simple.error();
  if (!advanced.loadfromfile(path, false)) line = advanced.Error();
  const bool present = advanced.TagPresent();
  const auto& a = advanced.supportedtags();
  const auto& s = simple.supportedtags();
  auto pick = [present](const std::string& adv, const std::string& simplevalue) {
    return present && !trim(adv).empty() ? adv : simplevalue;
  };
  line += pick(a.Title, s.Title);
  const std::string artist = pick(a.Artist, s.Artist);
  const std::string album = pick(a.Album, s.Album);
  if (!artist.empty()) line += " - " + artist;
  if (!album.empty()) line += " - " + album;
  if (present) {
    if (a.v_rating > 0) line += " - " + tr("Wertung:") + " " + std::to_string(a.v_rating);
    if (!a.v_groups.empty()) line += " - " + tr("Gruppe:") + " " + a.v_groups;
  }
  return line;
}

std::string kurzpfad(const std::string& path,
                     const std::function<bool(const std::string&)>& passt) {
  if (passt(path)) return path;
  std::string rest = path;
  while (!rest.empty()) {
    rest[0] = ' ';
    rest = trim(rest);
    if (passt(".." + rest)) break;
  }
  return ".." + rest;
}

std::string ersatzname(const std::string& ziel, const std::string& quelle) {
  const std::string a = uppercasede(trim(extensionof(ziel)));
  const std::string b = uppercasede(trim(extensionof(quelle)));
  if (a == b) return ziel;
  return ziel.substr(0, ziel.size() - extensionof(ziel).size()) + extensionof(quelle);
}

void ersetze(const std::string& ziel, const std::string& quelle, RErsetzen art, bool unicode) {
  const std::string name = ersatzname(ziel, quelle);
  if (name != ziel)
    messages().information(
        tr("Die Dateien haben verschiedene Dateitypen, da die Zieldatei die alte "
           "Dateierweiterung behält wird sie hier im Menü nach Abschluss der Funktion nicht mehr "
           "angezeigt!"));
  auto kopiere = [&] {
    warnedelete(ziel);
    if (!dateikopieren(quelle, name, true))
      messages().warning(tr("Datei konnte nicht kopiert werden!") + errortext(errno));
  };
  // Only a tag that was read and is there is written: writing an unread or absent (empty) tag
  // would wipe the copy's own tag or add an empty one.
  bool simplegelesen = false;
  bool advancedgelesen = false;
  auto speichere = [&](TSimpleTag& simple, TAdvancedTag& advanced, const std::string& datei) {
    if (simplegelesen && !simple.savetofile(datei))
      messages().warning(tr("Fehler beim Speichern des Tag"));
    if (advancedgelesen && !advanced.savetofile(datei, nullptr, unicode))
      messages().warning(tr("Fehler beim Speichern des Tag"));
  };
  auto lade = [&](TSimpleTag& simple, TAdvancedTag& advanced, const std::string& datei) {
    simplegelesen = simple.loadfromfile(datei);
    if (!simplegelesen) messages().warning(simple.error());
    simplegelesen = simplegelesen && simple.tagPresent();
    advancedgelesen = advanced.loadfromfile(datei, true);
    if (!advancedgelesen) messages().warning(advanced.Error());
    advancedgelesen = advancedgelesen && advanced.TagPresent();
  };
  TSimpleTag simple;
  TAdvancedTag advanced;
  switch (art) {
    case RErsetzen::dateiundtag:
      kopiere();
      break;
    case RErsetzen::dateiohnetag:
      lade(simple, advanced, ziel);
      kopiere();
      speichere(simple, advanced, name);
      break;
    case RErsetzen::nurtag:
      lade(simple, advanced, quelle);
      speichere(simple, advanced, ziel);
      break;
  }
}

}  // namespace kb
