/*
 * Caches, per base folder, the exact subfolder names and an upper-cased, trimmed key to one
 * spelling, so every name `schreibung` gives for a key stays the same.
 */
#include "functions/organise/ordnernamen.h"

#include "foundation/texts.h"
#include "foundation/toolbox.h"

namespace kb {

namespace {

std::string schluessel(const std::string& name) {
  return trim(uppercasede(name));
}

}  // namespace

TOrdnernamen::RBasis& TOrdnernamen::basis(const std::string& ordner) {
  const std::string key = excludetrailingdelim(ordner);
  // Only the first use of a base lists it; a base that does not exist stays empty.
  auto [it, neu] = basen_.try_emplace(key);
  if (neu && ops_.ordnerexistiert(key)) {
    for (std::string& name : ops_.unterordner(key)) {
      auto [g, frei] = it->second.gross.try_emplace(schluessel(name), name);
      // Of names sharing one key the smallest by byte order wins, whatever the listing order.
      if (!frei && name < g->second) g->second = name;
      it->second.genau.insert(std::move(name));
    }
  }
  return it->second;
}

std::string TOrdnernamen::schreibung(const std::string& ordner, const std::string& name) {
  RBasis& b = basis(ordner);
  if (b.genau.contains(name)) return name;
  const auto [g, frei] = b.gross.try_emplace(schluessel(name), name);
  // A new spelling is remembered in both maps, so a later exact query returns it directly.
  if (frei) b.genau.insert(name);
  return g->second;
}

}  // namespace kb
