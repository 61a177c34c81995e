#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The translations of the core's texts the CLI carries. The CLI links no Qt, so it cannot read
// the GUI's compiled catalogue; the build turns the same .ts file into a sorted table instead,
// which is compiled in: nothing to find at run time, and always the texts of this build.
namespace kb::cli {

struct RCatalogueEntry {
  std::string_view source;
  std::string_view translation;
};

struct RCatalogue {
  std::string_view code;  // "EN"
  const RCatalogueEntry* entries;
  std::size_t count;  // sorted by source
};

extern const RCatalogue catalogue_en;

// The catalogue for a language code, nullptr when the CLI has none.
const RCatalogue* cataloguefor(std::string_view code);
// The translation of a German text; the text itself when the catalogue lacks it.
std::string lookup(const RCatalogue& catalogue, std::string_view source);
// Chooses the language as the GUI does (the code stored for the main program, else the locale's
// when a catalogue exists, else German) and installs the core's translator; returns the code.
std::string loadclitranslation();

}  // namespace kb::cli
