#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/settings.h"
#include "functions/organise/laufhilfen.h"
#include "tables/dyngrid.h"

// Converting files into another format through an external encoder. The source is never
// changed: the encoder writes into a folder of its own made beside the output (so the output
// keeps its name and extension, from which the encoder picks the format), and only a complete
// result is renamed into place; on failure only that temporary file goes and an earlier file of
// the output's name stays as it was. Every output is planned before the first encoder starts, so
// that no two sources of a run write one file and no source is ever replaced by its own output
// (same name, or the same file reached through a link).
namespace kb {

inline constexpr std::int32_t encoderzeitlimitms = 900000;

// A choice list of the encoder settings ("128k;256k;320k"): every ";" ends an item, empty ones
// too; the selected item is the last that contains `vorwahl` ignoring letter case, -1 when none
// does (or `vorwahl` is empty). An empty (blank) text gives no items.
struct RAuswahl {
  std::vector<std::string> eintraege;
  int gewaehlt = -1;
};
RAuswahl auswahlliste(std::string_view text, std::string_view vorwahl);

// The encoder settings lack the command or one of the four choice lists: the page warns when it
// opens ("Es ist kein Encoder Konfiguriert, bitte Konfiguration prüfen!").
bool encoderunvollstaendig(const RSettings& s);

// What the page (or the command line) chose for a run. An optional parameter is used when set;
// an empty text of a set parameter is refused by the start checks.
struct RKonvertierOptionen {
  std::string format;  // the output extension without dot, as typed (trimmed here)
  // None: each output beside its source; else this folder (an empty text is refused).
  std::optional<std::string> ausgabeordner;
  std::optional<std::string> bitrate;
  std::optional<std::string> samplingrate;
  std::optional<std::string> kanaele;
  std::optional<std::string> startpunkt;
  int threads = 0;  // 0: one worker per processor
  std::int32_t zeitlimitms = encoderzeitlimitms;
};

// The start checks in their order: the file list, the encoder command (an empty one would make
// the first parameter the program), the output format (empty, or with a "/" that would put the
// output elsewhere), the output folder, an empty chosen parameter. None when the run may start.
std::optional<RStartfehler> pruefekonvertierung(const TdynGrid& dateien, const RSettings& s,
                                                const RKonvertierOptionen& o);

// The encoder's command line: program, free parameters, input part, each chosen parameter's name
// and value, output part, joined by blanks ("%i" and "%o" still in it).
std::string konvertiervorlage(const RSettings& s, const RKonvertierOptionen& o);

// The output of `quelle`: its extension (taken from the file name only) replaced by "." +
// trimmed `format`, or appended when it has none; in `ordner` (trimmed) when that is not empty
// (a "/" is put between them when it does not end in one).
std::string ausgabedatei(std::string_view quelle, std::string_view format, std::string_view ordner);

// One source of a run. A planned item with `grund` is skipped and logged with that text.
struct RKonvertierPosten {
  std::string quelle;
  std::string ausgabe;
  // The encoder's arguments as planned, with the output name ("%o") as the user will find it; the
  // run gives the encoder the temporary name in its place.
  std::vector<std::string> argumente;
  std::string grund;
};

// Plans every row of column 0 of `dateien` (blank rows are passed over): the output, the
// argument vector, and a reason to skip the item when its output is the source itself (same
// name, or the same file by device and inode) or is already the output of an earlier row.
std::vector<RKonvertierPosten> konvertierplan(const TdynGrid& dateien, const std::string& vorlage,
                                              const RKonvertierOptionen& o);

enum class RKonvertierErgebnis { umgewandelt, uebersprungen, fehlgeschlagen };

// Converts one planned item: the encoder (an argument vector built from `vorlage`, never a shell)
// writes into a new folder beside the output within `zeitlimitms`; exit code 0 renames the result
// into place, anything else removes the temporary folder and leaves every other file as it was.
// `meldung` receives the log text of a skipped or failed item.
RKonvertierErgebnis konvertiere(const RKonvertierPosten& posten, const std::string& vorlage,
                                std::int32_t zeitlimitms, std::string& meldung);

// Counts of the current or last run.
struct RKonvertierStand {
  int umgewandelt = 0;
  int uebersprungen = 0;
  int fehlgeschlagen = 0;
};
// "%d umgewandelt, %d übersprungen, %d fehlgeschlagen", translated.
std::string standtext(const RKonvertierStand& stand);

struct RKonvertierHooks {
  std::function<void()> functionstarted;
  std::function<void()> functionended;
  // At the end of a run that started: `finished` false after an abort. The GUI refreshes here.
  std::function<void(bool finished)> ende;
};

// The run over the file list on the executer's workers with the status frame ("Formatumwandlung"),
// pause and abort; skipped and failed items go into its log. At the end "Abgeschlossen" (frame
// closed) and the information "Fertig!" with the counts, or "Abgebrochen" with the counts in the
// log.
class TKonvertierung {
 public:
  // The checks (a refused start shows its message), the question when `fragen`, the plan, the
  // run. False when nothing started; `functionended` has then run unless the checks refused
  // before `functionstarted`. `s` is copied: the run uses the settings of its start.
  bool start(const RSettings& s, const RKonvertierOptionen& o, const RKonvertierHooks& hooks,
             bool fragen);
  bool running() const { return running_.load(); }
  RKonvertierStand stand() const;
  // The plan of the last start.
  const std::vector<RKonvertierPosten>& plan() const { return plan_; }

 private:
  std::vector<RKonvertierPosten> plan_;
  std::string vorlage_;
  std::int32_t zeitlimitms_ = encoderzeitlimitms;
  RKonvertierHooks hooks_;
  std::atomic<bool> running_{false};
  std::atomic<int> umgewandelt_{0};
  std::atomic<int> uebersprungen_{0};
  std::atomic<int> fehlgeschlagen_{0};
};

TKonvertierung& konvertierung();

}  // namespace kb
