#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "processing/operations.h"

// The spelling of the folders an organising run makes. Names are compared upper-cased, as on the
// platform the design comes from, where "Abba" and "ABBA" are one folder; on Linux they would be
// two. So a name takes the spelling of an existing subfolder of the same base, else of the one
// this run already named there (also a folder only planned, for a deferred file).
namespace kb {

class TOrdnernamen {
 public:
  explicit TOrdnernamen(iDateioperationen& ops) : ops_(ops) {}

  // The name to use for the subfolder `name` of the folder `basis`. An existing subfolder of
  // exactly that name wins, then one that differs in letter case only (the first by byte
  // order, whatever order the folder lists in), then a name given earlier; a new name is
  // remembered. `basis` is listed once, on its first use.
  std::string schreibung(const std::string& basis, const std::string& name);

 private:
  struct RBasis {
    std::unordered_set<std::string> genau;
    std::unordered_map<std::string, std::string> gross;  // upper-cased, trimmed -> spelling
  };
  RBasis& basis(const std::string& ordner);

  iDateioperationen& ops_;
  std::unordered_map<std::string, RBasis> basen_;
};

}  // namespace kb
