#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "functions/duplicates/searchsupport.h"
#include "processing/executer.h"

// A duplicate search as a list of phases, run by one runner: the shared start (checks, question,
// reset), for each phase the step into it, its texts in the status frame and one executer run over
// the rows of the file list, the change to the next phase on the last status report, the abort,
// the hooks and at the end the saved result. A search describes its phases; the order of a run is
// the order of its list.
namespace kb {

// The work for one row of the file list, on a worker after its abort and pause duty; false aborts
// the run.
using PcbZeile = std::function<bool(std::int32_t row, Rthreadrundata& data, bool& dosynexec)>;

struct RPhase {
  std::string caption;
  std::string aktion;
  // The step into the phase, on the user-interface thread before its texts: false ends the run
  // without starting the phase.
  std::function<bool()> vorbereiten;
  PcbZeile zeile;
  // The frame of the previous phase ends visibly ("Abgeschlossen", closed) before the caption.
  bool abschliessen = false;
  // The frame is shown before `vorbereiten` (which reports into it) instead of with the caption.
  bool zeigenvorher = false;
  // The file text of the opening progress report, and whether that report handles messages.
  std::string posdatei;
  bool posmeldungen = true;
  // After the phase's executer run, finished or aborted, before the next step.
  std::function<void()> danach;
  // After an abort of a phase that is not the last: true goes on with the next phase anyway.
  std::function<bool()> nachabbruch;
  // The phase did not start after an earlier one (refused step, busy executer).
  std::function<void()> nichtgestartet;
};

// What a search adds to the shared start.
struct RLauf {
  RSuchHooks hooks;
  bool fragen = false;
  int threads = 0;  // 0: one per processor
  // After the shared checks, before the reset: the search takes its settings.
  std::function<void()> anfang;
  // The start failed after the shared checks, before `functionended`.
  std::function<void()> nichtgestartet;
  // An exception escaping the start also goes into the status log with the file text "-".
  bool ausnahmeprotokollieren = false;
};

// A phase opens with: the frame shown (`zeigenvorher`), `vorbereiten`, `functionstarted`,
// "Abgeschlossen" and the frame closed (`abschliessen`), the caption, the frame shown, the action,
// progress 0 of an unbounded count, the executer run. Its last status report: `functionended`,
// `danach`, after an abort "Abgebrochen" and `nachabbruch`, then the next phase. The last phase
// ends with `danach`, the rows left out in the log, "Abgeschlossen" (frame closed) or
// "Abgebrochen", the saved result, the memory release, `functionended` and `ende`.
class TPhasenlauf {
 public:
  // Checks, question (`fragen`), settings, reset and the first phase. False when the search did
  // not start; `functionended` has then run unless the checks refused before `functionstarted`.
  bool start(RLauf lauf, std::vector<RPhase> phasen);
  bool running() const { return running_; }

 private:
  enum class RStart { gestartet, abgelehnt, besetzt };
  using RPhasen = std::shared_ptr<const std::vector<RPhase>>;
  RStart startphase(const RPhasen& phasen, std::size_t index);
  void phasenende(const RPhasen& phasen, std::size_t index, std::int32_t pos, std::int32_t max,
                  bool finished, bool failed);
  void beenden();

  RLauf lauf_;
  // Shared with the callbacks of the executer run, which may outlive a refused new start.
  RPhasen phasen_;
  bool running_ = false;
};

}  // namespace kb
