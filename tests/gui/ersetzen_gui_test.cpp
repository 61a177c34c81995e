// "Ersetzen" in the result browser, as the user picks an option and clicks: the replaced file
// ends with exactly the tags the option names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "common/qtbridge.h"
#include "foundation/fileprimitives.h"
#include "foundation/meldung.h"
#include "foundation/messages.h"
#include "foundation/toolbox.h"
#include "gui/browsersupport.h"
#include "gui/guisupport.h"
#include "mediainfo/filetypes.h"
#include "resultbrowser/resultbrowser.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"
#include "tags/advancedtag.h"
#include "tags/simpletag.h"

namespace kb::gui {
namespace {

const std::string none = "(no tag)";

class ErsetzenGui : public ::testing::Test {
 protected:
  void SetUp() override {
    initfiletypes("", "", "");
    ar_doppelt_init();
    meldungmemory().clear();
    forcefolder(dir.file("m"));
  }
  void TearDown() override { browser.close(); }
  // An MP3 of audio frames filled with `fill`, with the tags whose titles are not empty.
  std::string mp3(const std::string& name, char fill, const std::string& v2,
                  const std::string& v1) {
    const std::string path = dir.file("m/" + name);
    test::writefile(path, test::mpegframes(10, fill));
    if (!v2.empty()) {
      TAdvancedTag tag;
      tag.loadfromfile(path, true);
      tag.supportedtags().Title = v2;
      EXPECT_TRUE(tag.savetofile(path, nullptr, true)) << tag.error();
    }
    if (!v1.empty()) {
      TSimpleTag tag;
      tag.loadfromfile(path);
      tag.supportedtags().Title = v1;
      EXPECT_TRUE(tag.savetofile(path)) << tag.error();
    }
    return path;
  }
  static std::string v2title(const std::string& path) {
    TAdvancedTag tag;
    tag.loadfromfile(path, true);
    return tag.tagPresent() ? tag.supportedtags().Title : none;
  }
  static std::string v1title(const std::string& path) {
    TSimpleTag tag;
    tag.loadfromfile(path);
    return tag.tagPresent() ? tag.supportedtags().Title : none;
  }
  void waehlemitmaus(const std::string& path) { gui::waehlemitmaus(browser, path); }

  test::TTempDir dir;
  test::TRecorder recorder;
  Tauswerten browser;
};

TEST_F(ErsetzenGui, TheReplacedFileHoldsExactlyTheTagsOfTheOption) {
  const struct {
    const char* option;
    // Titles of the source's and the selected file's tags ("" for none).
    std::string sourcev2, sourcev1, oldv2, oldv1;
    std::string resultv2, resultv1;
    char audio;
  } cases[] = {
      // "Datei - Tag": the selected file had no ID3v2 tag, so the copy has none either.
      {"eopt2", "Src2", "Src1", "", "Old1", none, "Old1", 'S'},
      // "nur Tag": the source has no ID3v1 tag, so the selected file loses its own.
      {"eopt3", "Src2", "", "Old2", "Old1", "Src2", none, 'O'},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const std::string n = std::to_string(number++);
    const std::string source = mp3("src" + n + ".mp3", 'S', c.sourcev2, c.sourcev1);
    const std::string old = mp3("old" + n + ".mp3", 'O', c.oldv2, c.oldv1);
    ar_doppelt_clear();
    ar_doppelt_addpair(source, "", "", old, "", "", "", "");
    ar_doppelt_removesparerow();
    browser.start(false, false);
    ASSERT_TRUE(pollfor([&] { return browser.isVisible() && browser.grid()->rowCount() > 1; }));
    waehlemitmaus(old);
    auto* option = browser.findChild<QRadioButton*>(c.option);
    ASSERT_NE(option, nullptr);
    QTest::mouseClick(option, Qt::LeftButton);
    ASSERT_TRUE(option->isChecked());
    recorder->clear();
    recorder->answer(mr::yes);
    QTest::mouseClick(browser.findChild<QPushButton*>("btnersetzen"), Qt::LeftButton);
    ASSERT_TRUE(pollfor([&] {
      const auto infos = recorder->texts(TRecordingMessages::RKind::information);
      return !infos.empty() && infos.back() == "OK !";
    }));
    EXPECT_EQ(v2title(old), c.resultv2);
    EXPECT_EQ(v1title(old), c.resultv1);
    EXPECT_NE(test::readfile(old).find(test::mpegframes(10, c.audio)), std::string::npos);
    EXPECT_TRUE(recorder->warnings().empty());
    browser.close();
  }
}

}  // namespace
}  // namespace kb::gui
