/*
 * Tests loading and saving RSettings through an ini file in a temporary folder, with a TRecorder
 * catching messages. loadsettings records program version, first day number, start count and a
 * generated user id, drops the window placement when the version changes, and reads the stored
 * values and the folder selection. savesettings writes them back with quotes stored as #.
 * resetkonfiguration asks first, backs the ini up into Backup, sets work files aside and keeps
 * only the user id.
 */
#include "foundation/settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "foundation/fileprimitives.h"
#include "foundation/inifile.h"
#include "foundation/programvalues.h"
#include "foundation/toolbox.h"
#include "support/testsupport.h"

namespace kb {
namespace {

class Settings : public ::testing::Test {
 protected:
  test::TTempDir dir;
  test::TRecorder recorder;
  // Members are built in order, so dir exists before ini uses it.
  std::string ini = dir.file("Kestrelbox.ini");
};

TEST_F(Settings, FirstStartRecordsVersionUserAndStartCount) {
  RSettings s;
  // The trailing blank of the version is trimmed before it is stored.
  loadsettings(s, ini, "0.01 64Bit ", 46000);
  ASSERT_TRUE(fileexists(ini));
  TIniFile file(ini);
  EXPECT_EQ(file.readstring("KONFIG", "PROGVERS", ""), "0.01 64Bit");
  EXPECT_EQ(file.readinteger("KONFIG", "INSTDATUM", 0), 46000);
  EXPECT_EQ(file.readinteger("KONFIG", "UCOUNT", 0), 1);
  const std::string id = file.readstring("KONFIG", "userid", "");
  ASSERT_EQ(id.size(), 25u);
  // The user id is 25 letters, each from A to Y.
  for (const char c : id) EXPECT_TRUE(c >= 'A' && c <= 'Y') << id;
  EXPECT_EQ(s.userid, id);
  // Defaults of the table.
  EXPECT_TRUE(s.dpiscaling);
  EXPECT_TRUE(s.unicodetagserzeugen);
  EXPECT_FALSE(s.debugstart);
  EXPECT_EQ(s.replacefilechar, " ");
  EXPECT_EQ(s.dpabfragepos, 1);

  RSettings again;
  loadsettings(again, ini, "0.01 64Bit", 46100);
  // A second start with the same version counts up and keeps the id.
  EXPECT_EQ(again.ucount, 2);
  EXPECT_EQ(again.userid, id);
  EXPECT_EQ(again.instdatum, 46000);  // same version: the first day stays
}

TEST_F(Settings, NewVersionForgetsTheWindowPlacement) {
  test::writefile(ini,
                  "[KONFIG]\r\nPROGVERS=0.01 64Bit\r\nINSTDATUM=45000\r\n[FORM_Mainform]\r\n"
                  "TOP=5\r\n");
  RSettings s;
  loadsettings(s, ini, "0.01 64Bit", 46000);
  // The same version leaves the FORM_Mainform section in place.
  EXPECT_TRUE(TIniFile(ini).sectionexists("FORM_Mainform"));
  loadsettings(s, ini, "0.02 64Bit", 46001);
  TIniFile file(ini);
  // A new version drops the window section and takes the new start's day as INSTDATUM.
  EXPECT_FALSE(file.sectionexists("FORM_Mainform"));
  EXPECT_EQ(file.readinteger("KONFIG", "INSTDATUM", 0), 46001);
}

TEST_F(Settings, StoredValuesAreReadBack) {
  // The lower-case section name konfig still matches KONFIG.
  test::writefile(ini,
                  "\xEF\xBB\xBF[konfig]\r\ndebugstart=1\r\nDPIscaling=0\r\nReplaceFileChar=\r\n"
                  "[VERZEICHNISAUTOMATIK]\r\nverz1=/a\r\nverz2=/b\r\nverz3=\r\nverz4=/d\r\n"
                  "[DECODER]\r\nExtDecoderCMD=ffmpeg -i #%i# -f wav #%o#\r\n"
                  "ExtDecoderPipeModus=true\r\n");
  RSettings s;
  // Loading clears this leftover entry from the current selection.
  verzeichnisauswahl().add("/old");
  loadsettings(s, ini, "v", 1);
  EXPECT_TRUE(s.debugstart);
  EXPECT_FALSE(s.dpiscaling);
  EXPECT_EQ(s.replacefilechar, " ");  // an empty value reads as a space
  // The stored list moves into letzteverzeichnisauswahl and stops at the first empty verz entry,
  // so /d is never read.
  EXPECT_EQ(letzteverzeichnisauswahl().entries(), (std::vector<std::string>{"/a", "/b"}));
  EXPECT_TRUE(verzeichnisauswahl().empty());
  // Each # in a stored command becomes a double quote again.
  EXPECT_EQ(s.extdecodercmd, "ffmpeg -i \"%i\" -f wav \"%o\"");
  EXPECT_TRUE(s.extdecoderpipemodus);
}

TEST_F(Settings, SaveWritesSettingsSelectionAndQuotedStrings) {
  RSettings s;
  loadsettings(s, ini, "v", 1);
  s.barrierefrei = true;
  s.replacefilechar = "_x";
  s.extencodercmd = "lame \"%i\" \"%o\"";
  verzeichnisauswahl().assign({"/m/one", "/m/two"});
  ASSERT_TRUE(savesettings(s, ini));

  TIniFile file(ini);
  EXPECT_EQ(file.readstring("KONFIG", "Barrierefrei", ""), "1");
  // Only the first character of _x is kept.
  EXPECT_EQ(file.readstring("KONFIG", "ReplaceFileChar", ""), "_");
  EXPECT_EQ(file.readstring("ENCODER", "ExtEncoderCMD", ""), "lame #%i# #%o#");
  EXPECT_EQ(file.readstring("VERZEICHNISAUTOMATIK", "verz2", ""), "/m/two");

  RSettings back;
  loadsettings(back, ini, "v", 1);
  EXPECT_TRUE(back.barrierefrei);
  EXPECT_EQ(back.extencodercmd, s.extencodercmd);
  EXPECT_EQ(letzteverzeichnisauswahl().entries(), (std::vector<std::string>{"/m/one", "/m/two"}));

  // An empty selection keeps the stored one.
  verzeichnisauswahl().clear();
  ASSERT_TRUE(savesettings(back, ini));
  EXPECT_EQ(TIniFile(ini).readstring("VERZEICHNISAUTOMATIK", "verz1", ""), "/m/one");
}

TEST_F(Settings, EulaFlag) {
  EXPECT_FALSE(readeulaok(ini));
  writeeulaok(ini);
  EXPECT_TRUE(readeulaok(ini));
}

TEST_F(Settings, ResetKeepsOnlyTheUserIdAndSetsTheWorkFilesAside) {
  ASSERT_TRUE(forcefolder(dir.file("Backup")));
  RSettings s;
  loadsettings(s, ini, "v", 1);
  s.debugstart = true;
  savesettings(s, ini);
  test::writefile(dir.file("dp_work.tmp"), "result");

  recorder->answer(mr::no);
  // A no answer aborts and leaves the ini as it was.
  EXPECT_EQ(resetkonfiguration(dir.path()), RResetErgebnis::abgebrochen);
  EXPECT_TRUE(TIniFile(ini).readbool("KONFIG", "DebugStart", false));

  recorder->clear();
  recorder->answer(mr::yes);
  // After yes, only KONFIG with the old userid remains, and the work file is gone from its place.
  EXPECT_EQ(resetkonfiguration(dir.path()), RResetErgebnis::erledigt);
  TIniFile fresh(ini);
  EXPECT_EQ(fresh.sections(), std::vector<std::string>{"KONFIG"});
  EXPECT_EQ(fresh.readstring("KONFIG", "userid", ""), s.userid);
  EXPECT_FALSE(fresh.valueexists("KONFIG", "DebugStart"));
  EXPECT_FALSE(fileexists(dir.file("dp_work.tmp")));

  int backups = 0;
  int works = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("Backup")))
    backups += entry.path().filename().string().rfind("Kestrelbox.inibackup_", 0) == 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    works += entry.path().filename().string().rfind("dp_work.tmp_", 0) == 0;
  // One ini backup lands in Backup and one set-aside copy of the work file stays in the folder,
  // each found by its name prefix.
  EXPECT_EQ(backups, 1);
  EXPECT_EQ(works, 1);

