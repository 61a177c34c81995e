#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "tables/dyngrid.h"

// The program-wide working lists through which the functions hand data to each other: the file
// list of a run, the duplicate result, the deferred moves of the sort functions and the tables of
// the collection synchronisation.
namespace kb {

// Column layouts.
namespace dateien {
inline constexpr std::int32_t pfad = 0, info = 1, groesse = 2, crc = 3, reserviert = 4;
inline constexpr std::int32_t spalten = 5;
}  // namespace dateien
namespace doppelt {
inline constexpr std::int32_t pfad = 0, info = 1, groesse = 2, gruppe = 3, markierung = 4,
                              detail = 5;
inline constexpr std::int32_t spalten = 6;
inline constexpr std::string_view markiert = "9999";
}  // namespace doppelt
namespace sortlist {
inline constexpr std::int32_t ordner = 0, quelle = 1, ziel = 2;
inline constexpr std::int32_t spalten = 3;
}  // namespace sortlist
inline constexpr std::int32_t dateien2spalten = 4;

// Appends under the open-last-row convention: the last row is filled when its first cell is
// blank, otherwise a row is added first.
void appendopenlastrow(TdynGrid& grid, std::string_view value);

// The lists exist from the first `_init` call on; the accessors create them on demand.
TdynGrid& ar_Dateien();
TdynGrid& ar_doppelt();
TdynGrid& ar_sortlist();
TdynGrid& ar_Dateien2_1();
TdynGrid& ar_Dateien2_2();
TdynGrid& ar_Dateien_copy();
// Held by everyone who appends to the duplicate list or the sort list.
std::mutex& cs_doppelt();
std::mutex& cs_sortlist();

void ar_Dateien_init();
void ar_Dateien_clear();
void ar_Dateien_clearinfo();

void ar_doppelt_init();
void ar_doppelt_clear();
// Records that the two files are duplicates: a file already recorded brings the other into its
// group; two new files open a new group; two files in different groups join those groups. The
// groups are thus the connected sets of all pairs, whatever order the pairs come in. A join is
// written into the list by `ar_doppelt_nummerieren`. Safe to call from several workers.
void ar_doppelt_addpair(std::string_view datei1, std::string_view info1, std::string_view groesse1,
                        std::string_view datei2, std::string_view info2, std::string_view groesse2,
                        std::string_view detail1, std::string_view detail2);
// The same for rows a and b of a file list (columns of `dateien`): the duplicate list shares the
// texts of those rows instead of copying them.
void ar_doppelt_addpair(const TdynGrid& files, std::int32_t a, std::int32_t b,
                        std::string_view detail1, std::string_view detail2);
// Writes the joins of groups: a joined set takes the number of its lowest group, and the numbers
// are closed up to 1..n in their order. Nothing to do when no groups were joined.
void ar_doppelt_nummerieren();
// Writes the joins (as `ar_doppelt_nummerieren`) and removes the spare row before a result is
// saved.
void ar_doppelt_removesparerow();

void ar_sortlist_init();
void ar_sortlist_clear();
// The sort list keys its rows by the folder upper-cased and trimmed, in an index kept beside the
// list, so that a run over many files asks and adds in constant time.
void ar_sortlist_add(std::string_view ordner, std::string_view quelle, std::string_view ziel);
// True when a row was ever recorded for the folder (also when its moves are done).
bool ar_sortlist_contains(std::string_view ordner);
// How `ar_sortlist_execute` reaches the disk. The organising functions pass their operations
// interface, so that a dry run plans these moves as the real run makes them.
struct RSortlistAktionen {
  std::function<bool(const std::string& ordner)> ordnerexistiert;
  // Creates the folder with every missing parent; true when it exists afterwards.
  std::function<bool(const std::string& ordner, std::string& fehler)> ordneranlegen;
  // Moves without replacing an existing file.
  std::function<bool(const std::string& quelle, const std::string& ziel, std::string& fehler)>
      verschieben;
};
// Carries out the pending moves of the folder: creates each target's folder, moves the file
// without replacing and empties the row's source and target. A failed row is reported in
// `fehlertext` ("Pfad anlegen:" / "Verschieben:" + folder + "; ") and left as it is, and the
// other rows go on; it is not tried again by a later call. False when any row failed. The
// actions must not use the sort list themselves.
bool ar_sortlist_execute(std::string_view ordner, std::string& fehlertext,
                         const RSortlistAktionen& aktionen);
// The same on the disk itself.
bool ar_sortlist_execute(std::string_view ordner, std::string& fehlertext);

void ar_Dateien2_init();
void ar_Dateien2_clear();

// Higher modules (fingerprints, scanner, main window) register what `speicherfreigabe` must also
// empty or refresh. Stages run in this order; `alles` hooks only when `alles` is set.
enum class RFreigabeStufe { speicher, alles, anzeige };
using PcbFreigabe = std::function<void()>;
void registerspeicherfreigabe(RFreigabeStufe stufe, PcbFreigabe hook);
void speicherfreigabe(bool alles, std::string_view quelle);

}  // namespace kb
