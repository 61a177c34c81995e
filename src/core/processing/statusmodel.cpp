/*
 * Keeps the progress window's values in RStatusTexts and hands them to the view through refresh()
 * after each change. Reports go through melden, which pumps the view's messages at most every
 * quarter second, resets the run on the first item when asked, and recomputes the statistics every
 * 250 items or 30 seconds. The pause and abort counters are atomics: worker threads poll them
 * through abgebrochenoderwarten while pauseclick and closequery set them. laufmeldung moves a
 * worker's noted failure and action text into the model.
 */
#include "processing/statusmodel.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "processing/executer.h"

namespace kb {

namespace {

// Stands for no maximum yet; zahltext shows "-" for anything above maxint - 1.
constexpr std::int32_t maxint = 2147483647;
constexpr double messageinterval = 0.25;
constexpr std::int32_t refreshitems = 250;
constexpr double refreshseconds = 30;
constexpr double tag = 86400;

double steadyseconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string withseparator(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  std::string text = buffer;
  // Example: zeitprodatei(0.0042) formats "4.20" and then puts the separator in place of '.'.
  for (char& c : text)
    if (c == '.') c = decimalseparator();
  return text;
}

std::size_t utf8length(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

std::string zahltext(std::int64_t value, std::int64_t limit) {
  return value > limit ? std::string("-") : std::to_string(value);
}

}  // namespace

std::string zeitprodatei(double t) {
  // Example: 1.5 gives "1.50 s", and 0.0042 gives "4.20 ms".
  if (t >= 1) return withseparator("%.2f", t) + " s";
  if (t >= 0.001) return withseparator("%.2f", t * 1e3) + " ms";
  if (t >= 1e-6) return withseparator("%.2f", t * 1e6) + " us";
  if (t >= 1e-9) return withseparator("%.2f", t * 1e9) + " ns";
  return withseparator("%.2f", t * 1e12) + " ps";
}

// Examples: 3725 gives "01:02:05"; 90061 reaches a day and gives about "1.0 Tag(e)".
std::string restzeittext(double r, bool exp) {
  std::string text;
  if (r <= 0) {
    text = "--.--.--";
  } else if (r >= tag) {
    text = withseparator("%.1f", r / tag) + " Tag(e)";
  } else {
    const auto seconds = static_cast<long long>(r);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", seconds / 3600,
                  (seconds / 60) % 60, seconds % 60);
    text = buffer;
  }
  return text + (exp ? " (exp.)" : " (lin.)");
}

std::int64_t summebis(std::int64_t a, std::int64_t b) {
  if (b < a) return 0;
  // (a + b) * (b - a + 1) / 2 without overflow for the ranges in use (below 2^31).
  const std::int64_t count = b - a + 1;
  // With an odd count, a + b is even, so the halving is exact; 2..4 gives 6 / 2 * 3 = 9, and 1..4
  // gives 5 * 2 = 10.
  return (count % 2 == 0) ? (a + b) * (count / 2) : ((a + b) / 2) * count;
}

TStatusModel::TStatusModel(Clock clock) : clock_(clock ? std::move(clock) : steadyseconds) {}

bool laufmeldung(std::int32_t, Rthreadrundata& data) {
  // A log entry needs both file and message; the slots are emptied so the next item does not
  // repeat them.
  if (!data.strpar[7].empty() && !data.strpar[8].empty())
    statusframe().addlog(data.strpar[7], data.strpar[8]);
  if (!data.strpar[9].empty()) statusframe().setaktion(data.strpar[9]);
  data.strpar[7].clear();
  data.strpar[8].clear();
  data.strpar[9].clear();
  return true;
}

bool abgebrochenoderwarten(const TStatusModel& frame) {
  if (frame.checkabbruch()) return true;
  // An abort given during the pause ends the 50 ms polling at once.
  while (frame.checkpaused() && !frame.checkabbruch())
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return frame.checkabbruch();
}

void TStatusModel::setview(iStatusView* view) {
  view_ = view;
}

void TStatusModel::refresh() {
  if (view_ != nullptr) view_->refresh(texts_);
}

void TStatusModel::setcaption(std::string_view caption) {
  texts_.caption = std::string(caption);
  refresh();
}

void TStatusModel::show() {
  if (view_ != nullptr) view_->show();
}

void TStatusModel::setaktion(std::string_view aktionsbezeichnung) {
  if (!visible() || ausblenden_) return;
  std::string text(aktionsbezeichnung);
  const std::size_t length = utf8length(text);
  // Pads to 100 code points so the label keeps its width; an unchanged text skips the refresh.
  if (length < 100) text.append(100 - length, ' ');
  if (text == texts_.aktion) return;
  texts_.aktion = std::move(text);
  refresh();
}

void TStatusModel::addlog(std::string_view datei, std::string_view meldung) {
  // Each entry takes three lines: the file, the message after ">", and a blank line.
  texts_.log.emplace_back(datei);
  texts_.log.push_back(">" + std::string(meldung));
  texts_.log.emplace_back();
  refresh();
}

void TStatusModel::startofrun(std::int32_t max) {
  texts_.zahlstat_dpd = "--";
  texts_.zahlstat_dpm = "--";
  texts_.zahlstat_restzeit = "--";
  texts_.log.clear();
  texts_.progresspos = 0;
  // Stays at the no-maximum value until melden receives a first valid akt.
  texts_.progressmax = maxint;
  texts_.progresspaused = false;
  lastupdatepos_ = 0;
  starttime_ = lastupdatetime_ = lastmessagetime_ = clock_();
  texts_.buttoncaption = tr("Abbrechen");
  texts_.buttonisok = false;
  pausecounter_.store(0);
  abortcounter_.store(0);
  // Pause is offered only for runs of at least two items.
  texts_.pausevisible = max >= 2;
  texts_.pausecaption = tr("Pause      ");
}

bool TStatusModel::pos(std::int32_t akt, std::int32_t max, std::string_view datei, bool exp,
                       bool handlemessages) {
  return melden(akt, max, datei, exp, handlemessages, true);
}

bool TStatusModel::fortschritt(std::int32_t akt, std::int32_t max, std::string_view datei, bool exp,
                               bool handlemessages) {
  return melden(akt, max, datei, exp, handlemessages, false);
}

bool TStatusModel::melden(std::int32_t akt, std::int32_t max, std::string_view datei, bool exp,
                          bool handlemessages, bool beginn) {
  const double now = clock_();
  // akt below 1 always pumps messages; otherwise at most every 0.25 seconds.
  if (akt < 1 || now - lastmessagetime_ >= messageinterval) {
    if (handlemessages && view_ != nullptr) view_->processmessages();
    lastmessagetime_ = now;
  }
  if (!ausblenden_) {
    const std::string name = dateinamevon(datei);
    texts_.aktuelledatei = name.empty() ? std::string(datei) : name;
  }
  // Only pos resets here; fortschritt keeps a pause or abort given early in the run.
  if (akt <= 1 && beginn) startofrun(max);
  // Values outside 1..max leave the progress bar as it was.
  if (akt > 0 && akt <= max) {
    texts_.progressmax = max;
    texts_.progresspos = akt;
  }
  if (!ausblenden_) {
    texts_.zahl_ges = zahltext(max, maxint - 1);
    texts_.zahl_verarbeitet = zahltext(akt, maxint - 1);
    texts_.zahl_rest = zahltext(static_cast<std::int64_t>(max) - akt, maxint - 1);
  }
  statistics(akt, max, exp, now);
  refresh();
  return visible();
}

void TStatusModel::statistics(std::int32_t akt, std::int32_t max, bool exp, double now) {
  double elapsed = now - lastupdatetime_;
  std::int64_t n = static_cast<std::int64_t>(akt) - lastupdatepos_;
  // Example: from 0, akt 250 gives n = 250 and an update; before that, 30 seconds and more than 10
  // items also suffice.
  if (!(n >= refreshitems || (elapsed >= refreshseconds && n > 10))) return;
  // The linear estimate averages over the whole run; the exp one uses only the interval since the
  // last update.
  if (!exp) {
    elapsed = now - starttime_;
    n = akt;
  }
  const double t = elapsed / static_cast<double>(n);
  texts_.zahlstat_dpd = zeitprodatei(t);
  texts_.zahlstat_dpm = t > 0 ? withseparator("%.0f", 60 / t) : std::string("--");

  double remaining = 0;
  if (!exp) {
    remaining = static_cast<double>(static_cast<std::int64_t>(max) - akt) * elapsed /
                static_cast<double>(n);
  } else {
    setaktion(tr("int. Verarbeitung"));
    // The first exp update has no earlier position, so remaining stays 0 and the placeholder is
    // shown.
    if (lastupdatepos_ != 0) {
      // Item i costs in proportion to max - i: each item is compared with all later ones.
      const std::int64_t done = summebis(static_cast<std::int64_t>(max) - akt + 1,
                                         static_cast<std::int64_t>(max) - lastupdatepos_);
      const std::int64_t left = summebis(1, static_cast<std::int64_t>(max) - akt);
      if (done > 0) remaining = elapsed / static_cast<double>(done) * static_cast<double>(left);
    }
    setaktion("--");
  }
  texts_.zahlstat_restzeit = restzeittext(remaining, exp);
  lastupdatetime_ = now;
  lastupdatepos_ = akt;
}

void TStatusModel::pauseclick() {
  if (pausecounter_.load() <= 0) {
    texts_.progresspaused = true;
    pausecounter_.store(1);
    texts_.pausecaption = tr("Weiter     ");
  } else {
    texts_.progresspaused = false;
    pausecounter_.store(0);
    texts_.pausecaption = tr("Pause      ");
  }
  refresh();
}

void TStatusModel::closequery() {
  if (!visible()) return;
  texts_.progresspaused = false;
  pausecounter_.store(0);
  // Clearing the pause lets workers waiting in abgebrochenoderwarten see the abort.
  abortcounter_.store(1);
  texts_.aktion = "--";
  texts_.log.clear();
  refresh();
}

void TStatusModel::ausblendenclick(bool checked) {
  ausblenden_ = checked;
  // While hidden, setaktion and melden leave these placeholders in place.
  texts_.zahl_ges = texts_.zahl_verarbeitet = texts_.zahl_rest = "--";
  texts_.aktion = texts_.aktuelledatei = "--";
  refresh();
}

bool TStatusModel::closeframe() {
  texts_.zahlstat_dpd = texts_.zahlstat_dpm = texts_.zahlstat_restzeit = "--";
  texts_.pausevisible = false;
  texts_.buttoncaption = tr("Schließen");
  texts_.buttonisok = true;
  refresh();
  // Decided before finish, so the view learns whether the frame goes.
  const bool close = texts_.log.empty();
  if (view_ != nullptr) view_->finish(close);
  return close;
}

TStatusModel& statusframe() {
  static TStatusModel model;
  return model;
}

}  // namespace kb
