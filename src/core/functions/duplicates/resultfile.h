#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tables/dyngrid.h"

// The saved result of a duplicate search: the duplicate list as the process file of the data
// folder (a table file with its own identifier line), and beside it the record of the search that
// produced it. Searches write it, the CLI prints it, the evaluation and the browser read it back;
// all of them go through here, and whoever loads it gets one of three outcomes.
namespace kb {

// The process file, and the record of its origin kept beside it.
std::string dpworkfile();
std::string dpherkunftfile();
// A result has been saved (the process file is there).
bool ergebnisvorhanden();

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
// The kind named by the record (a small text file, so that the process file's own format stays as
// it was). The record holds the size and CRC-32 of the process file it was written for: a record
// that does not belong to the present process file (left behind, or the process file replaced)
// counts as `unbekannt`.
RErgebnisart ergebnisart();

// Saves `list` (the columns of `doppelt`, rows as they stand) as the process file, with the record
// of the kind last stated, which is used up. A list without a path in its first row holds no
// result and is not saved. False (after the warning) when the file could not be written.
bool ergebnisspeichern(TdynGrid& list);

// What loading the process file came to.
enum class RLadestatus {
  keinedaten,  // no result saved
  fehler,      // a file that cannot be read or is no process file
  ok,
};
// The text a front end shows for a status that is not `ok` (empty for `ok`).
std::string ladestatustext(RLadestatus status);
// "No data for the chosen processing": also what the evaluation says when the selection log is
// missing.
std::string keinedatentext();

// The process file's rows into `list` in file order, with the columns of `doppelt`.
RLadestatus ergebnisladen(TdynGrid& list);
// Into the duplicate list, where the browser and the automatic selection work on it (without an
// empty last row); the highest group number goes to `maxtrnr` (0 unless `ok`).
RLadestatus ladeprozess(std::int32_t& maxtrnr);

// One file of a group as the search recorded it.
struct RErgebnisdatei {
  std::string pfad;
  std::string info;                     // the search's text of the file (may be empty)
  std::optional<std::int64_t> groesse;  // the size recorded, none when the search noted none
  std::string markierung;               // the evaluation's mark (`doppelt::markiert` when saved)
  std::string detail;                   // how it matched (content search), else empty
  bool operator==(const RErgebnisdatei&) const = default;
};
struct RErgebnisgruppe {
  std::int64_t nummer = 0;  // 0 for rows without a group number
  std::vector<RErgebnisdatei> dateien;
  bool operator==(const RErgebnisgruppe&) const = default;
};

// The group number of a row (0 for a row without one).
std::int64_t ergebnisnummer(const TdynGrid& list, std::int32_t row);
// The rows that name a path, group by group ascending by number, each group in list order: the
// order of `ergebnisgruppen`, for a reader that walks a large list without copying it.
std::vector<std::int32_t> ergebnisreihenfolge(const TdynGrid& list);
// The groups of a list: ascending by number, the files of a group in list order; rows without a
// path are left out.
std::vector<RErgebnisgruppe> ergebnisgruppen(const TdynGrid& list);
// The rows of the groups, group by group, in place of the rows of `list`.
void ergebnisliste(const std::vector<RErgebnisgruppe>& gruppen, TdynGrid& list);

struct RErgebnis {
  RLadestatus status = RLadestatus::keinedaten;
  std::vector<RErgebnisgruppe> gruppen;  // empty unless `ok`
};
// The saved result as groups.
RErgebnis leseergebnis();

}  // namespace kb
