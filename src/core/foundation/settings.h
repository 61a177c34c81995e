#pragma once

#include <cstdint>
#include <string>

#include "foundation/inifile.h"

// The program-wide settings: read once at start from the settings file of the data folder and
// written back once when the main window closes.
namespace kb {

struct RSettings {
  // KONFIG
  std::int64_t instdatum = 0;
  std::string progvers;
  std::string userid;
  std::int64_t ucount = 0;
  bool debugstart = false;
  bool dpiscaling = true;
  bool barrierefrei = false;
  bool unicodetagserzeugen = true;
  // The evaluation deletes into the desktop trash instead of for good.
  bool papierkorb = false;
  std::string replacefilechar = " ";                            // one character (UTF-8)
  std::string feedbackadresse = "feedback@kestrelbox.example";  // recipient of feedback mails
  // MANUELLEAUSWAHL
  std::int64_t dpabfragepos = 1;
  // DECODER
  bool extdecoderverwenden = false;
  bool extdecoderpipemodus = false;
  std::string extdecodercmd;
  std::string extdecoderpipeoutparam;
  std::string extdecodertempdir;
  // ENCODER
  std::string extencodercmd;
  std::string extencoderparamfrei;
  std::string extencoderparamin;
  std::string extencoderparamoffset;
  std::string extencoderauswahloffset;
  std::string extencoderparamsamplingrate;
  std::string extencoderauswahlsamplingrate;
  std::string extencoderparamchannels;
  std::string extencoderauswahlchannels;
  std::string extencoderparambitrate;
  std::string extencoderauswahlbitrate;
  std::string extencoderparamout;
  std::string extencoderformats;
};

RSettings& settings();

// Settings file of the data folder: product name + ".ini".
std::string settingsfilename(const std::string& datafolder);
std::string settingsfilename();

// Whole days since 30 Dec 1899 (the platform's date numbering), local time.
std::int64_t heutetagnummer();

// Reads the settings file (created empty when missing), records version, start count and user
// identifier, and fills the settings and the last folder selection.
void loadsettings(RSettings& settings, const std::string& inifile, const std::string& versiontext,
                  std::int64_t heute);
void loadsettings();
// Writes the settings and the current folder selection back. False when the file can't be written.
bool savesettings(const RSettings& settings, const std::string& inifile);
bool savesettings();

bool readeulaok(const std::string& inifile);
void writeeulaok(const std::string& inifile);

// The menu's reset of the configuration. Asks first; after `erledigt` the program must end at
// once without saving its settings again.
enum class RResetErgebnis { abgebrochen, fehler, erledigt };
RResetErgebnis resetkonfiguration(const std::string& datafolder);

// The warning for screens below 800 x 600 (shown when narrower than 790 or lower than 590).
void checkscreensize(int breite, int hoehe);

}  // namespace kb
