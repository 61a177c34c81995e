#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "processing/operations.h"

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

// The log writer: kind 0 a file line, 1 a comment ("# " + text), 2 a blank line; appends.
void autowahllog(int kind, const std::string& text);
// Lines of the log that are neither blank nor comments (0 when it cannot be read).
std::int64_t logzeilen();

// The automatic selection over the duplicate list loaded by `ladeprozess` (resultfile.h): the log
// with header, one block per group with files to remove and the footer, written at once at the end.
// Only files that are still there with the size the result recorded take part, and a file is never
// listed against itself under another name. False when it did not run to its end (the old log could
// not be deleted or the new one not written, or the user aborted: then the log holds what was
// decided, without footer).
bool autoauswahl(const RAutowahlVerzeichnisse& verzeichnisse, std::int32_t maxtrnr);

// The marker after the file lines of a group, followed by the kept file's path. It is part of the
// log's format and is written untranslated: the log is read back by whichever front end, in
// whichever language, carries it out. The reader also takes the marker as the current
// translation renders it (logs written before it was fixed).
inline constexpr std::string_view behaltenmarke = "Behaltene Datei: ";

// The groups of a selection log: the file lines before each kept-file marker, with that kept
// file; lines after the last marker have no kept file. Raises ETextFileError for a file that is
// not a text file of this program (no byte-order mark, also an empty file).
struct RLoggruppe {
  std::vector<std::string> dateien;
  std::string behalten;
  bool mitbehalten = false;
};
std::vector<RLoggruppe> leselog(const std::string& file);

// What carrying out the log reports: `hinweis` the course of the run, `erledigt` the path of a
// file deleted or moved, `nichterledigt` a line that was skipped or failed, with the reason.
// Returning false stops after that line.
enum class RLogmeldung { hinweis, erledigt, nichterledigt };
using PcbLogzeile = std::function<bool(RLogmeldung art, const std::string& zeile)>;

// What a run came to. A refused run touched nothing. Lines not carried out (and, after a stop,
// the lines not reached) stay in the log; the log is deleted only after a complete run.
struct RLogergebnis {
  std::string verweigert;  // not empty: why nothing was done
  bool abgebrochen = false;
  std::int64_t erledigt = 0;
  std::int64_t nichterledigt = 0;
  bool vollstaendig() const { return verweigert.empty() && !abgebrochen && nichterledigt == 0; }
};

// Why the saved result cannot vouch for more than equal sizes (grouped by size only, or of
// unknown origin); empty when it can. Carrying out its log then needs the user's extra word.
std::string groessenrisiko();

// Deletes (or moves into `ziel`, with the folders of the files below it when `mitverzeichnissen`)
// the files listed in the log, through `ops` (the real disk with the journal of the run, so the
// run can be taken back); `papierkorb` deletes into the desktop trash instead of for good.
// Refused as a whole when the log cannot be read, the saved result is missing or unreadable, the
// result vouches for sizes only and `groessebestaetigt` is not set, or the target folder cannot
// be created. Each line is carried out only when it names a member of the saved result's group of
// the kept file of its block: an absolute path, not the kept file and not the same file under
// another name, a file of the size the result recorded, and for a copy search by content the same
// content as the kept file; the kept file must still be there with its recorded size. Any other
// line is reported and stays in the log.
// The name of such a run in the journal (the command line's name of it).
inline constexpr const char* auswahllogfunktion = "apply-log";
RLogergebnis logloeschen(iDateioperationen& ops, bool papierkorb, const PcbLogzeile& melde,
                         bool groessebestaetigt = false);
RLogergebnis logverschieben(iDateioperationen& ops, const std::string& ziel, bool mitverzeichnissen,
                            const PcbLogzeile& melde, bool groessebestaetigt = false);

// Archives the process file and the log into "Backup" with the time appended
// ("yyyy-mm-dd_hh-nn-ss"); warns for a file that cannot be moved.
void auswertungabschliessen();

}  // namespace kb
