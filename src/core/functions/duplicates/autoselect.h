#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Evaluating a duplicate search without going through every group by hand: in each group one
// file is kept by fixed rules and the others are written to the selection log of the data
// folder, which the user may edit and then have carried out (files deleted or moved). Finishing
// archives the process file and the log in the data folder's "Backup" folder.
namespace kb {

// The folder lists of the selection settings (each entry ends with a path separator).
struct RAutowahlVerzeichnisse {
  std::vector<std::string> bevorzugt;        // delete here first; the first entry most
  std::vector<std::string> moeglichstnicht;  // avoid deleting here
  std::vector<std::string> nicht;            // never delete here
};

// The log writer: kind 0 a file line, 1 a comment ("# " + text), 2 a blank line.
void autowahllog(int kind, const std::string& text);
// Lines of the log that are neither blank nor comments (0 when it cannot be read).
std::int64_t logzeilen();

// Loads the process file into the duplicate list (dropping an empty last row); false when
// there is none or it cannot be read. The highest group number goes to `maxtrnr`.
bool ladeprozess(std::int32_t& maxtrnr);

// The automatic selection over the loaded duplicate list: the log with header, one block per
// group with files to remove and the footer. False when it did not run to its end (the old log
// could not be deleted, or the user aborted).
bool autoauswahl(const RAutowahlVerzeichnisse& verzeichnisse, std::int32_t maxtrnr);

// The groups of a selection log: the file lines before each "Behaltene Datei:" comment, with
// that kept file; lines after the last such comment have no kept file.
struct RLoggruppe {
  std::vector<std::string> dateien;
  std::string behalten;
  bool mitbehalten = false;
};
std::vector<RLoggruppe> leselog(const std::string& file);

// What carrying out the log reports, line by line; returning false stops after that line.
using PcbLogzeile = std::function<bool(const std::string& zeile)>;

// Deletes (or moves into `ziel`, with the folders of the files below it when `mitverzeichnissen`)
// the files listed in the log. The lines of a group are carried out only while the file kept
// for that group ("Behaltene Datei: ...") still exists; otherwise the group is skipped with a
// report line. The log is deleted afterwards; after an abort it stays and the result is false.
// A log that cannot be read (a text file without its byte-order mark) raises ETextFileError.
bool logloeschen(const PcbLogzeile& melde);
bool logverschieben(const std::string& ziel, bool mitverzeichnissen, const PcbLogzeile& melde);

// Archives the process file and the log into "Backup" with the time appended
// ("yyyy-mm-dd_hh-nn-ss"); warns for a file that cannot be moved.
void auswertungabschliessen();

}  // namespace kb
