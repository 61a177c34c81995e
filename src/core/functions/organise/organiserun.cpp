/*
 * Runs an organising engine either against a simulation (dry run, no journal) or against the real
 * operations, which write a journal. The result carries the protocol, the failed operations and
 * whether the engine stopped early.
 */
#include "functions/organise/organiserun.h"

#include "functions/organise/journal.h"
#include "functions/organise/realops.h"
#include "functions/organise/simulation.h"

namespace kb {

namespace {

RLaufergebnis ergebnis(const iDateioperationen& ops, bool fertig) {
  RLaufergebnis result;
  result.operationen = ops.protokoll();
  result.fehler = ops.fehlgeschlagen();
  result.abgebrochen = !fertig;
  return result;
}

}  // namespace

RLaufergebnis organisieren(std::string_view funktion,
                           const std::vector<RLaufeinstellung>& einstellungen, bool probelauf,
                           const PcbOrganisieren& engine) {
  if (probelauf) {
    TSimulation simulation;
    const bool fertig = engine(simulation);
    return ergebnis(simulation, fertig);
  }
  organise::TJournal journal;
  std::string fehler;
  // A journal that cannot be opened stops the run before the engine starts; only `fehlertext` is
  // set.
  if (!journal.oeffnen(funktion, einstellungen, fehler)) {
    RLaufergebnis result;
    result.fehlertext = fehler;
    return result;
  }
  TEchteOperationen ops(&journal);
  bool fertig = false;
  try {
    fertig = engine(ops);
  } catch (...) {
    // The journal still tells what was done up to here.
    journal.schliessen(true, ops.fehlgeschlagen());
    // Rethrown after closing, so the caller still sees the exception.
    throw;
  }
  // Closed as aborted when the engine returned false.
  journal.schliessen(!fertig, ops.fehlgeschlagen());
  RLaufergebnis result = ergebnis(ops, fertig);
  result.journal = journal.id();
  return result;
}

}  // namespace kb
