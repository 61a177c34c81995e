/*
 * Tests TPhasenlauf, which runs a list of RPhase one after another over the rows of the file list
 * and ends each run through its hooks. Each phase built here records its preparation step, every
 * row, its end and a refusal into one mutex-guarded log, and records its rows in a per-phase list.
 * Rows arrive from two worker threads and everything else from the user-interface thread. runtoend
 * pumps the loop until the end hook has fired and the executer is idle. steps() then checks the
 * order of the phases and that each row lies inside its own phase.
 */
#include "functions/duplicates/phaserunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "functions/searchfixture.h"
#include "processing/executer.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"

namespace kb {
namespace {

// Six files are created in SetUp, so every phase that runs to completion must see exactly rows 0
// to 5, as listed in allrows.
constexpr std::int32_t rowcount = 6;

// Phases that write down what they do: their step, every row, their end and a refusal, in the
// order it happened (rows from the workers, the rest from the user-interface thread).
class PhaseRunner : public test::TSearchFixture {
 protected:
  void SetUp() override {
    TSearchFixture::SetUp();
    for (std::int32_t r = 0; r < rowcount; ++r)
      file("f" + std::to_string(r) + ".mp3", "content " + std::to_string(r));
  }

  // The lock is shared with the row routine, which appends from worker threads, so entries from
  // both sides land in one consistent order.
  void note(const std::string& what) {
    std::lock_guard guard(lock);
    log.push_back(what);
  }

  // Phase n; its routine aborts the run at row `abortat` and records rows 0 and 1 as a pair at
  // row `pairat`.
  RPhase phase(int n, std::int32_t abortat = -1, std::int32_t pairat = -1) {
    RPhase p;
    p.caption = "Phase " + std::to_string(n);
    p.aktion = "Aktion " + std::to_string(n);
    // Returning true lets the phase go on to its rows; tests that need a refusal replace this
    // routine with one that returns false.
    p.vorbereiten = [this, n] {
      note("step " + std::to_string(n));
      return true;
    };
    // The pair is added before the lock is taken. For example, phase(2, -1, 3) never aborts and
    // records rows 0 and 1 as a pair while handling row 3, which gives saved() one entry.
    p.zeile = [this, n, abortat, pairat](std::int32_t row, Rthreadrundata&, bool&) {
      if (row == pairat) addfilepair(0, 1);
      std::lock_guard guard(lock);
      log.push_back("row " + std::to_string(n));
      rows[n].push_back(row);
      // Returning false at row abortat aborts the run; the default of -1 matches no row.
      return row != abortat;
    };
    p.danach = [this, n] { note("after " + std::to_string(n)); };
    p.nichtgestartet = [this, n] { note("refused " + std::to_string(n)); };
    return p;
  }

  // Two threads make the row order nondeterministic, which is why rows are compared through
  // sortedrows. The ende hook counts endings so that a second end would fail the endings checks.
  bool start(std::vector<RPhase> phasen, RLauf lauf = {}) {
    lauf.threads = 2;
    lauf.hooks.functionstarted = [this] { active = true; };
    lauf.hooks.functionended = [this] { active = false; };
    lauf.hooks.ende = [this](bool ok) {
      ++endings;
      finished = ok;
    };
    return runner.start(std::move(lauf), std::move(phasen));
  }

  // Until the run has ended and the executer is idle, so that a second end would be seen.
  void runtoend() {
    // Waiting for the executer to go idle as well as for the first end keeps late callbacks from
    // slipping past the assertions.
    loop->rununtil([&] { return endings > 0 && !multicoreactive(); });
  }

  std::vector<std::int32_t> sortedrows(int n) {
    std::vector<std::int32_t> result = rows[n];
    std::sort(result.begin(), result.end());
    return result;
  }

  // The log without the rows, and the phase of each row entry checked against its neighbours:
  // a row of phase n lies between "step n" and "after n".
  std::vector<std::string> steps() {
    // open holds the number of the phase between its "step" and "after" entries. A log of "step
    // 2", "row 2", "after 2" matches, while a row logged after "after 2" would be compared with an
    // empty open and fail.
    std::vector<std::string> result;
    std::string open;
    for (const std::string& entry : log) {
      if (entry.rfind("row ", 0) == 0) {
        EXPECT_EQ(open, entry.substr(4)) << "a row outside its phase";
        continue;
      }
      if (entry.rfind("step ", 0) == 0) open = entry.substr(5);
      if (entry.rfind("after ", 0) == 0) open.clear();
      result.push_back(entry);
    }
    return result;
  }

