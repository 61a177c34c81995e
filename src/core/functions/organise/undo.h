#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "processing/operations.h"

// Taking a run back: its journal read backwards, each step undone only when the disk still shows
// what the run left (the file at its new place and nothing at the old one; the tag the run wrote).
// A step that does not match is skipped and listed; no step ever replaces a file. Only the last
// 20 journals are kept.
namespace kb {

// A run as its journal tells it.
struct RJournalInfo {
  std::string id;                // the journal's name, sortable by time
  std::string funktion;          // "sort tags"
  std::string zeit;              // local time of the start, "2026-12-14 06:30:12"
  std::int32_t operationen = 0;  // changes recorded (not counting defer and skip)
  bool rueckgaengig = false;     // already taken back
  // Not taken back, and the run ended without its end line (killed, crashed).
  bool unterbrochen = false;
};

// The journals of the data folder, newest first.
std::vector<RJournalInfo> laeufe();
// The newest run not yet taken back.
std::optional<RJournalInfo> letzterlauf();

enum class RRueckStand {
  offen,           // will be undone (plan) / undone (after the run)
  uebersprungen,   // the disk no longer matches what the run left; `grund` says how
  fehlgeschlagen,  // tried and failed; `grund` holds the failure
};

struct RRueckSchritt {
  ROperation op;  // the step of the run being taken back
  RRueckStand stand = RRueckStand::offen;
  std::string grund;
};

struct RRueckplan {
  RJournalInfo lauf;
  std::vector<RRueckSchritt> schritte;  // in the order of undoing (the run's order reversed)
};

// What undoing the run `id` would do, checked against the disk now. False with `fehler` when the
// journal cannot be read.
bool rueckplan(const std::string& id, RRueckplan& plan, std::string& fehler);
// Undoes the run `id`; each step is checked again just before it is done. The journal is marked
// as taken back. False with `fehler` when the journal cannot be read.
bool rueckgaengig(const std::string& id, RRueckplan& ergebnis, std::string& fehler);

}  // namespace kb