  const auto entries = recorder->entries();
  // The no run's entries were cleared, so only the question and the closing note are left.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].text,
            "Achtung: Ihre aktuelle Konfiguration sowie gespeicherte Zustände werden gelöscht!\n\r"
            "Das Programm hat beim nächstn Start wieder seine urprüngliche "
            "Programmkonfiguration.\n\r");
  EXPECT_EQ(entries[1].text,
            "Konfiguration wurde entfernt, Startkonfiguration wird wiederhergestellt !\n\r\n\r"
            "Bitte Anwendung neu starten !");
}

TEST_F(Settings, ResetWithoutBackupFolderFailsAndChangesNothing) {
  RSettings s;
  loadsettings(s, ini, "v", 1);
  const std::string before = test::readfile(ini);
  recorder->answer(mr::yes);
  // Without a Backup folder the reset fails even after yes, leaves the ini byte for byte and
  // reports one error.
  EXPECT_EQ(resetkonfiguration(dir.path()), RResetErgebnis::fehler);
  EXPECT_EQ(test::readfile(ini), before);
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::error).size(), 1u);
}

TEST_F(Settings, SmallScreenWarning) {
  checkscreensize(800, 600);
  // 800 by 600 passes without a message.
  EXPECT_EQ(recorder->count(), 0u);
  // A width of 789 is below the limit and gives one warning.
  checkscreensize(789, 600);
  ASSERT_EQ(recorder->warnings().size(), 1u);
  EXPECT_EQ(recorder->warnings()[0].rfind("Die Bildschirmauflösung unterscheitet", 0), 0u);
}

TEST(SettingsDay, DayNumberCountsFrom30Dec1899InLocalTime) {
  using namespace std::chrono;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const sys_days today{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
  const sys_days base{year{1899} / 12 / 30};
  // Today is taken in local time through localtime_r, and the expected count is worked out
  // separately with the std::chrono calendar types.
  EXPECT_EQ(heutetagnummer(), (today - base).count());
}

}  // namespace
}  // namespace kb
