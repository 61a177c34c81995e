/*
 * Tests the text editor dialog. Each test writes a file into a temporary folder and opens it with
 * `Anzeigen` through `shown`. It then acts on the window from a timer once the window is visible,
 * because `Anzeigen` returns only after the window has closed. The recorder collects the dialog's
 * questions and information messages and supplies answers that were queued in advance.
 */
#include "dialogs/editordlg.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include "common/qtbridge.h"
#include "gui/guisupport.h"
#include "support/testsupport.h"

namespace kb::gui {
namespace {

// Opens the file, runs `act` once the window shows.
void shown(TEditorDlg& editor, const std::string& file, const std::function<void()>& act) {
  // The watcher must exist before `Anzeigen` is called. Its timer then runs `act` inside the
  // window's own event loop.
  TWhenShown when(editor, act);
  editor.Anzeigen(qs(file));
}

TEST(EditorDlg, EditedLogIsSavedAsUtf8AfterTheQuestion) {
  test::TTempDir dir;
  test::TRecorder recorder;
  const std::string log = dir.file("dp_autowahl_log.txt");
  test::writefile(log, "\xEF\xBB\xBF# kopf\r\n/m/eins.mp3\r\n/m/zwei.mp3\r\n/m/drei.mp3\r\n");
  TEditorDlg editor;
  std::string caption;
  // The answer is queued before the window opens, so the save question that `close` raises is
  // answered yes and the file is written.
  recorder->answer(mr::yes);
  shown(editor, log, [&] {
    caption = ss(editor.windowTitle());
    EXPECT_FALSE(editor.changed());
    QTextCursor cursor(editor.edit()->document()->findBlockByNumber(1));
    // Block 1 is the line after the header. Moving down two blocks with the anchor kept selects
    // "/m/eins.mp3" and "/m/zwei.mp3" with their line breaks, so only "# kopf" and "/m/drei.mp3"
    // remain.
    cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
    cursor.removeSelectedText();
    editor.close();
  });
  EXPECT_EQ(caption, "dp_autowahl_log.txt - Editor");
  const auto questions = recorder->entries();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "Die Datei wurde verändert, wollen Sie speichern?");
  EXPECT_EQ(test::readfile(log), "\xEF\xBB\xBF# kopf\r\n/m/drei.mp3\r\n");
}

TEST(EditorDlg, SearchesDownwardsFromTheCursor) {
  test::TTempDir dir;
  test::TRecorder recorder;
  const std::string file = dir.file("text.txt");
  test::writefile(file, "alpha\nbeta\ngamma\n");
  TEditorDlg editor;
  // Replaces the search prompt, so no input dialog appears; `ok` set to true counts as a confirmed
  // entry.
  editor.suchtextfragen = [](QWidget*, bool& ok) {
    ok = true;
    return QString("beta");
  };
  int found = -1;
  shown(editor, file, [&] {
    editor.actSuchen();
    found = editor.edit()->textCursor().selectionStart();
    editor.actSuchen();  // only above the cursor now
    editor.close();
  });
  // "beta" starts at character 6: the five letters of "alpha" plus its line break.
  EXPECT_EQ(found, 6);
  const auto infos = recorder->texts(TRecordingMessages::RKind::information);
  // Only the second search reports a miss, because it starts after the found "beta" and nothing
  // below matches.
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0],
            "Der Suchtext wurde nicht gefunden! (Es wurde von der aktuellen "
            "Cursorposition abwärts gesucht)");
}

}  // namespace
}  // namespace kb::gui