  static std::string aktion() { return std::string(trim(statusframe().texts().aktion)); }

  TPhasenlauf runner;
  std::mutex lock;
  std::vector<std::string> log;
  std::map<int, std::vector<std::int32_t>> rows;
  bool active = false;
  // Counts calls of the ende hook; every test that starts a run expects exactly one.
  int endings = 0;
};

const std::vector<std::int32_t> allrows{0, 1, 2, 3, 4, 5};

TEST_F(PhaseRunner, PhasesRunInTheirOrderOverEveryRowAndTheResultIsSaved) {
  // Only phase 2 records a pair, so the single saved result comes from the last phase, and the
  // caption left behind is "Phase 2".
  ASSERT_TRUE(start({phase(0), phase(1), phase(2, -1, 3)}));
  EXPECT_TRUE(runner.running());
  runtoend();
  EXPECT_EQ(steps(), (std::vector<std::string>{"step 0", "after 0", "step 1", "after 1", "step 2",
                                               "after 2"}));
  for (int n = 0; n < 3; ++n) EXPECT_EQ(sortedrows(n), allrows) << "phase " << n;
  EXPECT_EQ(endings, 1);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(active);
  EXPECT_FALSE(runner.running());
  EXPECT_EQ(statusframe().texts().caption, "Phase 2");
  EXPECT_EQ(aktion(), "Abgeschlossen");
  EXPECT_EQ(saved().size(), 1u);
}

// What the status window is told: shown, closed, and each new caption and action.
class TFrameLog : public iStatusView {
 public:
  bool visible() const override { return true; }
  void show() override { events.push_back("show"); }
  void processmessages() override {}
  // Only changes are logged, and the action is compared trimmed, so a repeated refresh with the
  // same texts adds no events.
  void refresh(const RStatusTexts& texts) override {
    if (texts.caption != caption) events.push_back("caption " + texts.caption);
    if (trim(texts.aktion) != aktion) events.push_back("aktion " + trim(texts.aktion));
    caption = texts.caption;
    aktion = trim(texts.aktion);
  }
  void finish(bool close) override { events.push_back(close ? "close" : "finish"); }

