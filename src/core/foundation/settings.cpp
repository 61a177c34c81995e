/*
 * Loads the program's settings from the INI file in the data folder into the process-wide
 * RSettings, writes them back, and resets the configuration by moving the file aside. Keys are
 * described by two tables of pointers to members, so loading and saving walk the same sections and
 * keys. loadsettings also updates bookkeeping values (version, install day, start count, user id)
 * and writes the file at once; savesettings writes only switches, the replacement character,
 * dialog position, folder selection and external-program strings.
 */
#include "foundation/settings.h"

#include <array>
#include <chrono>
#include <ctime>
#include <random>

#include "foundation/constants.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"

namespace kb {

namespace {

constexpr std::string_view konfig = "KONFIG";
constexpr std::string_view manuelleauswahl = "MANUELLEAUSWAHL";
constexpr std::string_view verzeichnisautomatik = "VERZEICHNISAUTOMATIK";
constexpr std::string_view decoder = "DECODER";
constexpr std::string_view encoder = "ENCODER";
// Upper bound for the verz1 to verz25 entries, both when reading and when writing.
constexpr int maxverzeichnisse = 25;

// One string setting: its section, key and the RSettings member it fills; these values are stored
// with quotes turned into "#" through quotestohash and hashtoquotes.
struct RStringKey {
  std::string_view section;
  std::string_view key;
  std::string RSettings::*member;
};

// The quote-encoded strings of the external programs.
constexpr std::array<RStringKey, 16> programmstrings{{
    {decoder, "ExtDecoderCMD", &RSettings::extdecodercmd},
    {decoder, "ExtDecoderPipeoutParam", &RSettings::extdecoderpipeoutparam},
    {decoder, "ExtDecoderTempDir", &RSettings::extdecodertempdir},
    {encoder, "ExtEncoderCMD", &RSettings::extencodercmd},
    {encoder, "ExtEncoderParamFrei", &RSettings::extencoderparamfrei},
    {encoder, "ExtEncoderParamIn", &RSettings::extencoderparamin},
    {encoder, "ExtEncoderParamOffset", &RSettings::extencoderparamoffset},
    {encoder, "ExtEncoderAuswahlOffset", &RSettings::extencoderauswahloffset},
    {encoder, "ExtEncoderParamSamplingrate", &RSettings::extencoderparamsamplingrate},
    {encoder, "ExtEncoderAuswahlSamplingrate", &RSettings::extencoderauswahlsamplingrate},
    {encoder, "ExtEncoderParamChannels", &RSettings::extencoderparamchannels},
    {encoder, "ExtEncoderAuswahlChannels", &RSettings::extencoderauswahlchannels},
    {encoder, "ExtEncoderParamBitrate", &RSettings::extencoderparambitrate},
    {encoder, "ExtEncoderAuswahlBitrate", &RSettings::extencoderauswahlbitrate},
    {encoder, "ExtEncoderParamOut", &RSettings::extencoderparamout},
    {encoder, "ExtEncoderFormats", &RSettings::extencoderformats},
}};

// One switch with the value used when its key is missing.
struct RBoolKey {
  std::string_view section;
  std::string_view key;
  bool RSettings::*member;
  bool fallback;
};

// DPIscaling and UnicodeTagsErzeugen default to true, the other five to false.
constexpr std::array<RBoolKey, 7> schalter{{
    {konfig, "DebugStart", &RSettings::debugstart, false},
    {konfig, "DPIscaling", &RSettings::dpiscaling, true},
    {konfig, "Barrierefrei", &RSettings::barrierefrei, false},
    {konfig, "UnicodeTagsErzeugen", &RSettings::unicodetagserzeugen, true},
    {konfig, "Papierkorb", &RSettings::papierkorb, false},
    {decoder, "ExtDecoderVerwenden", &RSettings::extdecoderverwenden, false},
    {decoder, "ExtDecoderPipeModus", &RSettings::extdecoderpipemodus, false},
}};

// Draws 25 upper-case letters from a clock-seeded generator; used only when the file holds no id
// yet.
std::string neueuserid() {
  std::mt19937 generator(static_cast<std::uint32_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> letter(0, 24);
  std::string id;
  for (int i = 0; i < 25; ++i) id += static_cast<char>('A' + letter(generator));
  return id;
}

// First character of a UTF-8 text.
std::string erstesszeichen(std::string_view text) {
  // Takes the byte count from the lead byte: 0xC3 gives 2, 0xE2 gives 3; an input cut short is
  // clipped by min, and an empty text gives a single blank.
  if (text.empty()) return " ";
  std::size_t length = 1;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead >= 0xF0)
    length = 4;
  else if (lead >= 0xE0)
    length = 3;
  else if (lead >= 0xC0)
    length = 2;
  return std::string(text.substr(0, std::min(length, text.size())));
}

std::string zeitstempel() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  // Year, month and day joined by hyphens, then hours, minutes and seconds joined by underscores,
  // usable as a file-name suffix.
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d_%H_%M_%S", &local);
  return buffer;
}

}  // namespace

