#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "functions/duplicates/resultfile.h"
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

// The selection log, deleted with the process file before a search.
std::string dpautowahlfile();
// Deletes both (and the origin record); shows the warning and returns false when one cannot be
// deleted.
bool deleteprocessfiles();
// The end of every duplicate search: removes the spare row and saves the duplicate list as the
// result file.
void savedoppelt();
// False when the last savedoppelt could not write the list (a full disk): the search then has no
// result, which the CLI reports as a failure.
bool doppeltgespeichert();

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
