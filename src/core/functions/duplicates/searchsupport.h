#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "processing/executer.h"

// What every duplicate search shares: the start checks and reset, the rows left out, the failure
// note of a worker, recording a pair of file-list rows, and the duplicate list saved as the
// process file of the data folder. The phase runner puts them in order.
namespace kb {

// What the front end does around a run.
struct RSuchHooks {
  std::function<void()> functionstarted;
  std::function<void()> functionended;
  // After the last phase: `finished` false after an abort.
  std::function<void(bool finished)> ende;
};

// The process file of the data folder and the selection log, deleted before a search.
std::string dpworkfile();
std::string dpautowahlfile();
// Deletes both (and the origin record); shows the warning and returns false when one cannot be
// deleted.
bool deleteprocessfiles();
// The end of every duplicate search: removes the spare row and saves the duplicate list, with the
// record of its origin beside it.
void savedoppelt();
// False when the last savedoppelt could not write the list (a full disk): the search then has no
// result, which the CLI reports as a failure.
bool doppeltgespeichert();

// Which search, in which mode, produced the saved result: how far its groups can be trusted when
// files are deleted. Only the copy search by content vouches for identical bytes; the size mode
// vouches for nothing but the size.
enum class RErgebnisart {
  unbekannt,  // no record belongs to the process file (made elsewhere or replaced since)
  groesse,    // copy search, equal size only
  inhalt,     // copy search, the whole content compared
  ohnetags,   // copy search, the content without the tags compared
  aehnlich,   // search by similar file information
  sonstige,   // another search that stated nothing
};
// A search states its kind once its mode is fixed; `beginsearch` resets it to `sonstige`, and
// saving the result uses it up.
void merkeergebnisart(RErgebnisart art);
// The record kept beside the process file (a small text file, so that the process file's own
// format stays as it was). It names the search and mode and holds the size and CRC-32 of the
// process file it was written for: a record that does not belong to the present process file
// (left behind, or the process file replaced) counts as `unbekannt`.
std::string dpherkunftfile();
RErgebnisart ergebnisart();

// The file list holds at least one path; otherwise the user is told and the result is false.
bool filelistready();
// The start shared by the searches: a file list with at least one path, the question (when
// `fragen`), `functionstarted` and the memory release. False when the search is not to start.
bool beginsearch(const RSuchHooks& hooks, bool fragen);
// After `beginsearch`: the process files deleted, the browser position reset, the duplicate list
// emptied. False (after the warning) when a process file could not be deleted.
bool resetresult();

// False for a path that the result file cannot hold as it is: its table format turns "¡", line
// feeds and carriage returns into spaces, and the stored path would then name another file.
bool tabellentauglich(std::string_view pfad);
// The rows of the file list that the search leaves out for that reason, found by `beginsearch`;
// the end of the search names each of them in the status log (before the frame closes: a log
// keeps it open and the CLI prints it).
bool ausgelassen(std::int32_t row);
void ausgelassenemelden();

// True once the user aborted (a long computation inside one item stops early).
bool stoprequested();
// A worker's failure for the message routine (file text, message).
void notiere(Rthreadrundata& data, bool& dosynexec, const std::string& datei,
             const std::string& meldung);
// Records rows a and b of the file list as duplicates, with their detail texts. Two paths of
// the same file are no pair, nor is a path the result file cannot hold.
void addfilepair(std::int32_t a, std::int32_t b, std::string_view detail1 = {},
                 std::string_view detail2 = {});

}  // namespace kb
