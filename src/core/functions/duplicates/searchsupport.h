#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "functions/duplicates/resultfile.h"
#include "processing/executer.h"

// What every duplicate search shares: the start sequence, the worker's abort and pause duty, the
// message routine, recording a pair of file-list rows, and the end of the last phase that saves
// the duplicate list as the process file of the data folder.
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
// the end of the search names each of them in the status log.
bool ausgelassen(std::int32_t row);

// A worker's first duty: give up when the user aborted, wait while paused.
bool abortedorwait();
bool stoprequested();
// The message routine: the failure a worker noted (file text, message) and an action text.
bool meldungen(std::int32_t item, Rthreadrundata& data);
void notiere(Rthreadrundata& data, bool& dosynexec, const std::string& datei,
             const std::string& meldung);
// Records rows a and b of the file list as duplicates, with their detail texts. Two paths of
// the same file are no pair, nor is a path the result file cannot hold.
void addfilepair(std::int32_t a, std::int32_t b, std::string_view detail1 = {},
                 std::string_view detail2 = {});

// The status routine of a search's last phase: progress, and at the end "Abgeschlossen" or
// "Abgebrochen", the saved result, the memory release, `functionended` and `ende`.
void finishsearch(std::int32_t pos, std::int32_t max, bool finished, bool failed,
                  const RSuchHooks& hooks);

}  // namespace kb