  std::vector<std::string> events;
  std::string caption;
  std::string aktion;
};

TEST_F(PhaseRunner, TheFrameOpensEachPhaseInItsOrder) {
  TFrameLog view;
  // Only what changes from the frame as an earlier run left it.
  view.caption = statusframe().texts().caption;
  view.aktion = trim(statusframe().texts().aktion);
  statusframe().setview(&view);
  // zeigenvorher makes the frame show before preparation, so "show" comes ahead of "aktion
  // Vorbereitung" and the phase caption.
  RPhase first = phase(0);
  first.zeigenvorher = true;
  first.vorbereiten = [] {
    statusframe().setaktion("Vorbereitung");
    return true;
  };
  RPhase second = phase(1);
  second.abschliessen = true;
  const bool started = start({first, second});
  if (started) runtoend();
  // The view is detached before the assertions so that a failed start cannot leave the frame
  // pointing at this local view after it is destroyed.
  statusframe().setview(nullptr);
  ASSERT_TRUE(started);
  EXPECT_EQ(view.events, (std::vector<std::string>{
                             "show", "aktion Vorbereitung", "caption Phase 0", "aktion Aktion 0",
                             "aktion Abgeschlossen", "close", "caption Phase 1", "show",
                             "aktion Aktion 1", "aktion Abgeschlossen", "close"}));
}

TEST_F(PhaseRunner, AnAbortStopsBeforeTheNextPhaseAndSavesNothing) {
  // The pair found before the abort is not saved: only the last phase saves.
  ASSERT_TRUE(start({phase(0, 2, 0), phase(1), phase(2)}));
  runtoend();
  EXPECT_EQ(steps(), (std::vector<std::string>{"step 0", "after 0"}));
  EXPECT_TRUE(rows[1].empty());
  EXPECT_TRUE(rows[2].empty());
  EXPECT_EQ(endings, 1);
  EXPECT_FALSE(finished);
  EXPECT_FALSE(active);
  EXPECT_FALSE(runner.running());
  EXPECT_EQ(statusframe().texts().caption, "Phase 0");
  EXPECT_EQ(aktion(), "Abgebrochen");
  EXPECT_FALSE(fileexists(dpworkfile()));
}

TEST_F(PhaseRunner, APhaseMayGoOnAfterAnAbort) {
  RPhase first = phase(0, 2);
  // Returning true from nachabbruch continues with the next phase, so the run ends as finished
  // even though phase 0 aborted.
  first.nachabbruch = [this] {
    note("asked");
    return true;
  };
  ASSERT_TRUE(start({first, phase(1)}));
  runtoend();
  EXPECT_EQ(steps(), (std::vector<std::string>{"step 0", "after 0", "asked", "step 1", "after 1"}));
  EXPECT_EQ(sortedrows(1), allrows);
  EXPECT_EQ(endings, 1);
  EXPECT_TRUE(finished);
}

TEST_F(PhaseRunner, AnAbortOfTheLastPhaseSavesWhatWasFound) {
  // Phase 1 adds the pair at row 0 before returning false for that same row, so a pair exists to
  // be saved although the run reports not finished.
  ASSERT_TRUE(start({phase(0), phase(1, 0, 0)}));
  runtoend();
  EXPECT_EQ(steps(), (std::vector<std::string>{"step 0", "after 0", "step 1", "after 1"}));
  EXPECT_EQ(endings, 1);
  EXPECT_FALSE(finished);
  EXPECT_FALSE(active);
  EXPECT_EQ(aktion(), "Abgebrochen");
  EXPECT_EQ(saved().size(), 1u);
}

TEST_F(PhaseRunner, ARefusedStepEndsTheRun) {
  RPhase second = phase(1);
  // A false preparation calls the phase's nichtgestartet ("refused 1") instead of running rows or
  // "after 1", and phase 2 is skipped.
  second.vorbereiten = [this] {
    note("step 1");
    return false;
  };
  ASSERT_TRUE(start({phase(0), second, phase(2)}));
  runtoend();
  EXPECT_EQ(steps(), (std::vector<std::string>{"step 0", "after 0", "step 1", "refused 1"}));
  EXPECT_TRUE(rows[1].empty());
  EXPECT_EQ(endings, 1);
  EXPECT_FALSE(finished);
  EXPECT_FALSE(active);
  EXPECT_FALSE(runner.running());
}

TEST_F(PhaseRunner, ARefusedFirstStepIsNoStart) {
  RPhase first = phase(0);
  first.vorbereiten = [] { return false; };
  RLauf lauf;
  bool cleaned = false;
  bool tookoptions = false;
  lauf.anfang = [&] { tookoptions = true; };
  lauf.nichtgestartet = [&] { cleaned = true; };
  // When the first phase refuses, start itself returns false: anfang and the run's nichtgestartet
  // are called, but the ende hook never fires, so endings stays 0.
  EXPECT_FALSE(start({first, phase(1)}, std::move(lauf)));
  EXPECT_TRUE(tookoptions);
  EXPECT_TRUE(cleaned);
  EXPECT_FALSE(active);
  EXPECT_FALSE(runner.running());
  EXPECT_EQ(endings, 0);
  EXPECT_TRUE(rows.empty());
}

TEST_F(PhaseRunner, AnEmptyFileListStartsNothing) {
  // With the file list reset, start refuses before anfang runs and before any phase logs anything,
  // and only the information message is recorded.
  ar_Dateien_init();
  RLauf lauf;
  bool tookoptions = false;
  lauf.anfang = [&] { tookoptions = true; };
  EXPECT_FALSE(start({phase(0)}, std::move(lauf)));
  EXPECT_FALSE(tookoptions);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information),
            std::vector<std::string>{
                "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!"});
}

}  // namespace
}  // namespace kb
