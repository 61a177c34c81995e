/*
 * Checks how the data folder is found and created from environment variables. Each test points
 * APPDATA, ALLUSERSPROFILE, HOME or XDG_DATA_HOME at temporary folders through scoped TEnvVar
 * objects, and a TRecorder catches the messages the code emits. finddatafolder with false only
 * looks; with true it also creates. It prefers a writable folder below APPDATA, then the
 * Anwendungsdaten folder below ALLUSERSPROFILE, and with both unset it ends below HOME's
 * .local/share. Other tests cover the write probe iswritable, the startup checks that build
 * Konfigs and Backup inside programvalues().datafolder, and the program-folder, program-files and
 * build-date helpers.
 */
#include "foundation/datafolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "foundation/toolbox.h"
#include "support/testsupport.h"

namespace kb {
namespace {

// The process may run as root, for whom permission bits don't stop a write. A folder in place of
// the probe file makes a folder fail the write test for every user.
void makeunwritable(const std::string& folder) {
  // An ASSERT inside a void helper only leaves the helper, so a failure stops this call while the
  // calling test goes on running.
  ASSERT_TRUE(forcefolder(pfadplus(folder, "schreibtest.debug")));
}

TEST(Datafolder, FirstStartCreatesTheFolderUnderAppdataAndFindsItLater) {
  test::TTempDir dir;
  test::TRecorder recorder;
  test::TEnvVar appdata("APPDATA", dir.path().c_str());
  test::TEnvVar allusers("ALLUSERSPROFILE", nullptr);
  // With create false and an empty APPDATA folder, nothing is found and nothing is made. The
  // second call creates the folder, and the third finds it without creating; ALLUSERSPROFILE is
  // unset so no fallback can answer instead.
  EXPECT_EQ(finddatafolder("Kestrelbox", false), "");
  EXPECT_EQ(finddatafolder("Kestrelbox", true), dir.file("Kestrelbox"));
  EXPECT_TRUE(directoryexists(dir.file("Kestrelbox")));
  EXPECT_EQ(finddatafolder("Kestrelbox", false), dir.file("Kestrelbox"));
  // A normal first start raises no message at all.
  EXPECT_EQ(recorder->count(), 0u);
}

TEST(Datafolder, FallsBackToAllUsersWhenAppdataFolderIsNotWritable) {
  test::TTempDir a;
  test::TTempDir p;
  test::TRecorder recorder;
  ASSERT_TRUE(forcefolder(a.file("Kestrelbox")));
  // The folder exists below APPDATA but fails the write probe, so it is passed over although
  // present.
  makeunwritable(a.file("Kestrelbox"));
  // The fallback folder already exists and is writable, so it is returned as it stands.
  ASSERT_TRUE(forcefolder(p.file("Anwendungsdaten/Kestrelbox")));
  test::TEnvVar appdata("APPDATA", a.path().c_str());
  test::TEnvVar allusers("ALLUSERSPROFILE", p.path().c_str());
  EXPECT_EQ(finddatafolder("Kestrelbox", true), p.file("Anwendungsdaten/Kestrelbox"));
}

TEST(Datafolder, CreatesBelowAllUsersWhenAppdataIsUnusable) {
  test::TTempDir a;
  test::TTempDir p;
  test::TRecorder recorder;
  // Here APPDATA itself fails the probe, so nothing is made there; only the Anwendungsdaten parent
  // exists below ALLUSERSPROFILE, and the program folder is created inside it.
  makeunwritable(a.path());
  ASSERT_TRUE(forcefolder(p.file("Anwendungsdaten")));
  test::TEnvVar appdata("APPDATA", a.path().c_str());
  test::TEnvVar allusers("ALLUSERSPROFILE", p.path().c_str());
  EXPECT_EQ(finddatafolder("Kestrelbox", true), p.file("Anwendungsdaten/Kestrelbox"));
}

TEST(Datafolder, NoUsableFolderGivesEmptyText) {
  test::TTempDir a;
  test::TRecorder recorder;
  // A file where the folder should be: creating it fails with the warning.
  test::writefile(a.file("Kestrelbox"), "x");
  test::TEnvVar appdata("APPDATA", a.path().c_str());
  test::TEnvVar allusers("ALLUSERSPROFILE", nullptr);
  // Without ALLUSERSPROFILE there is no second place to try, so the result is empty. The single
  // warning is the path, the dialog line break \n\r and the error text.
  EXPECT_EQ(finddatafolder("Kestrelbox", true), "");
  ASSERT_EQ(recorder->warnings().size(), 1u);
  EXPECT_EQ(recorder->warnings()[0], a.file("Kestrelbox") +
                                         "\n\rFehler: Verzeichnisstuktur konnte nicht angelegt "
                                         "werden!");
}

TEST(Datafolder, XdgDataHomeIsUsedWithoutAppdata) {
  test::TTempDir home;
  test::TRecorder recorder;
  test::TEnvVar appdata("APPDATA", nullptr);
  test::TEnvVar allusers("ALLUSERSPROFILE", nullptr);
  test::TEnvVar xdg("XDG_DATA_HOME", nullptr);
  // With the Windows variables and XDG_DATA_HOME all unset, HOME is the only base left.
  test::TEnvVar h("HOME", home.path().c_str());
  // A new account has no ~/.local/share yet.
  EXPECT_EQ(finddatafolder("Kestrelbox", true), home.file(".local/share/Kestrelbox"));
}

TEST(Datafolder, IswritableLeavesNothingBehind) {
  test::TTempDir dir;
  // iswritable creates and removes its probe, so a writable folder ends as it began; an empty path
  // and a missing folder both fail.
  EXPECT_TRUE(iswritable(dir.path()));
  EXPECT_FALSE(fileexists(dir.file("schreibtest.debug")));
  EXPECT_FALSE(iswritable(""));
  EXPECT_FALSE(iswritable(dir.file("missing")));
  makeunwritable(dir.path());
  EXPECT_FALSE(iswritable(dir.path()));
}

TEST(Datafolder, StorePackageIsRecognisedInAnyCase) {
  // windowsAPPS in mixed case inside the path still counts, so the match ignores case.
  EXPECT_TRUE(isstorepackage("/opt/windowsAPPS/kb"));
  EXPECT_FALSE(isstorepackage("/opt/kestrelbox"));
}

TEST(Datafolder, StartupChecksCreateKonfigsAndBackup) {
  test::TTempDir dir;
  test::TRecorder recorder;
  RProgramValues& values = programvalues();
  values.programfolder = "/usr/bin";
  // These write through the reference programvalues() returns, which is where the startup checks
  // read both folders from.
  values.datafolder = dir.path();
  EXPECT_TRUE(startupfolderchecks());
  EXPECT_TRUE(directoryexists(dir.file("Konfigs")));
  EXPECT_TRUE(directoryexists(dir.file("Backup")));

  values.datafolder = "";
  // An empty data folder fails the checks with one message. It ends with both start paths: the
  // read path is the program folder set above and the write path is empty.
  EXPECT_FALSE(startupfolderchecks());
  const auto entries = recorder->entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].text,
            "Interner Fehler: Es konnte kein Datenpfad gefunden/erzeugt werden!\n\rSollte dieses "
            "Problem permanent auftreten, wenden Sie sich bitte an den technischen Support!\n\r"
            "startpfad_read:/usr/bin\n\rstartpfad_write:\n\r");
}