RSettings& settings() {
  static RSettings values;
  return values;
}

std::string settingsfilename(const std::string& datafolder) {
  return pfadplus(datafolder, std::string(konst::produktname) + std::string(konst::settingsext));
}

std::string settingsfilename() {
  return settingsfilename(programvalues().datafolder);
}

// Adds tm_gmtoff so the day changes at local midnight rather than UTC; for example 90000 local
// seconds give 1 + 25569 = 25570.
std::int64_t heutetagnummer() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::int64_t seconds = static_cast<std::int64_t>(now) + local.tm_gmtoff;
  constexpr std::int64_t tag1970 = 25569;  // 1 Jan 1970 in the platform's day numbering
  return seconds / 86400 + tag1970;
}

void loadsettings(RSettings& s, const std::string& inifile, const std::string& versiontext,
                  std::int64_t heute) {
  TIniFile ini(inifile);

  s.instdatum = ini.readinteger(konfig, "INSTDATUM", 0);
  s.progvers = trim(ini.readstring(konfig, "PROGVERS", ""));
  // A zero install day or a version other than the stored one (both trimmed) stores today's day
  // and the running version and removes the saved main window section.
  if (s.instdatum == 0 || s.progvers != trim(versiontext)) {
    // A new version starts with the default window placement.
    s.progvers = trim(versiontext);
    s.instdatum = heute;
    ini.writestring(konfig, "PROGVERS", s.progvers);
    ini.writeinteger(konfig, "INSTDATUM", s.instdatum);
    ini.erasesection("FORM_Mainform");
  }

  s.userid = ini.readstring(konfig, "userid", "");
  if (s.userid.empty()) {
    s.userid = neueuserid();
    ini.writestring(konfig, "userid", s.userid);
  }

  // Counts starts: a missing key reads 0, so the first start stores 1.
  s.ucount = ini.readinteger(konfig, "UCOUNT", 0) + 1;
  ini.writeinteger(konfig, "UCOUNT", s.ucount);

  // All seven switches are read here, from both sections.
  for (const auto& key : schalter) s.*key.member = ini.readbool(key.section, key.key, key.fallback);
  s.replacefilechar = erstesszeichen(ini.readstring(konfig, "ReplaceFileChar", " "));
  // A default-constructed RSettings supplies the fallback, so the default address lives in one
  // place.
  s.feedbackadresse = trim(ini.readstring(konfig, "FeedbackAdresse", RSettings{}.feedbackadresse));
  s.dpabfragepos = ini.readinteger(manuelleauswahl, "dpabfragepos", 1);

  // This run's selection starts empty; the stored list becomes the previous run's selection.
  verzeichnisauswahl().clear();
  std::vector<std::string> letzte;
  for (int i = 1; i <= maxverzeichnisse; ++i) {
    std::string entry = ini.readstring(verzeichnisautomatik, "verz" + std::to_string(i), "");
    // The list ends at the first missing or empty entry, so a gap hides every later one.
    if (entry.empty()) break;
    letzte.push_back(std::move(entry));
  }
  letzteverzeichnisauswahl().assign(std::move(letzte));

  for (const auto& key : programmstrings)
    s.*key.member = hashtoquotes(ini.readstring(key.section, key.key, ""));

  // Creates the file when it was missing and records version, start count and user identifier.
  ini.updatefile();
}

void loadsettings() {
  loadsettings(settings(), settingsfilename(), programvalues().versiontext, heutetagnummer());
}

