/*
 * Drives the content comparison end to end through the real main window. Four audio files go into
 * a temporary folder, then the test clicks the function, the folder and the start button, and
 * polls the status frame's log until the run ends. The environment variables send the program's
 * data into a temporary folder, so the work file checked at the end lands there too. The
 * dispatcher is set before any window exists and cleared only after the form's block has closed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/mainform.h"
#include "app/mainprogram.h"
#include "common/pagehost.h"
#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "common/statusframe.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/meldung.h"
#include "foundation/toolbox.h"
#include "gui/guisupport.h"
#include "pages/menue.h"
#include "pages/verzeichniswahlpage.h"
#include "processing/assistant.h"
#include "processing/programstart.h"
#include "support/testsupport.h"

namespace kb::gui {
namespace {

// At the end of a content search the status frame stays open and names every file that got no
// fingerprint, with the reason, and their count.
TEST(ContentSearchPage, FilesWithoutFingerprintAreShownAtTheEnd) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  test::TEnvVar config{"XDG_CONFIG_HOME", data.path().c_str()};
  test::TRecorder recorder;
  setuidispatcher(std::make_shared<TQtDispatcher>());
  const std::string samples = test::swellingnoise(60);
  test::writefile(media.file("noise.wav"), test::pcmwav(1, 16, 8000, samples));
  // Same samples plus two bytes, so this copy and noise.wav both decode; they are the two of four
  // files that the summary leaves out.
  test::writefile(media.file("noise copy.wav"), test::pcmwav(1, 16, 8000, samples + "\1\1"));
  test::writefile(media.file("short.wav"), test::pcmwav(1, 16, 8000, test::swellingnoise(8)));
  // Only the four-byte tag and no stream, so decoding fails with the init error checked below.
  test::writefile(media.file("song.flac"), "fLaC");
  ASSERT_TRUE(programstart());
  registerallpages();
  {
    TMainform main;
    main.show();
    // Step 1: the function; step 2: the folder; step 3: the search page's start button.
    auto* funktion = pollfind<QPushButton>(
        [&main] { return main.findChild<QPushButton*>("TDI_funktion_dpinhaltsvergleich"); });
    ASSERT_NE(funktion, nullptr);
    funktion->click();
    auto* wahl = pollfind<TDI_Verzeichniswahl>([] {
      return dynamic_cast<TDI_Verzeichniswahl*>(pagehost::currentpage("TDI_Verzeichniswahl"));
    });
    ASSERT_NE(wahl, nullptr);
    wahl->verzeichnishinzufuegen(qs(media.path()));
    wahl->findChild<QPushButton*>("btn_weiter")->click();
    auto* start = pollfind<QPushButton>([] {
      TCWPage* page = pagehost::currentpage("TDI_funktion_dpinhaltsvergleich");
      return page != nullptr ? page->findChild<QPushButton*>("b_inhaltsvergleich_start") : nullptr;
    });
    ASSERT_NE(start, nullptr);
    // Set before the click so that a message shown by the start is answered with yes instead of
    // waiting for the user.
    recorder->answer(mr::yes);
    start->click();

    Tstatusframe& frame = statusframewindow();
    auto* button = frame.findChild<QPushButton*>("btnAbbruchSchliessen");
    auto* log = frame.findChild<QPlainTextEdit*>("log_memo");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(log, nullptr);
    const std::string summary = "2 von 4 Dateien konnten nicht analysiert werden";
    // Waits up to 20000 ms for both conditions at once, because the summary alone could already be
    // written while the function is still active; on timeout the log is printed with the failure.
    EXPECT_NE(pollfind<QPlainTextEdit>(
                  [&] {
                    return !assistant::functionactive() && log->toPlainText().toStdString().find(
                                                               summary) != std::string::npos
                               ? log
                               : nullptr;
                  },
                  20000),
              nullptr)
        << log->toPlainText().toStdString();
    const std::string text = log->toPlainText().toStdString();
    EXPECT_NE(text.find(media.file("short.wav") + "\n>decode result fehler (length)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(media.file("song.flac") + "\n>acm decode init error"), std::string::npos)
        << text;
    EXPECT_NE(text.find(">Sie wurden mit keiner anderen Datei verglichen."), std::string::npos);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(button->text().toStdString(), "Schließen");
    // The work file stays after the run; with APPDATA pointed at data it is found under Kestrelbox
    // there.
    EXPECT_TRUE(fileexists(pfadplus(pfadplus(data.path(), "Kestrelbox"), "dp_work.tmp")));
    button->click();
    // The frame is returned only once it is hidden, so a non-null result means the close button
    // closed it.
    EXPECT_NE(pollfind<Tstatusframe>([&] { return frame.isVisible() ? nullptr : &frame; }),
              nullptr);
    main.close();
  }
  // Runs after the block, so the main form is already destroyed when the dispatcher is cleared.
  setuidispatcher(nullptr);
}

}  // namespace
}  // namespace kb::gui
