#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The state and rules of the one progress window of the program: the values it shows, the
// statistics (time per file, files per minute, remaining time) and the pause and abort flags that
// the item routines poll. A view (the GUI's status frame, the CLI's progress line) shows them.
namespace kb {

struct RStatusTexts {
  std::string caption = "Bitte warten";
  std::string aktion = "--";
  std::string zahl_ges = "--";
  std::string zahl_verarbeitet = "--";
  std::string zahl_rest = "--";
  std::string aktuelledatei = "--";
  std::string zahlstat_dpd = "--";
  std::string zahlstat_dpm = "--";
  std::string zahlstat_restzeit = "--";
  std::int32_t progressmax = 2147483647;
  std::int32_t progresspos = 0;
  bool progresspaused = false;
  bool pausevisible = true;
  std::string pausecaption = "Pause      ";
  std::string buttoncaption = "Abbrechen";
  bool buttonisok = false;  // the button closes the finished frame ("Schließen")
  std::vector<std::string> log;
};

class iStatusView {
 public:
  virtual ~iStatusView() = default;
  virtual bool visible() const = 0;
  virtual void show() {}
  virtual void processmessages() = 0;
  // Shows the current values.
  virtual void refresh(const RStatusTexts& texts) = 0;
  // The end of a run: bring the program to the front; `close` when the frame goes.
  virtual void finish(bool close) = 0;
};

class TStatusModel {
 public:
  // Seconds of a steady clock; tests pass their own.
  using Clock = std::function<double()>;
  explicit TStatusModel(Clock clock = nullptr);

  void setview(iStatusView* view);
  iStatusView* view() const { return view_; }
  const RStatusTexts& texts() const { return texts_; }

  void setcaption(std::string_view caption);
  // Shows the frame (a run starts).
  void show();
  void setaktion(std::string_view aktionsbezeichnung);
  void addlog(std::string_view datei, std::string_view meldung);
  // Reports progress; returns whether the frame is visible. `akt` up to 1 starts a run: the
  // statistics, the log and the user's pause and abort are reset.
  bool pos(std::int32_t akt, std::int32_t max, std::string_view datei, bool exp,
           bool handlemessages);
  // The same for a run that has started (the executer's status reports): an abort or pause the
  // user gave while the first items were at work stands.
  bool fortschritt(std::int32_t akt, std::int32_t max, std::string_view datei, bool exp,
                   bool handlemessages);
  bool checkpaused() const { return pausecounter_.load(std::memory_order_relaxed) > 0; }
  bool checkabbruch() const { return abortcounter_.load(std::memory_order_relaxed) > 0; }

  // The window's events.
  void pauseclick();
  void closequery();
  void ausblendenclick(bool checked);
  bool ausblenden() const { return ausblenden_; }
  // The end of a run; true when the frame was closed (an empty log), false when it stays open
  // with "Schließen" so that the user can read the log.
  bool closeframe();

 private:
  // Without a window nobody can close the frame: it counts as visible.
  bool visible() const { return view_ == nullptr || view_->visible(); }
  void refresh();
  void startofrun(std::int32_t max);
  bool melden(std::int32_t akt, std::int32_t max, std::string_view datei, bool exp,
              bool handlemessages, bool beginn);
  void statistics(std::int32_t akt, std::int32_t max, bool exp, double now);

  Clock clock_;
  iStatusView* view_ = nullptr;
  RStatusTexts texts_;
  bool ausblenden_ = false;
  std::atomic<std::int32_t> pausecounter_{0};
  std::atomic<std::int32_t> abortcounter_{0};
  std::int32_t lastupdatepos_ = 0;
  double starttime_ = 0;
  double lastupdatetime_ = 0;
  double lastmessagetime_ = 0;
};

// The program's status frame.
TStatusModel& statusframe();

struct Rthreadrundata;
// The message routine of an executer run: the failure a worker noted (strpar 7 the file, 8 the
// message) into the log, strpar 9 as the action text; the slots are emptied.
bool laufmeldung(std::int32_t iexec, Rthreadrundata& data);

// A worker's first duty before each item: true when the user aborted; waits while paused.
bool abgebrochenoderwarten(const TStatusModel& frame);

// Texts of the statistics, exposed for their tests.
std::string zeitprodatei(double seconds);
std::string restzeittext(double seconds, bool exp);
// Sum of k for k from a to b (0 when b < a), as 64-bit integers.
std::int64_t summebis(std::int64_t a, std::int64_t b);

}  // namespace kb