TEST(Datafolder, ProgramFolderIsTheFolderOfTheRunningProgram) {
  const std::string folder = getprogramfolder();
  EXPECT_FALSE(folder.empty());
  EXPECT_TRUE(directoryexists(folder));
  // The folder is an existing directory given without a trailing slash.
  EXPECT_NE(folder.back(), '/');
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

TEST(Datafolder, ProgramFilesFolders) {
  test::TTempDir a;
  test::TTempDir b;
  {
    test::TEnvVar pf("PROGRAMFILES", nullptr);
    test::TEnvVar pf86("PROGRAMFILES(X86)", nullptr);
    test::TEnvVar w64("PROGRAMW6432", nullptr);
    // With all three variables unset, both functions fall back to /usr/bin.
    EXPECT_EQ(programfilesfolder(), "/usr/bin");
    EXPECT_EQ(programfiles64folder(), "/usr/bin");
  }
  test::TEnvVar pf("PROGRAMFILES", (a.path() + "/").c_str());
  test::TEnvVar pf86("PROGRAMFILES(X86)", "/does/not/exist");
  test::TEnvVar w64("PROGRAMW6432", b.path().c_str());
  // The trailing slash of PROGRAMFILES is stripped, and PROGRAMFILES(X86) pointing nowhere leaves
  // this result alone.
  EXPECT_EQ(programfilesfolder(), a.path());
  // PROGRAMW6432 supplies the 64-bit folder.
  EXPECT_EQ(programfiles64folder(), b.path());
}

TEST(Datafolder, BuildDateIsADate) {
  const std::string date = programbuilddate();
  // Ten characters with dots at positions 2 and 5 fit the form dd.mm.yyyy.
  ASSERT_EQ(date.size(), 10u);
  EXPECT_EQ(date[2], '.');
  EXPECT_EQ(date[5], '.');
}

}  // namespace
}  // namespace kb
