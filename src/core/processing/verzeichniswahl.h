#pragma once

#include <string>
#include <string_view>
#include <vector>

// The file selection of step 2: folders (with or without subfolders), hand-picked and dropped
// files and the repeat of the previous run's selection fill the file list `ar_Dateien`; the
// selection itself is kept in the program-wide folder selections.
namespace kb::verzeichniswahl {

inline constexpr std::string_view manuellemarke = "[manuelle Dateiauswahl]";

// The remembered start folders of the folder chooser and of the file picker.
std::string& letzterordner();
std::string& letzterdateiordner();

// True for a folder where deleting empty folders is switched off: a drive root, "/", the home.
bool issystemroot(std::string_view ordner);

// The form in which two spellings of one folder compare equal: no trailing delimiter, no doubled
// delimiters, no "." steps ("/a/", "/a" and "/a/./" are one folder).
std::string ordnernormal(std::string_view ordner);

// Scans the folder and appends its files to `ar_Dateien`; a file that is already listed under any
// path (same device and inode) is not listed again. False when the folder was added before, or
// while a scan runs.
bool verzeichnishinzufuegen(const std::string& ordner, bool unterverz, bool leereverzentfernen,
                            bool alledateitypen);
// Appends hand-picked files of one folder and records the marker.
void dateienhinzufuegen(const std::string& ordner, const std::vector<std::string>& namen);
// A dropped path: a file not yet listed, or a folder (read as the page's subfolder choice says).
// Ignored while a scan runs.
void dropitem(const std::string& pfad, bool unterverz);
void dropdone();
// Reads the folders of the previous run's selection again. False when there is none.
bool zusammenstellungladen();
// Forgets the chooser's folder, the file list and the current selection.
void VerzeichniswahlZuruecksetzen();
// "Weiter": asks when nothing is selected; records the selection as the last one. False: stay.
bool weiter();

// "=> 12 Datei(n)" or "=> keine Dateien gewählt".
std::string anzahltext();
// The selection as the list shows it: without the "!" of folders read with subfolders.
std::vector<std::string> auswahlanzeige();

}  // namespace kb::verzeichniswahl
