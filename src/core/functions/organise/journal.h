#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/uniquefd.h"
#include "functions/organise/opsupport.h"
#include "functions/organise/organiserun.h"
#include "processing/operations.h"

// The journal of a real run: one text file per run in the folder "Journal" of the data folder,
// a head (function, local time, settings), then for each change one line written before it is
// done and one with its outcome after it. A run killed half-way therefore leaves every change it
// may have begun on record. Lines are tab-separated fields; tab, line feed, carriage return and
// the backslash inside a field are escaped, so a path may hold any byte but NUL.
namespace kb::organise {

inline constexpr std::string_view journalordnername = "Journal";
inline constexpr std::string_view journalendung = ".journal";
inline constexpr std::size_t journalebehalten = 20;

// The folder of the journals; empty when there is no data folder (or, with `anlegen`, it could
// not be created).
std::string journalordner(bool anlegen);
// The journal file of a run.
std::string journaldatei(const std::string& id);
// Removes all but the newest `behalten` journals, with their side files.
void journalebeschneiden(std::size_t behalten = journalebehalten);
// Removes the journals and their side files.
void journaleentfernen(const std::vector<std::string>& ids);

std::string escapefeld(std::string_view feld);
std::string unescapefeld(std::string_view feld);
// The fields of one line (without its line end), unescaped.
std::vector<std::string> zeilenfelder(std::string_view zeile);

class TJournal {
 public:
  TJournal() = default;
  TJournal(const TJournal&) = delete;
  TJournal& operator=(const TJournal&) = delete;

  // Creates the journal of a new run and writes its head; then trims the old journals.
  bool oeffnen(std::string_view funktion, const std::vector<RLaufeinstellung>& einstellungen,
               std::string& fehler);
  const std::string& id() const { return id_; }
  std::int64_t aenderungen() const { return nummer_; }

  // Before a change: its line, with the state of the source where it has one. False (the
  // change must not be done) when the line could not be written. `nummer` names the change in
  // its outcome line.
  bool geplant(ROpArt art, const std::string& von, const std::string& nach,
               const std::optional<RDateistand>& vorher, std::int64_t& nummer, std::string& fehler);
  // After it: done, with the state the change left (and what undo needs beyond it), or failed.
  void erledigt(std::int64_t nummer, const std::optional<RDateistand>& nachher,
                std::string_view extra = {});
  void fehlgeschlagen(std::int64_t nummer, const std::string& grund);
  // A decision that changes nothing.
  void vermerk(ROpArt art, const std::string& von, const std::string& nach,
               const std::string& grund);
  // The path of side file `name` of change `nummer` (kept and removed with the journal).
  std::string seitendatei(std::int64_t nummer, std::string_view name) const;

  // Writes the end line and puts the journal on disk. A journal without any change done is
  // removed (there is nothing to take back); `id` is then empty.
  bool schliessen(bool abgebrochen, std::int32_t fehler);

 private:
  bool zeile(std::string_view text);
  void nachtragen(std::string_view text);

  TUniqueFd fd_;
  std::string id_;
  std::string pfad_;
  std::int64_t nummer_ = 0;
  int fehler_ = 0;
  std::int64_t laenge_ = 0;    // bytes of whole lines written
  std::string nachtrag_;       // outcome and note lines not yet written
  std::int64_t gelungen_ = 0;  // changes done
};

// A journal read back.
struct RJournalSchritt {
  std::int64_t nummer = 0;
  ROpArt art = ROpArt::skip;
  std::string von;
  std::string nach;
  std::optional<RDateistand> vorher;
  bool beendet = false;  // the outcome line is there
  bool ok = false;
  std::optional<RDateistand> nachher;
  std::string extra;
  std::string grund;
  bool zurueckgenommen = false;  // an earlier undo took this step back
};

struct RJournalInhalt {
  std::string id;
  std::string funktion;
  std::string zeit;
  std::vector<RLaufeinstellung> einstellungen;
  std::vector<RJournalSchritt> schritte;  // the changes, in the order of the run
  // Everything the run did or decided, in its order, as the run's list gave it (a change begun
  // but not confirmed counts as done).
  std::vector<ROperation> ablauf;
  bool beendet = false;       // the run reached its end line
  bool rueckgaengig = false;  // the run was taken back
};

bool journallesen(const std::string& id, RJournalInhalt& inhalt, std::string& fehler);
// Appends lines to an existing journal (undo's marks), each written at once; on disk with
// `schliessen`.
class TJournalAnhang {
 public:
  bool oeffnen(const std::string& id, std::string& fehler);
  bool zeile(const std::vector<std::string>& felder);
  bool schliessen();

 private:
  TUniqueFd fd_;
};
// The line of step `nummer` undone by undo.
std::vector<std::string> rueckzeile(std::int64_t nummer);
// The line that marks the whole run taken back.
std::vector<std::string> rueckgaengigzeile(std::int64_t aenderungen);
// Function, time, number of changes and whether taken back, from the head and the last line
// only (`schritte` holds as many empty steps as the run made changes). False when the last line
// does not tell (a run cut short, an undo cut short): `journallesen` reads the whole journal.
bool journalueberblick(const std::string& id, RJournalInhalt& inhalt);

// The ids of the journals in the folder, newest first.
std::vector<std::string> journalids();
// Local time as "2026-12-14 06:30:12".
std::string ortszeit();

}  // namespace kb::organise
