#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdio>

#include "common/qtbridge.h"
#include "dialogs/editordlg.h"
#include "foundation/toolbox.h"
#include "gui/guisupport.h"
#include "support/testsupport.h"

namespace kb::gui {
namespace {

// The user removes lines of the selection log and closes the window; the log's folder has been
// replaced by a plain file meanwhile, so the save fails whoever runs the test (root too).
TEST(EditorDlgSave, FailedSaveKeepsTheWindowAndTheEditedText) {
  test::TTempDir dir;
  test::TRecorder recorder;
  const std::string folder = dir.file("logs");
  forcefolder(folder);
  const std::string log = folder + "/dp_autowahl_log.txt";
  const std::string original =
      "\xEF\xBB\xBF# kopf\r\n/m/eins.mp3\r\n/m/zwei.mp3\r\n/m/drei.mp3\r\n";
  test::writefile(log, original);
  TEditorDlg editor;
  std::string edited;
  bool openafterfailure = false;
  bool changedafterfailure = false;
  std::vector<std::string> warnings;
  TWhenShown when(editor, [&] {
    // Whatever fails below, the window must not stay open and hang the test.
    struct TSchliessen {
      TEditorDlg& editor;
      test::TRecorder& recorder;
      ~TSchliessen() {
        if (!editor.isVisible()) return;
        recorder->answer(mr::no);
        QTest::keyClick(&editor, Qt::Key_Escape);
      }
    } schliessen{editor, recorder};
    QPlainTextEdit* edit = editor.edit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    edited = ss(edit->toPlainText());

    ASSERT_EQ(std::rename(folder.c_str(), dir.file("elsewhere").c_str()), 0);
    test::writefile(folder, "a file where the folder was");
    recorder->answer(mr::yes);  // "Die Datei wurde verändert, wollen Sie speichern?"
    QTest::keyClick(&editor, Qt::Key_Escape);
    openafterfailure = editor.isVisible();
    changedafterfailure = editor.changed();
    warnings = recorder->warnings();
    EXPECT_EQ(ss(edit->toPlainText()), edited);

    // With the folder back, the same close saves and ends the window.
    ASSERT_EQ(std::remove(folder.c_str()), 0);
    ASSERT_EQ(std::rename(dir.file("elsewhere").c_str(), folder.c_str()), 0);
    recorder->answer(mr::yes);
    QTest::keyClick(&editor, Qt::Key_Escape);
  });
  editor.Anzeigen(qs(log));
  EXPECT_EQ(edited, "# kopf\n/m/drei.mp3");
  EXPECT_TRUE(openafterfailure);
  EXPECT_TRUE(changedafterfailure);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("Die Datei " + log + " konnte nicht gespeichert werden!\r", 0), 0u)
      << warnings[0];
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(test::readfile(log), "\xEF\xBB\xBF# kopf\r\n/m/drei.mp3\r\n");
}

// Saving through a temporary file must not turn a linked log into a copy or change its mode.
TEST(EditorDlgSave, SaveWritesThroughALinkAndKeepsTheMode) {
  test::TTempDir dir;
  test::TRecorder recorder;
  const std::string real = dir.file("real.txt");
  const std::string link = dir.file("log.txt");
  test::writefile(real,
                  "\xEF\xBB\xBF"
                  "eins\r\n");
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  TEditorDlg editor;
  TWhenShown when(editor, [&] {
    // Ctrl+S is a window shortcut: it reaches the editor only once its window is active.
    editor.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
    QPlainTextEdit* edit = editor.edit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(edit, "s");
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    recorder->answer(mr::no);  // in case the save did not happen
    QTest::keyClick(&editor, Qt::Key_Escape);
  });
  editor.Anzeigen(qs(link));
  EXPECT_TRUE(recorder->entries().empty());
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(test::readfile(real),
            "\xEF\xBB\xBF"
            "einss\r\n");
}

}  // namespace
}  // namespace kb::gui
