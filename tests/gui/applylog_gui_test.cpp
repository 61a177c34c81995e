/*
 * GUI tests that carry out the selection log of the duplicate search through the buttons of the
 * evaluation page. Each test saves a duplicate result of a given kind, opens the page and clicks
 * the selection button, which writes the log file. It then clicks delete or move and checks the
 * files, the log and the messages. Questions go to a recorder that answers with queued answers in
 * order. A polling timer reads and closes the status dialog that waits at the end of a run. The
 * choice of the target folder is replaced by a hook that counts its calls.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>

#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "common/statusframe.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/searchsupport.h"
#include "gui/guisupport.h"
#include "pages/dpauswerten.h"
#include "platform/fileops.h"
#include "processing/programstart.h"
#include "support/testsupport.h"
#include "tables/textfile.h"
#include "tables/workinglists.h"

// Carrying out the selection log from the evaluation page, by its buttons.
namespace kb::gui {
namespace {

// Takes the text of the status dialog when it waits at the end of a run, and closes it.
class TStatusReader {
 public:
  TStatusReader() {
    // Every 20 ms it looks for a visible modal status dialog, copies the text of its MemoObj log,
    // and accepts the dialog so the run can return.
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<TStatusdlg*>(top);
        if (dialog == nullptr || !dialog->isVisible() || !dialog->isModal()) continue;
        text = dialog->findChild<QPlainTextEdit*>("MemoObj")->toPlainText().toStdString();
        dialog->accept();
      }
    });
    poll_.start(20);
  }
  std::string text;

 private:
  QTimer poll_;
};

class ApplyLogPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // A Qt dispatcher is set before programstart, and the program start must succeed before any
    // page is built.
    setuidispatcher(std::make_shared<TQtDispatcher>());
    ASSERT_TRUE(programstart());
    ar_doppelt_init();
  }
  void TearDown() override { setuidispatcher(nullptr); }

  std::string make(const std::string& name, const std::string& content) {
    const std::string path = media.file(name);
    forcefolder(ordnervon(path));
    test::writefile(path, content);
    return path;
  }
  // A saved result of the kind, as the search would leave it.
  void result(const std::vector<std::string>& group, RErgebnisart art) {
    // Stores each file of the group as a pair with the first one, with sizes taken from disk, then
    // records the kind and saves the result.
    ar_doppelt_clear();
    for (std::size_t k = 1; k < group.size(); ++k)
      ar_doppelt_addpair(group[0], "", std::to_string(dateigroesse(group[0])), group[k], "",
                         std::to_string(dateigroesse(group[k])), "", "");
    merkeergebnisart(art);
    savedoppelt();
  }
  void click(const char* name) {
    auto* button = page->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    // A disabled button fails the test, since a click on it would do nothing without a sign.
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The selection through the page's own button.
  void select() {
    // The hooks replace the log viewer and the folder dialog, so the test sees which log is shown
    // and returns the temporary target.
    page = std::make_unique<TDI_dpAuswerten>(nullptr);
    page->logzeigen = [this](const QString& file) { shown = file; };
    page->zielwaehlen = [this](QWidget*) {
      ++targetasked;
      return qs(target.path());
    };
    page->show();
    ASSERT_TRUE(pollfor([this] { return page->isVisible(); }));
    click("auto_auswahlfortsetzen");
    // The continued selection must have written and shown the log under this file name.
    ASSERT_TRUE(shown.endsWith("dp_autowahl_log.txt"));
  }
  std::vector<std::string> confirmations() {
    return recorder->texts(TRecordingMessages::RKind::confirmation);
  }

  test::TTempDir data;
  test::TTempDir media;
  test::TTempDir target;
  // Both config locations point to the temporary data folder, so programstart reads and writes
  // nothing outside it.
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  test::TEnvVar config{"XDG_CONFIG_HOME", data.path().c_str()};
  test::TRecorder recorder;
  std::unique_ptr<TDI_dpAuswerten> page;
  QString shown;
  int targetasked = 0;
};

// Two recordings of equal size: the size mode groups them, and deleting or moving asks once more,
// naming the risk.
TEST_F(ApplyLogPage, ASizeOnlyResultAsksOnceMore) {
  const auto first = make("one/a.mp3", std::string(3000, 'a'));
  // Same size, different content: a size-only search still groups them.
  const auto second = make("two/a.mp3", std::string(3000, 'z'));
  result({first, second}, RErgebnisart::groesse);
  select();
  const std::string risk =
      "Das Ergebnis der Duplikatsuche stammt aus der Suche nur nach gleicher Dateigröße (sehr "
      "unsicher): der Inhalt der Dateien wurde nicht verglichen, Dateien gleicher Größe können "
      "verschiedene Aufnahmen sein.\n\rWollen Sie die Dateien trotzdem löschen bzw. verschieben?";

  // For each button the answers are yes, then no. Both questions are asked, the second names the
  // risk, and the no leaves both files and the log in place.
  for (const char* button : {"auto_loeschen", "auto_verschieben"}) {
    recorder->answer(mr::yes);
    recorder->answer(mr::no);
    const std::size_t asked = confirmations().size();
    click(button);
    ASSERT_EQ(confirmations().size(), asked + 2) << button;
    EXPECT_EQ(confirmations().back(), risk) << button;
    EXPECT_TRUE(fileexists(first));
    EXPECT_TRUE(fileexists(second));
    EXPECT_TRUE(fileexists(dpautowahlfile()));
  }
  // Both refusals come before the target folder would be asked for.
  EXPECT_EQ(targetasked, 0);  // refused before the target is chosen

  TStatusReader status;
  recorder->answer(mr::yes);
  // Two yeses carry out the deletion. Exactly one of the two files goes, and the fully done log is
  // removed.
  recorder->answer(mr::yes);
  click("auto_loeschen");
  EXPECT_EQ(confirmations().back(), risk);
  EXPECT_TRUE(pollfor([&] { return !status.text.empty(); }));
  EXPECT_NE(fileexists(first), fileexists(second));
  EXPECT_FALSE(fileexists(dpautowahlfile()));
  EXPECT_NE(status.text.find("*** Vorgang abgeschlossen"), std::string::npos) << status.text;
}

// A result of the search by content asks no more, and a line the user added is skipped with a
// line in the status dialog; the log keeps it.
TEST_F(ApplyLogPage, SkippedLinesAreShownAndStayInTheLog) {
  const auto keep = make("a/keep.mp3", std::string(3000, 'k'));
  const auto copy = make("b/copy.mp3", std::string(3000, 'k'));
  const auto outside = make("c/outside.mp3", std::string(3000, 'k'));
  result({keep, copy}, RErgebnisart::inhalt);
  select();
  std::vector<std::string> lines;
  {
    TTextFileReader reader(dpautowahlfile());
    while (!reader.EndOfFile()) lines.push_back(reader.ReadLine());
  }
  // The outside file is put just before the copy's line, so it is read as a file of the kept
  // file's group although the result does not hold it.
  lines.insert(std::find(lines.begin(), lines.end(), copy), outside);
  {
    TTextFileWriter writer(dpautowahlfile(), false);
    for (const auto& line : lines) writer.WriteLine(line);
    writer.close();
  }
  TStatusReader status;
  recorder->answer(mr::yes);
  const std::size_t asked = confirmations().size();
  click("auto_loeschen");
  // A result of the content search asks only the single usual question.
  EXPECT_EQ(confirmations().size(), asked + 1);
  EXPECT_TRUE(pollfor([&] { return !status.text.empty(); }));
  EXPECT_FALSE(fileexists(copy));
  EXPECT_TRUE(fileexists(outside));
  EXPECT_TRUE(fileexists(keep));
  for (const std::string& expected :
       {"Übersprungen (nicht in der Gruppe der behaltenen Datei im Ergebnis der Duplikatsuche): " +
            outside,
        std::string("Nicht ausgeführte Einträge: 1 (sie bleiben im Log)")})
    EXPECT_NE(status.text.find(expected), std::string::npos) << status.text;
  ASSERT_TRUE(fileexists(dpautowahlfile()));
  // The skipped line stays in the log as its own CRLF line, and the button stays enabled for
  // another attempt.
  EXPECT_NE(test::readfile(dpautowahlfile()).find("\r\n" + outside + "\r\n"), std::string::npos);
  EXPECT_TRUE(page->findChild<QPushButton*>("auto_loeschen")->isEnabled());
}

// Moving with the folder structure: a file whose place in the target is taken is reported with
// its target and stays in the log; the others are moved.
TEST_F(ApplyLogPage, AFailedMoveIsShownWithItsTarget) {
  const auto keep = make("a/keep.mp3", std::string(3000, 'k'));
  const auto copy = make("b/copy.mp3", std::string(3000, 'k'));
  const auto keep2 = make("a/keep2.mp3", std::string(2000, 'l'));
  const auto copy2 = make("c/copy2.mp3", std::string(2000, 'l'));
  ar_doppelt_clear();
  ar_doppelt_addpair(keep, "", "3000", copy, "", "3000", "", "");
  ar_doppelt_addpair(keep2, "", "2000", copy2, "", "2000", "", "");
  merkeergebnisart(RErgebnisart::inhalt);
  savedoppelt();
  select();
  // Moving keeps the folder structure, so the target is the target folder plus the whole source
  // path. Writing a file there first blocks the move of the copy.
  const std::string occupied = target.path() + copy;
  forcefolder(ordnervon(occupied));
  test::writefile(occupied, "already here");
  TStatusReader status;
  recorder->answer(mr::yes);
  click("auto_verschieben");
  // The target folder is asked for exactly once for the whole run.
  EXPECT_EQ(targetasked, 1);
  EXPECT_TRUE(pollfor([&] { return !status.text.empty(); }));
  EXPECT_TRUE(fileexists(copy));
  EXPECT_EQ(test::readfile(occupied), "already here");
  EXPECT_TRUE(fileexists(target.path() + copy2));
  // The report names the source and the occupied target of the failed move.
  EXPECT_NE(status.text.find(copy + " -> " + occupied), std::string::npos) << status.text;
  EXPECT_NE(status.text.find("Nicht ausgeführte Einträge: 1 (sie bleiben im Log)"),
            std::string::npos)
      << status.text;
  const std::string left = test::readfile(dpautowahlfile());
  // Only the failed entry remains in the log; the moved one is gone.
  EXPECT_NE(left.find("\r\n" + copy + "\r\n"), std::string::npos);
  EXPECT_EQ(left.find("\r\n" + copy2 + "\r\n"), std::string::npos);
}

// The question that deletes the listed files for good, in its real window: Enter, the answer a
// hurried user gives, deletes nothing.
TEST_F(ApplyLogPage, EnterAtTheDeleteQuestionDeletesNothing) {
  const auto keep = make("a/keep.mp3", std::string(3000, 'k'));
  const auto copy = make("b/copy.mp3", std::string(3000, 'k'));
  result({keep, copy}, RErgebnisart::inhalt);
  select();
  const std::string log = test::readfile(dpautowahlfile());
  // The real message windows replace the recorder for this test, and the previous messages are put
  // back afterwards.
  auto previous = setmessages(std::make_shared<TQtMessages>());
  QString asked;
  QTimer enter;
  QObject::connect(&enter, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(top);
      if (box == nullptr || !box->isVisible()) continue;
      asked = box->text();
      // Return goes to the focused widget, normally the default button, as a hurried user would
      // press it.
      QTest::keyClick(box->focusWidget() != nullptr ? box->focusWidget() : box, Qt::Key_Return);
    }
  });
  enter.start(20);
  click("auto_loeschen");
  enter.stop();
  setmessages(previous);
  // The question must say that the files do NOT go to the recycle bin.
  EXPECT_TRUE(asked.contains("NICHT in den Papierkorb")) << ss(asked);
  EXPECT_TRUE(fileexists(copy));
  EXPECT_TRUE(fileexists(keep));
  // The log must stay the same byte for byte when Enter refuses the deletion.
  EXPECT_EQ(test::readfile(dpautowahlfile()), log);
}

}  // namespace
}  // namespace kb::gui
