#include "processing/cliprogress.h"

#include "foundation/texts.h"

namespace kb {

std::string TCliProgressView::progressline(const RStatusTexts& texts) {
  constexpr int width = 30;
  const bool known = texts.progressmax > 0 && texts.progressmax != 2147483647;
  const int filled = known ? static_cast<int>(static_cast<std::int64_t>(texts.progresspos) * width /
                                              texts.progressmax)
                           : 0;
  std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(width - filled), '.') + "] ";
  line += texts.zahl_verarbeitet + "/" + texts.zahl_ges;
  if (texts.zahlstat_restzeit != "--")
    line += "  " + tr("Restzeit:") + " " + texts.zahlstat_restzeit;
  const std::string aktion = trim(texts.aktion);
  if (!aktion.empty() && aktion != "--") line += "  " + aktion;
  if (texts.progresspaused) line += "  (" + tr("Pause") + ")";
  return line;
}

void TCliProgressView::refresh(const RStatusTexts& texts) {
  texts_ = &texts;
  if (!interactive_) return;
  const std::string line = progressline(texts);
  if (line == last_) return;
  // Pad over the rest of a longer previous line.
  std::string padded = line;
  if (padded.size() < last_.size()) padded.append(last_.size() - padded.size(), ' ');
  std::fprintf(out_, "\r%s", padded.c_str());
  std::fflush(out_);
  last_ = line;
}

void TCliProgressView::finish(bool close) {
  finished_ = true;
  if (texts_ != nullptr) {
    if (!interactive_) std::fprintf(out_, "%s", progressline(*texts_).c_str());
    std::fputc('\n', out_);
    if (!close) {
      // A message (">...") may hold a CR of its own, a dialog's line break: on a terminal it
      // would return to the start of the line and print over the message. A file's name is
      // shown as it is.
      for (const auto& line : texts_->log) {
        std::string shown = line;
        for (std::size_t at = 0; !shown.empty() && shown.front() == '>' &&
                                 (at = shown.find('\r', at)) != std::string::npos;)
          shown.replace(at, at + 1 < shown.size() && shown[at + 1] == '\n' ? 2 : 1, "\n");
        std::fprintf(out_, "%s\n", shown.c_str());
      }
    }
  }
  std::fflush(out_);
  last_.clear();
}

}  // namespace kb