// Writes into the existing file, so keys not named here (version, start count, user id, eulaok)
// keep their values.
bool savesettings(const RSettings& s, const std::string& inifile) {
  TIniFile ini(inifile);
  for (const auto& key : schalter) {
    // The KONFIG switches are written here and the DECODER switches after the folder list, each
    // pass picking its section from the same table.
    if (key.section == konfig) ini.writebool(key.section, key.key, s.*key.member);
  }
  ini.writestring(konfig, "ReplaceFileChar", erstesszeichen(s.replacefilechar));
  ini.writeinteger(manuelleauswahl, "dpabfragepos", s.dpabfragepos);

  const auto auswahl = verzeichnisauswahl().entries();
  // An empty selection keeps the stored list; otherwise the old section is erased so no entry
  // beyond the new count survives, and at most 25 are written.
  if (!auswahl.empty()) {
    ini.erasesection(verzeichnisautomatik);
    for (std::size_t i = 0; i < auswahl.size() && i < maxverzeichnisse; ++i)
      ini.writestring(verzeichnisautomatik, "verz" + std::to_string(i + 1), auswahl[i]);
  }

  for (const auto& key : schalter) {
    if (key.section == decoder) ini.writebool(key.section, key.key, s.*key.member);
  }
  for (const auto& key : programmstrings)
    ini.writestring(key.section, key.key, quotestohash(s.*key.member));
  return ini.updatefile();
}

bool savesettings() {
  return savesettings(settings(), settingsfilename());
}

bool readeulaok(const std::string& inifile) {
  return TIniFile(inifile).readbool(konfig, "eulaok", false);
}

void writeeulaok(const std::string& inifile) {
  TIniFile ini(inifile);
  ini.writebool(konfig, "eulaok", true);
  ini.updatefile();
}

// Asks first and returns abgebrochen unless OK is chosen. The settings file is moved into the
// backup folder under a time-stamped name, a new file holding only the old user id takes its
// place, and the work and log files are renamed with the same stamp.
RResetErgebnis resetkonfiguration(const std::string& datafolder) {
  const std::string lfcr(LFCR);
  if (!messages().confirmation(
          tr("Achtung: Ihre aktuelle Konfiguration sowie gespeicherte Zustände werden gelöscht!") +
              lfcr +
              tr("Das Programm hat beim nächstn Start wieder seine urprüngliche "
                 "Programmkonfiguration.") +
              lfcr,
          RConfirmButtons::okabbrechen))
    return RResetErgebnis::abgebrochen;

  const std::string inifile = settingsfilename(datafolder);
  // Read before the file is moved, so the user id survives the reset.
  const std::string userid = TIniFile(inifile).readstring(konfig, "userid", "");
  const std::string stempel = zeitstempel();

  const std::string backup = pfadplus(
      pfadplus(datafolder, konst::backupordner),
      std::string(konst::produktname) + std::string(konst::settingsbackupext) + "_" + stempel);
  // If the move fails, nothing else is changed and the result is fehler.
  if (!renamenoreplace(inifile, backup)) {
    messages().error(tr("Fehler beim Löschen der Konfigurationsdatei. Bitte Anwendung schließen "
                        "und Datei manuell löschen") +
                     std::string(CR) + "startpfad_write: " + datafolder);
    return RResetErgebnis::fehler;
  }

  TIniFile fresh(inifile);
  fresh.writestring(konfig, "userid", userid);
  fresh.updatefile();

  for (const std::string_view name : {konst::dpworkdatei, konst::dpautowahllog}) {
    const std::string path = pfadplus(datafolder, name);
    // Missing files are skipped; a failed rename only warns and the reset goes on.
    if (!fileexists(path)) continue;
    if (!renamenoreplace(path, path + "_" + stempel))
      messages().warning(formattext(tr("Fehler beim Löschen von %s"), {name}));
  }

  messages().information(tr("Konfiguration wurde entfernt, Startkonfiguration wird "
                            "wiederhergestellt !") +
                         lfcr + lfcr + tr("Bitte Anwendung neu starten !"));
  return RResetErgebnis::erledigt;
}

void checkscreensize(int breite, int hoehe) {
  // Warns below 790 wide or 590 high: 800 by 600 passes, 780 by 600 warns.
  if (breite < 790 || hoehe < 590)
    messages().warning(
        tr("Die Bildschirmauflösung unterscheitet die Breite von 800 und/oder die Höhe von 600! "
           "In diesem Modus können nicht alle Formular richtig dargestellt werden!"));
}

}  // namespace kb
