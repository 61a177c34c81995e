#pragma once

#include <string>

// Program folder and data folder: where the program runs from and where it keeps its own files.
namespace kb {

// The folder of the running program file (/proc/self/exe), without trailing separator.
std::string getprogramfolder();
// True when the program folder marks a store package ("WindowsApps", any letter case).
bool isstorepackage(const std::string& programfolder);

// The base folders of the data folder search. A: $APPDATA when set, else $XDG_DATA_HOME or
// ~/.local/share. P: $ALLUSERSPROFILE + "/Anwendungsdaten", only when that variable is set.
// Each is empty when it names no folder.
std::string appdatabase(bool anlegen);
std::string allusersbase();

// Searches and, with `anlegen`, creates the data folder `name`; empty when none is usable.
std::string finddatafolder(const std::string& name, bool anlegen);
// Write test: creates, fills and deletes "schreibtest.debug" in the folder.
bool iswritable(const std::string& ordner);

// Where installed programs live, for the presets of the external programs: "/usr/bin", replaced
// by the folder of $PROGRAMFILES and then of $PROGRAMFILES(X86) when they name folders (the 64-bit
// form takes $PROGRAMW6432 instead). Without trailing separator.
std::string programfilesfolder();
std::string programfiles64folder();

// The modification date of the running program file as "dd.mm.yyyy"; empty when unknown.
std::string programbuilddate();

// Fills program folder, store-package flag, build date and data folder of the program values.
void initprogramfolders();
// The checks of the program start: both folders known, "Konfigs" and "Backup" present. Shows the
// fatal error and returns false when the program must end.
bool startupfolderchecks();

}  // namespace kb
