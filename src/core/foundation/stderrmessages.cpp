/*
 * Sends the message interface's texts to a stream (stderr unless another is given), one prefixed,
 * line-normalised block per call, and answers every question from the fixed assumeyes_ flag
 * instead of asking.
 */
#include "foundation/stderrmessages.h"

#include <string>

#include "foundation/texts.h"

namespace kb {

void TStderrMessages::write(std::string_view prefix, std::string_view text) {
  // Dialog texts use CR and LF CR pairs as line breaks; a terminal wants one LF per line.
  std::string line;
  line.reserve(text.size() + prefix.size() + 1);
  line += prefix;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Example: "a\r\nb", "a\n\rb" and "a\rb" all become "a\nb"; a mixed pair counts as one break,
    // but "\n\n" gives two.
    if (c == '\r' || c == '\n') {
      const char other = c == '\r' ? '\n' : '\r';
      if (i + 1 < text.size() && text[i + 1] == other) ++i;
      line += '\n';
    } else {
      line += c;
    }
  }
  if (line.empty() || line.back() != '\n') line += '\n';
  // The lock covers only the output, so whole blocks from several threads don't interleave.
  std::lock_guard guard(lock_);
  std::fputs(line.c_str(), out_);
  std::fflush(out_);
}

void TStderrMessages::warning(std::string_view text) {
  write(tr("Warnung") + ": ", text);
}
void TStderrMessages::error(std::string_view text) {
  write(tr("Fehler") + ": ", text);
}
void TStderrMessages::information(std::string_view text) {
  write("", text);
}

bool TStderrMessages::confirmation(std::string_view text, RConfirmButtons) {
  write(tr("Bestätigung") + ": ", text);
  return assumeyes_;
}

int TStderrMessages::meldung(std::string_view text, int art, int schaltflaechen, int) {
  write("", text);
  // Without assumeyes_, "no" beats "cancel", and "ok" comes back only for an ok-only box or a
  // message that is no confirmation.
  if (!assumeyes_) {
    if (schaltflaechen & mb::nein) return mr::no;
    if (schaltflaechen & mb::abbrechen) return mr::cancel;
    if (schaltflaechen == mb::ok || art != static_cast<int>(RMeldungArt::bestaetigung))
      return mr::ok;
    return mr::cancel;
  }
  if (schaltflaechen & mb::ja) return mr::yes;
  if (schaltflaechen & mb::ok) return mr::ok;
  return mr::cancel;
}

}  // namespace kb
