#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/duplicates/similarsearch.h"  // vergleichstext: the texts of an inventory
#include "tables/dyngrid.h"
#include "tags/filetags.h"

// Two collections brought into line without copying a song twice: an inventory file per
// collection (each file with its comparison text and size), and a missing list from comparing
// two inventories, simply (equal texts) or with the similarity routines of the similar-files
// search. Inventory and missing-list files live in the data folder; they are written through a
// temporary file and replace an earlier file of the same name only when the caller says so.
namespace kb {

inline constexpr std::string_view bestandkennung = "#BESTAND";
inline constexpr std::string_view fehlbestandkennung = "#FEHLBESTAND";

// Columns of an inventory and of a missing list.
namespace bestand {
inline constexpr std::int32_t pfad = 0, text = 1, groesse = 2;
}

// The files of the data folder: name + ".Bestand" / ".Fehlbestand".
std::string bestandspfad(std::string_view name);
std::string fehlbestandspfad(std::string_view name);
// A name as typed made a file name part (`ersatz` for characters a name cannot hold), trimmed;
// empty when nothing is left.
std::string bestandsname(std::string_view eingabe, std::string_view ersatz);
// The name of a missing list: "Fehlbestand_<name of inventory 1>_zu_<name of inventory 2>" for
// direction 1, the names swapped for direction 2 (names without folder and extension).
std::string fehlbestandsname(std::string_view bestand1, std::string_view bestand2, int richtung);

// Writes `tabelle` with `kennung` to `datei`, complete or not at all (temporary file beside it,
// flushed, renamed). An existing `datei` is replaced only with `ersetzen`; otherwise false with
// errno EEXIST and nothing written.
bool tabellesichern(TdynGrid& tabelle, const std::string& datei, std::string_view kennung,
                    bool ersetzen);
// The empty inventory: one row of empty cells with the file list's column count.
bool leerenbestandsichern(const std::string& datei, bool ersetzen);

// The comparison settings (those of the similar-files search).
struct RBestandOptionen {
  std::int32_t prozent = 90;           // 75..100
  std::int64_t mingroesse = 3 * 1024;  // bytes; a source file at or below is never missing
  bool tags = true;                    // artist and title from the tags, else the file name
  bool komplex = true;                 // similarity instead of equal texts
  int threads = 0;                     // 0: one per processor
};

// Prepares a loaded inventory for comparing: column 1 of every row upper-cased (German rules)
// and trimmed.
void bestandvorbereiten(TdynGrid& tabelle);

// The rows of `quelle` that `ziel` lacks, in the order of `quelle`, each once; both prepared.
// A source row whose size (column 2) is not above `mingroesse` is never missing. Simple: missing
// unless a target row has the same text. Complex: present when a target row's key equals the
// source's key, or their keys are at least `prozent` % alike and their texts are not merely
// numbered parts of one series; the key is the text (with `tags`), else, and for an empty text,
// the file name upper-cased. `weiter` is asked now and then with the rows done; false stops.
std::vector<std::int32_t> fehlendezeilen(const TdynGrid& quelle, const TdynGrid& ziel,
                                         const RBestandOptionen& o,
                                         const std::function<bool(std::int32_t)>& weiter = {});

struct RBestandHooks {
  std::function<void()> functionstarted;
  std::function<void()> functionended;
  // At the end of a run that started: `gespeichert` is the file written, empty when the run was
  // aborted or the file could not be written.
  std::function<void(const std::string& gespeichert)> ende;
};

// The runs of the page and the command line, on the executer's workers with the status frame.
class TBestandLauf {
 public:
  // Reads every file of the file list (comparison text, size) and saves the list as the
  // inventory `name` (`ersetzen`: an existing one is replaced). Messages at the end as the page
  // shows them. False when nothing started.
  bool bestanderstellen(const std::string& name, const RBestandOptionen& o, bool ersetzen,
                        const RBestandHooks& hooks);
  // Loads both inventory files and saves the missing list `name`: direction 1 the files of
  // inventory 2 that inventory 1 lacks, direction 2 the other way. False when nothing started
  // (the message shown).
  bool fehlbestanderstellen(const std::string& bestand1, const std::string& bestand2, int richtung,
                            const std::string& name, const RBestandOptionen& o, bool ersetzen,
                            const RBestandHooks& hooks);
  bool running() const { return running_.load(); }
  // Rows of the last missing list.
  std::int32_t fehlend() const { return fehlend_; }

 private:
  std::atomic<bool> running_{false};
  std::int32_t fehlend_ = 0;
};

TBestandLauf& bestandlauf();

}  // namespace kb
