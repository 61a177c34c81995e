/*
 * Tests TStatusModel, which turns progress calls, log entries, pause and abort clicks, close
 * requests and closeframe into RStatusTexts and drives an iStatusView. It also tests the text
 * helpers restzeittext, zeitprodatei and summebis, and TCliProgressView, which renders the texts
 * as a line and prints the log to a FILE. The fixture gives the model a clock that reads now and a
 * view that counts its calls, and it sets a decimal comma so that numbers compare as fixed
 * strings.
 */
#include "processing/statusmodel.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/texts.h"
#include "processing/cliprogress.h"

namespace kb {
namespace {

// shown drives visible(); messages counts processmessages calls; finished and closed record the
// finish calls.
struct TFakeView : iStatusView {
  bool shown = true;
  int messages = 0;
  int finished = 0;
  bool closed = false;
  bool visible() const override { return shown; }
  void processmessages() override { ++messages; }
  void refresh(const RStatusTexts&) override {}
  void finish(bool close) override {
    ++finished;
    closed = close;
  }
};

class StatusModel : public ::testing::Test {
 protected:
  void SetUp() override {
    // A comma as decimal separator gives texts such as "200,00 ms"; TearDown resets it with 0.
    setdecimalseparator(',');
    model.setview(&view);
  }
  void TearDown() override { setdecimalseparator(0); }
  double now = 0;
  // The model reads the time only through this callback, so the tests set now in seconds.
  TStatusModel model{[this] { return now; }};
  TFakeView view;
};

// With 1 item there is no pause button; with 2 there is, and 1 is left. A file name is cut from
// its path. A max of 2147483647 shows the total as "-", and text that is not a path is shown
// whole.
TEST_F(StatusModel, StartOfRunResetsAndShowsPauseOnlyForSeveralItems) {
  model.pos(1, 1, "/m/a.mp3", false, true);
  EXPECT_FALSE(model.texts().pausevisible);
  model.pos(1, 2, "/m/a.mp3", false, true);
  EXPECT_TRUE(model.texts().pausevisible);
  EXPECT_EQ(model.texts().pausecaption, "Pause      ");
  EXPECT_EQ(model.texts().aktuelledatei, "a.mp3");
  EXPECT_EQ(model.texts().zahl_rest, "1");
  EXPECT_EQ(model.texts().buttoncaption, "Abbrechen");
  model.pos(0, 2147483647, "text", false, true);
  EXPECT_EQ(model.texts().zahl_ges, "-");
  EXPECT_EQ(model.texts().aktuelledatei, "text");
}

// The run starts at 0 s; at 60 s pos is 300 of 1000. That gives 60/300 = 0.2 s per item ("200,00
// ms") and 300 per minute. The remaining 700 items at 0.2 s each take 140 s, shown as 00:02:20.
TEST_F(StatusModel, LinearStatistics) {
  model.pos(1, 1000, "f", false, true);
  now = 60;
  model.pos(300, 1000, "f", false, true);
  EXPECT_EQ(model.texts().zahlstat_dpd, "200,00 ms");
  EXPECT_EQ(model.texts().zahlstat_dpm, "300");
  EXPECT_EQ(model.texts().zahlstat_restzeit, "00:02:20 (lin.)");
  EXPECT_EQ(model.texts().progresspos, 300);
  EXPECT_EQ(model.texts().progressmax, 1000);
}

// At 20 s with 249 items there are no figures yet; at 31 s with 260 items there are. In the second
// run, at 100 s, 10 items still show "--" while 11 show a value.
TEST_F(StatusModel, StatisticsWaitFor250ItemsOr30Seconds) {
  model.pos(1, 1000, "f", false, true);
  now = 20;
  model.pos(249, 1000, "f", false, true);
  EXPECT_EQ(model.texts().zahlstat_dpd, "--");
  now = 31;
  model.pos(260, 1000, "f", false, true);
  EXPECT_NE(model.texts().zahlstat_dpd, "--");

  model.pos(1, 1000, "f", false, true);
  now = 100;
  model.pos(10, 1000, "f", false, true);  // 30 s but only 10 items
  EXPECT_EQ(model.texts().zahlstat_dpd, "--");
  model.pos(11, 1000, "f", false, true);
  EXPECT_NE(model.texts().zahlstat_dpd, "--");
}

// The fourth argument true selects the "exp." estimate, in which later items weigh more. The dpd
// of 40 ms is the 10 s between updates over the 250 items done in that window.
TEST_F(StatusModel, ExpectedStatistics) {
  model.pos(1, 1000, "f", true, true);
  now = 10;
  model.pos(250, 1000, "f", true, true);
  EXPECT_EQ(model.texts().zahlstat_restzeit, "--.--.-- (exp.)");  // last update was at 0
  EXPECT_EQ(model.texts().aktion.substr(0, 2), "--");
  // From 250 to 500 in 10 s: units done = sum of k from 501 to 750, left = sum of k up to 500.
  now = 20;
  model.pos(500, 1000, "f", true, true);
  const double seconds = 10.0 / static_cast<double>(summebis(501, 750)) * summebis(1, 500);
  EXPECT_EQ(model.texts().zahlstat_restzeit, restzeittext(seconds, true));
  EXPECT_EQ(model.texts().zahlstat_dpd, "40,00 ms");  // the window since the last update
}

// Two days is shown in days with one decimal; 86399 s as hh:mm:ss. Time per file switches to s,
// us, ns or ps with two decimals. summebis returns 0 when the start is past the end. It is 64-bit,
// so the sum up to 2147483647 fits.
TEST_F(StatusModel, Texts) {
  EXPECT_EQ(restzeittext(2 * 86400, false), "2,0 Tag(e) (lin.)");
  EXPECT_EQ(restzeittext(86399, false), "23:59:59 (lin.)");
  EXPECT_EQ(restzeittext(0, true), "--.--.-- (exp.)");
  EXPECT_EQ(zeitprodatei(2.5), "2,50 s");
  EXPECT_EQ(zeitprodatei(0.0005), "500,00 us");
  EXPECT_EQ(zeitprodatei(2e-9), "2,00 ns");
  EXPECT_EQ(zeitprodatei(5e-10), "500,00 ps");
  EXPECT_EQ(summebis(1, 100), 5050);
  EXPECT_EQ(summebis(5, 4), 0);
  EXPECT_EQ(summebis(1, 2147483647), 2305843008139952128LL);
}

// Each pauseclick toggles the caption between Pause and Weiter. closequery on a visible view
// aborts, ends the pause and clears the log. A new run through pos clears the abort. When the view
// is hidden, closequery does not abort.
TEST_F(StatusModel, PauseAndAbort) {
  model.pos(1, 10, "f", false, true);
  model.pauseclick();
  EXPECT_TRUE(model.checkpaused());
  EXPECT_EQ(model.texts().pausecaption, "Weiter     ");
  model.pauseclick();
  EXPECT_FALSE(model.checkpaused());

  model.pauseclick();
  model.addlog("/m/x.mp3", "kaputt");
  model.closequery();  // closing the window aborts the run
  EXPECT_TRUE(model.checkabbruch());
  EXPECT_FALSE(model.checkpaused());
  EXPECT_TRUE(model.texts().log.empty());
  model.pos(1, 10, "f", false, true);
  EXPECT_FALSE(model.checkabbruch());

  view.shown = false;
  model.closequery();  // a hidden frame is not aborted by a close
  EXPECT_FALSE(model.checkabbruch());
}

// With an empty log, closeframe closes the view and returns true. With a log entry it keeps the
// frame open, with a Schließen button and no pause button. Each entry is stored as its path, ">"
// plus the message, and an empty line.
TEST_F(StatusModel, CloseframeKeepsTheFrameForTheLog) {
  model.pos(1, 10, "f", false, true);
  EXPECT_TRUE(model.closeframe());
  EXPECT_TRUE(view.closed);
  model.pos(1, 10, "f", false, true);
  model.addlog("/m/x.mp3", "kaputt");
  EXPECT_FALSE(model.closeframe());
  EXPECT_FALSE(view.closed);
  EXPECT_EQ(model.texts().buttoncaption, "Schließen");
  EXPECT_FALSE(model.texts().pausevisible);
  EXPECT_EQ(model.texts().log, (std::vector<std::string>{"/m/x.mp3", ">kaputt", ""}));
}

// While hidden, the labels show "--" but the progress position keeps moving. Once shown again,
// setaktion pads the text to 100 characters: "Lese" plus 96 spaces.
TEST_F(StatusModel, AusblendenStopsLabelUpdates) {
  model.pos(1, 10, "/m/a.mp3", false, true);
  model.ausblendenclick(true);
  model.pos(5, 10, "/m/b.mp3", false, true);
  model.setaktion("Lese");
  EXPECT_EQ(model.texts().aktuelledatei, "--");
  EXPECT_EQ(model.texts().zahl_verarbeitet, "--");
  EXPECT_EQ(model.texts().aktion, "--");
  EXPECT_EQ(model.texts().progresspos, 5);  // the bar still moves
  model.ausblendenclick(false);
  model.setaktion("Lese");
  EXPECT_EQ(model.texts().aktion, "Lese" + std::string(96, ' '));
}

// now rises in 0.1 s steps, and messages are processed only once more than 0.25 s have passed
// since the last time. That happens at 0.3, 0.6 and 0.9 s. A pos with false never processes
// messages, however much time has passed.
TEST_F(StatusModel, MessagesAreProcessedAtMostFourTimesASecond) {
  model.pos(0, 10, "f", false, true);
  const int start = view.messages;
  for (int i = 1; i <= 10; ++i) {
    now += 0.1;
    model.pos(i + 1, 100, "f", false, true);
  }
  EXPECT_EQ(view.messages - start, 3);  // at 0.3, 0.6 and 0.9 s
  now += 1;
  model.pos(5, 100, "f", false, false);  // not asked to process messages
  EXPECT_EQ(view.messages - start, 3);
}

// The bar is 30 characters wide, so 5 of 10 fills 15 with '#'. Then come done/total, the remaining
// time, and aktion with its padding removed.
TEST(CliProgress, LineShowsBarCountsAndRemainingTime) {
  RStatusTexts texts;
  texts.progressmax = 10;
  texts.progresspos = 5;
  texts.zahl_ges = "10";
  texts.zahl_verarbeitet = "5";
  texts.zahlstat_restzeit = "00:00:07 (lin.)";
  texts.aktion = "Lese Dateien" + std::string(88, ' ');
  EXPECT_EQ(TCliProgressView::progressline(texts),
            "[###############...............] 5/10  Restzeit: 00:00:07 (lin.)  Lese Dateien");
}

// closeframe prints the full bar with 2/2, then each log entry as its path, ">" plus the message,
// and an empty line. In the message, CR LF and a lone CR each become one line break, while the CR
// inside the file name is kept.
TEST(CliProgress, PrintsTheLogWhenTheFrameStays) {
  std::FILE* out = std::tmpfile();
  TCliProgressView view(out, false);
  TStatusModel model;
  model.setview(&view);
  model.pos(1, 2, "a", false, false);
  model.addlog("/m/a.mp3", "kaputt");
  // A CR of a message (the line break of a dialog) would print over the line on a terminal;
  // the name of a file is its own.
  model.addlog("/m/b\r.flac", "Fehler:\r (V1)\r\nnoch");
  model.pos(2, 2, "b", false, false);
  model.closeframe();
  std::rewind(out);
  char buffer[512] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
  std::fclose(out);
  EXPECT_EQ(std::string(buffer, n),
            "[##############################] 2/2\n/m/a.mp3\n>kaputt\n\n"
            "/m/b\r.flac\n>Fehler:\n (V1)\nnoch\n\n");
}

}  // namespace
}  // namespace kb
