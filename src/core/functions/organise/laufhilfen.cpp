/*
 * Maps the drop-down fields to journal names, translated labels and tag fields, counts UTF-8
 * characters, checks the file list and drives the per-file loop the organising engines share.
 * `jededatei` walks column 0 row by row: `naechstedatei` reports progress and waits out a pause,
 * and only then does each non-blank path go to the caller's function. The status frame is closed
 * on both ways out, after the last row and after an abort.
 */
#include "functions/organise/laufhilfen.h"

#include <array>
#include <chrono>
#include <thread>

#include "foundation/debuglog.h"
#include "foundation/texts.h"

namespace kb {

std::string feldname(RSortFeld feld) {
  // Indexed by the enum's value, so `keins` (0) gives "" and `kommentar` (7) gives "Kommentar".
  static constexpr std::array<const char*, 8> namen{"",      "Track", "Titel", "Artist",
                                                    "Album", "Jahr",  "Genre", "Kommentar"};
  return namen[static_cast<std::size_t>(feld)];
}

std::string feldanzeige(RSortFeld feld) {
  switch (feld) {
    case RSortFeld::track:
      return tr("Track");
    case RSortFeld::titel:
      return tr("Titel");
    case RSortFeld::artist:
      return tr("Artist");
    case RSortFeld::album:
      return tr("Album");
    case RSortFeld::jahr:
      return tr("Jahr");
    case RSortFeld::genre:
      return tr("Genre");
    case RSortFeld::kommentar:
      return tr("Kommentar");
    case RSortFeld::keins:
      break;
  }
  // `keins` has no label and ends here with an empty text.
  return std::string();
}

RTagFeld tagfeld(RSortFeld feld) {
  switch (feld) {
    case RSortFeld::track:
      return RTagFeld::track;
    case RSortFeld::titel:
      return RTagFeld::titel;
    case RSortFeld::artist:
      return RTagFeld::interpret;
    case RSortFeld::album:
      return RTagFeld::album;
    case RSortFeld::jahr:
      return RTagFeld::jahr;
    case RSortFeld::genre:
      return RTagFeld::genre;
    case RSortFeld::kommentar:
    case RSortFeld::keins:
      break;
  }
  // `kommentar` and `keins` both land here; `feldwert` never asks for `keins`.
  return RTagFeld::kommentar;
}

std::string feldwert(const TFileTags& tags, RSortFeld feld) {
  return feld == RSortFeld::keins ? std::string() : tags.wert(tagfeld(feld));
}

std::size_t zeichenzahl(std::string_view text) {
  std::size_t n = 0;
  // A byte starts a character unless its top two bits are 10: "ä" (0xC3 0xA4) counts once, since
  // 0xA4 & 0xC0 is 0x80.
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::vector<std::string_view> zeichenliste(std::string_view text) {
  std::vector<std::string_view> result;
  std::size_t start = 0;
  // Starting at 1 makes byte 0 always open a character; i == size flushes the last one. An empty
  // text runs no step and gives an empty list.
  for (std::size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      result.push_back(text.substr(start, i - start));
      start = i;
    }
  }
  return result;
}

std::optional<RStartfehler> pruefedateiliste(const TdynGrid& dateien) {
  // An empty list, or a first raw cell of zero or one character, is refused as an information
  // (warnung false).
  if (dateien.rowcount() < 1 || zeichenzahl(dateien.getcellRaw(0, 0)) <= 1)
    return RStartfehler{tr("Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!"),
                        false};
  return std::nullopt;
}

bool naechstedatei(TStatusModel& status, std::int32_t i, std::int32_t rows,
                   const std::string& pfad) {
  // Positions go to the status as 1-based; a false answer from it ends the run at once.
  if (!status.pos(i + 1, rows, pfad, false, true)) return false;
  // Polls every 50 ms and lets the view process messages, so the pause and abort buttons stay
  // usable; an abort during the pause ends the wait.
  while (status.checkpaused() && !status.checkabbruch()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (status.view() != nullptr) status.view()->processmessages();
  }
  return !status.checkabbruch();
}

bool jededatei(const TdynGrid& dateien, TStatusModel& status, std::string_view spur,
               const std::function<void(const std::string& pfad)>& datei) {
  const std::int32_t rows = dateien.rowcount();
  for (std::int32_t i = 0; i < rows; ++i) {
    const std::string pfad = dateien.getcell(0, i);
    if (!naechstedatei(status, i, rows, pfad)) {
      status.closeframe();
      return false;
    }
    debuglog(std::string(spur) + pfad);
    // Blank rows still advance the progress and the trace but never reach `datei`.
    if (!trim(pfad).empty()) datei(pfad);
  }
  status.closeframe();
  return true;
}

}  // namespace kb
