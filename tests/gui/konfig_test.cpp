/*
 * Tests the settings dialog. Each test shows it with `shown`, which clicks its buttons by object
 * name from a zero-delay timer, and then checks the global settings and the recorded messages. The
 * fixture copies the settings before each test and restores the copy afterwards, so values a test
 * stores through Ok do not reach later tests.
 */
#include "dialogs/konfig.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "foundation/settings.h"
#include "support/testsupport.h"

namespace kb::gui {
namespace {

// Runs `act` on the dialog once it is shown, then shows it; the result of `anzeigen`.
bool shown(TfrmKonfig& dialog, const std::function<void()>& act) {
  // A zero-delay single shot fires only once an event loop runs, which happens while `anzeigen`
  // shows the dialog. The dialog is the timer's context, so Qt drops the call if the dialog is
  // destroyed first.
  QTimer::singleShot(0, &dialog, act);
  return dialog.anzeigen();
}

void click(TfrmKonfig& dialog, const char* name) {
  dialog.findChild<QPushButton*>(name)->click();
}

class Konfig : public ::testing::Test {
 protected:
  void SetUp() override { saved = settings(); }
  void TearDown() override { settings() = saved; }
  RSettings saved;
  test::TRecorder recorder;
};

TEST_F(Konfig, PresetWithOkTakesEverythingOverAndCancelNothing) {
  settings().extdecodercmd = "old \"quoted\" %i %o";
  settings().extdecodertempdir = "/work/dir/";
  TfrmKonfig dialog;
  // The setting is shown with its quotes.
  EXPECT_FALSE(shown(dialog, [&] {
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edtExtDecoderCmd")->text(), "old \"quoted\" %i %o");
    click(dialog, "btnVoreinstellung1");
    click(dialog, "btnAbbrechen");
  }));
  EXPECT_EQ(settings().extdecodercmd, "old \"quoted\" %i %o");
  EXPECT_FALSE(settings().extdecoderverwenden);
  EXPECT_TRUE(settings().extencodercmd.empty());

  // The same dialog object is shown a second time. Preset 2 followed by Ok returns true and stores
  // the preset's fields in the settings.
  EXPECT_TRUE(shown(dialog, [&] {
    click(dialog, "btnVoreinstellung2");
    click(dialog, "btnOk");
  }));
  EXPECT_TRUE(settings().extdecoderverwenden);
  EXPECT_TRUE(settings().extdecoderpipemodus);
  EXPECT_NE(settings().extdecodercmd.find("ffmpeg\" -loglevel quiet -i \"%i\""), std::string::npos);
  EXPECT_EQ(settings().extdecoderpipeoutparam, "pipe:1");
  EXPECT_EQ(settings().extdecodertempdir, "/work/dir/");  // the preset keeps the folder
  EXPECT_EQ(settings().extencoderformats, "wav;mp3;ogg;flac;aac;wma");
  EXPECT_EQ(settings().extencoderparamout, "-y \"%o\"");
  const auto infos = recorder->texts(TRecordingMessages::RKind::information);
  // Two information messages are expected; only the opening of the first is checked.
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].rfind("Aufruf für Decoder/Encoder wurde eingefügt.", 0), 0u);
}

TEST_F(Konfig, ExternalDecoderWithoutCommandKeepsTheSettings) {
  settings().extdecodercmd = "keep %i %o";
  TfrmKonfig dialog;
  // The external decoder is chosen with a command of only spaces. Ok then gives the information
  // checked below, `anzeigen` returns false, and the earlier command stays stored with the decoder
  // unused.
  EXPECT_FALSE(shown(dialog, [&] {
    dialog.findChild<QRadioButton*>("rgExtDecoder")->setChecked(true);
    dialog.findChild<QLineEdit*>("edtExtDecoderCmd")->setText("   ");
    click(dialog, "btnOk");
  }));
  EXPECT_EQ(settings().extdecodercmd, "keep %i %o");
  EXPECT_FALSE(settings().extdecoderverwenden);
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information),
            std::vector<std::string>{"Kein externer Decoder konfiguriert"});
}

TEST_F(Konfig, TestButtonTriesTheFieldsOnAChosenFile) {
  test::TTempDir dir;
  const std::string wav = dir.file("a.wav");
  // The 800 bytes of '\1' are mono 16-bit samples at 8000 Hz: 400 samples, that is 50 ms of audio.
  test::writefile(wav, test::pcmwav(1, 16, 8000, std::string(800, '\1')));
  TfrmKonfig dialog;
  // Replaces the file chooser, so the test button receives the WAV without a file dialog.
  dialog.testdateiwaehlen = [&](QWidget*) { return QString::fromStdString(wav); };
  shown(dialog, [&] {
    // `cat` writes the chosen file unchanged to its output. In pipe mode the test therefore reads
    // the WAV data back, and the second information reports the data as PCM.
    dialog.findChild<QLineEdit*>("edtExtDecoderCmd")->setText("cat %i");
    dialog.findChild<QLineEdit*>("edtExtDecoderPipeParam")->setText("pipe:1");
    dialog.findChild<QRadioButton*>("rgExtDecoderPipeMode")->setChecked(true);
    click(dialog, "btnTesten");
    click(dialog, "btnAbbrechen");
  });
  const auto infos = recorder->texts(TRecordingMessages::RKind::information);
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0],
            "Bitte wählen Sie eine Mediendatei eines beliebigen Formates um den Decoder zu testen");
  EXPECT_NE(infos[1].find("(Ausgabedaten sind PCM)"), std::string::npos);
  EXPECT_TRUE(settings().extdecodercmd.empty());  // a test changes no setting
}

}  // namespace
}  // namespace kb::gui
