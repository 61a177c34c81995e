/*
 * Runs a duplicate search as an ordered list of phases, each one executer run over the rows of the
 * file list. start does the shared checks, takes the search's settings and opens the first phase.
 * The end-of-run callback of each phase calls phasenende, which either opens the next phase or,
 * after the last one, saves the result through finishsearch. running_ is true from the moment a
 * phase's executer is started until the last phase ends or the run is given up.
 */
#include "functions/duplicates/phaserunner.h"

#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include "foundation/messages.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"

namespace kb {

namespace {

// The largest int32_t, used as the total of each phase's opening progress report.
constexpr std::int32_t unbounded = 2147483647;

// The status routine of the last phase: progress, and at the end "Abgeschlossen" or
// "Abgebrochen", the saved result, the memory release, `functionended` and `ende`. The result is
// saved also after an abort, so that it can be evaluated.
void finishsearch(std::int32_t pos, std::int32_t max, bool finished, bool failed,
                  const RSuchHooks& hooks) {
  TStatusModel& frame = statusframe();
  frame.pos(pos, max, "-", true, false);
  // Progress reports during the run stop here. Only the final report logs, saves, releases memory
  // and calls the hooks.
  if (!finished && !failed) return;
  ausgelassenemelden();
  if (finished) {
    frame.setaktion(tr("Abgeschlossen"));
    frame.closeframe();
  } else {
    frame.setaktion(tr("Abgebrochen"));
  }
  savedoppelt();
  speicherfreigabe(false, "Funktionsende");
  if (hooks.functionended) hooks.functionended();
  if (hooks.ende) hooks.ende(finished);
}

}  // namespace

bool TPhasenlauf::start(RLauf lauf, std::vector<RPhase> phasen) {
  if (!beginsearch(lauf.hooks, lauf.fragen)) return false;
  lauf_ = std::move(lauf);
  phasen_ = std::make_shared<const std::vector<RPhase>>(std::move(phasen));
  try {
    if (lauf_.anfang) lauf_.anfang();
    // A refused preparation or a busy executer falls through to the cleanup below, just as an
    // exception does. That cleanup clears running_ and calls the search's nichtgestartet, then
    // functionended.
    if (resetresult() && !phasen_->empty() && startphase(phasen_, 0) == RStart::gestartet)
      return true;
  } catch (const std::exception& e) {
    if (lauf_.ausnahmeprotokollieren) statusframe().addlog("-", e.what());
    messages().warning("Exception: " + std::string(LFCR) + e.what());
  }
  running_ = false;
  if (lauf_.nichtgestartet) lauf_.nichtgestartet();
  if (lauf_.hooks.functionended) lauf_.hooks.functionended();
  return false;
}

TPhasenlauf::RStart TPhasenlauf::startphase(const RPhasen& phasen, std::size_t index) {
  const RPhase& phase = (*phasen)[index];
  TStatusModel& frame = statusframe();
  if (phase.zeigenvorher) frame.show();
  if (phase.vorbereiten && !phase.vorbereiten()) return RStart::abgelehnt;
  if (lauf_.hooks.functionstarted) lauf_.hooks.functionstarted();
  if (phase.abschliessen) {
    frame.setaktion(tr("Abgeschlossen"));
    frame.closeframe();
  }
  frame.setcaption(phase.caption);
  if (!phase.zeigenvorher) frame.show();
  frame.setaktion(phase.aktion);
  frame.pos(0, unbounded, phase.posdatei, false, phase.posmeldungen);
  running_ = true;
  const PcbZeile& zeile = phase.zeile;
  const bool started = startmulticore(
      lauf_.threads, Rthreadinitdata{}, 1, ar_Dateien().rowcount(),
      [zeile](std::int32_t i, std::mutex&, Rthreadrundata& data, bool& dosynexec) {
        if (abgebrochenoderwarten(statusframe())) return false;
        // The executer's indices start at 1, so zeile receives the zero-based grid row. The abort
        // and pause check comes first, and false from it ends the run.
        return zeile(i - 1, data, dosynexec);
      },
      laufmeldung,
      [this, phasen, index](std::int32_t pos, std::int32_t max, const std::string&, bool finished,
                            bool failed, const std::string&) {
        phasenende(phasen, index, pos, max, finished, failed);
      },
      "");
  return started ? RStart::gestartet : RStart::besetzt;
}

void TPhasenlauf::phasenende(const RPhasen& phasen, std::size_t index, std::int32_t pos,
                             std::int32_t max, bool finished, bool failed) {
  const RPhase& phase = (*phasen)[index];
  const bool ended = finished || failed;
  // Only the last phase finishes the search. An earlier phase hands over to the next one only on
  // its final report.
  if (index + 1 == phasen->size()) {
    if (ended) {
      running_ = false;
      if (phase.danach) phase.danach();
    }
    finishsearch(pos, max, finished, failed, lauf_.hooks);
    return;
  }
  statusframe().pos(pos, max, "-", false, false);
  if (!ended) return;
  if (lauf_.hooks.functionended) lauf_.hooks.functionended();
  if (phase.danach) phase.danach();
  if (failed) {
    // An abort before the last phase saves nothing.
    statusframe().setaktion(tr("Abgebrochen"));
    // Without a `nachabbruch` that returns true, an abort ends the run here, and `ende` reports
    // false.
    if (!phase.nachabbruch || !phase.nachabbruch()) {
      beenden();
      return;
    }
  }
  const RStart start = startphase(phasen, index + 1);
  if (start == RStart::gestartet) return;
  const RPhase& next = (*phasen)[index + 1];
  if (next.nichtgestartet) next.nichtgestartet();
  // The refused step left the function ended; a busy executer follows its `functionstarted`.
  if (start == RStart::besetzt && lauf_.hooks.functionended) lauf_.hooks.functionended();
  beenden();
}

void TPhasenlauf::beenden() {
  running_ = false;
  if (lauf_.hooks.ende) lauf_.hooks.ende(false);
}

}  // namespace kb
