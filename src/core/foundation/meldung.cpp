/*
 * Builds the program's message dialog from text, kind and button bits, lets a caller-supplied
 * function show it, and keeps answers per message number in a TMeldungMemory (meldungmemory gives
 * one for the whole process). meldungtext cleans the text; meldungablauf sizes the dialog and
 * consults the memory before and after calling zeigen.
 */
#include "foundation/meldung.h"

#include <algorithm>

#include "foundation/messages.h"
#include "foundation/texts.h"

namespace kb {

std::string meldungtext(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code == '\r')
      result += '\n';
    else if (code >= 32)
      result += c;
  }
  return result;
}

// Unknown or combined button bits map to mr::cancel.
int meldungresult(int button) {
  switch (button) {
    case mb::ja:
      return mr::yes;
    case mb::nein:
      return mr::no;
    case mb::ok:
      return mr::ok;
    case mb::abbrechen:
      return mr::cancel;
    case mb::abort:
      return mr::abort;
    case mb::retry:
      return mr::retry;
    case mb::ignore:
      return mr::ignore;
    default:
      return mr::cancel;
  }
}

int TMeldungMemory::remembered(int nummer) const {
  // Numbers 1 to size map to indexes 0 to size-1; any other number reads as 0, that is, nothing
  // remembered.
  if (nummer < 1 || nummer > size) return 0;
  return answers_[static_cast<std::size_t>(nummer - 1)];
}

void TMeldungMemory::remember(int nummer, int result) {
  if (nummer < 1 || nummer > size) return;
  // The mr results run from 1 to 7, so they fit the byte.
  answers_[static_cast<std::size_t>(nummer - 1)] = static_cast<std::uint8_t>(result);
}

TMeldungMemory& meldungmemory() {
  static TMeldungMemory memory;
  return memory;
}

int meldungablauf(std::string_view text, int art, int schaltflaechen, int nummer,
                  TMeldungMemory& memory, const PcbMeldungZeigen& zeigen) {
  RMeldungDialog dialog;
  dialog.art = art;
  switch (art) {
    case 0:
      dialog.title = tr("Warnung");
      break;
    case 1:
      dialog.title = tr("Fehler");
      break;
    case 2:
      dialog.title = tr("Information");
      break;
    case 3:
      dialog.title = tr("Bestätigung");
      break;
    default:
      dialog.title = tr("Meldung");
      break;
  }
  dialog.text = meldungtext(text);
  // Buttons follow this fixed order whatever the bits: mb::ok|mb::ja (5) gives Ja before OK.
  for (const int bit : {mb::ja, mb::nein, mb::ok, mb::abbrechen, mb::abort, mb::retry, mb::ignore})
    if (schaltflaechen & bit) dialog.buttons.push_back(bit);

  const auto lines = static_cast<int>(std::count(dialog.text.begin(), dialog.text.end(), '\n')) + 1;
  std::size_t longest = 0;
  std::size_t current = 0;
  for (const char c : dialog.text) {
    if (c == '\n') {
      current = 0;
      continue;
    }
    // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so "Größe"
    // counts 5.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) longest = std::max(longest, ++current);
  }
  // For example one line of 40 characters with Ja and Nein keeps 350 by 200; a second line widens
  // it to 450, and a sixth line also raises the height to 280.
  if (lines >= 2 || longest > 50 || dialog.buttons.size() > 3) dialog.width = 450;
  if (lines > 5) dialog.height = 280;

  const bool numbered = nummer >= 1 && nummer <= TMeldungMemory::size;
  int remembered = 0;
  if (numbered) {
    remembered = memory.remembered(nummer);
    if (schaltflaechen & mb::ja) {
      dialog.checkboxtext = dialog.title + " " + tr("zukünftig nicht mehr anzeigen (Ja)");
      dialog.checkboxvisible = true;
    }
    if (schaltflaechen & mb::ok) {
      // With both Ja and OK the OK text wins because it is assigned last.
      dialog.checkboxtext = dialog.title + " " + tr("zukünftig nicht mehr anzeigen");
      dialog.checkboxvisible = true;
    }
  }
  // Only a remembered Yes or OK skips the dialog; a remembered No or Cancel shows it again.
  if (remembered == mr::yes || remembered == mr::ok) return remembered;

  bool checked = false;
  const int result = zeigen(dialog, checked);
  if (numbered && dialog.checkboxvisible && checked) memory.remember(nummer, result);
  return result;
}

}  // namespace kb
