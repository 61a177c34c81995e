/*
 * Holds the CLI's compiled-in translations: cataloguefor finds a catalogue by language code,
 * lookup binary-searches it, and loadclitranslation takes the code stored for the main program and
 * installs a translator over the matching catalogue.
 */
#include "clicatalogue.h"

#include <algorithm>

#include "foundation/constants.h"
#include "foundation/datafolder.h"
#include "foundation/languagecode.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"

namespace kb::cli {

const RCatalogue* cataloguefor(std::string_view code) {
  for (const RCatalogue* catalogue : {&catalogue_en})
    if (catalogue->code == code) return catalogue;
  return nullptr;
}

std::string lookup(const RCatalogue& catalogue, std::string_view source) {
  const RCatalogueEntry* end = catalogue.entries + catalogue.count;
  // lower_bound relies on the entries being sorted by source; a text that is not found comes back
  // unchanged.
  const RCatalogueEntry* found = std::lower_bound(
      catalogue.entries, end, source,
      [](const RCatalogueEntry& entry, std::string_view text) { return entry.source < text; });
  if (found != end && found->source == source) return std::string(found->translation);
  return std::string(source);
}

std::string loadclitranslation() {
  // The language menu of the main program stores the product's choice; the CLI has no menu of
  // its own and follows it.
  const std::string mainprogram = pfadplus(getprogramfolder(), konst::programmdatei);
  const std::string code = startsprachcode(
      mainprogram, [](const std::string& code) { return cataloguefor(code) != nullptr; });
  // With no catalogue for the code, no translator is installed; the captured pointer refers to the
  // extern catalogue, which outlives the closure.
  if (const RCatalogue* catalogue = cataloguefor(code))
    settranslator([catalogue](std::string_view source) { return lookup(*catalogue, source); });
  return code;
}

}  // namespace kb::cli
