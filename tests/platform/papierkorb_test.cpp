/*
 * Tests moving files into a freedesktop-style trash and back. XDG_DATA_HOME points at the test
 * folder, so the home trash is data/Trash under it. inpapierkorb fills an RPapierkorbEintrag with
 * the trash folder, the name chosen inside it, the original path and the deletion time.
 * auspapierkorb uses that entry to move the file back and remove its info file. The cases cover
 * the info file format, name clashes, a restore that refuses to replace, links and folders,
 * unusable trash folders, a second file system with its own top-level trash, path coding, and an
 * entry written by gio.
 */
#include "platform/papierkorb.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "support/testsupport.h"

namespace kb {
namespace {

namespace fs = std::filesystem;

class Papierkorb : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir.file("data")); }

  // The home trash location that follows from the XDG_DATA_HOME set by the fixture.
  std::string heim() const { return dir.file("data/Trash"); }
  // The info file's lines as a file manager reads them.
  static std::string infowert(const std::string& info, const std::string& schluessel) {
    const std::string text = test::readfile(info);
    const auto at = text.find("\n" + schluessel + "=");
    if (at == std::string::npos) return "<none>";
    // Skips the newline, the key and the equals sign, which is 2 characters more than the key. For
    // "\nPath=/x\n", start points at /x.
    const auto start = at + schluessel.size() + 2;
    // If no newline follows, find gives npos and substr takes the rest of the text.
    return text.substr(start, text.find('\n', start) - start);
  }

  test::TTempDir dir;
  test::TEnvVar daten{"XDG_DATA_HOME", dir.file("data").c_str()};
};

TEST_F(Papierkorb, AFileGoesIntoTheHomeTrashAndComesBackByteForByte) {
  fs::create_directories(dir.file("Musik/Bänd"));
  const std::string datei = dir.file("Musik/Bänd/01 100% Love.mp3");
  // The content holds a zero byte, so the explicit length 11 is needed, and the round trip then
  // checks binary data.
  test::writefile(datei, std::string("ID3\0\x01 audio", 11));

  RPapierkorbEintrag eintrag;
  std::string fehler;
  ASSERT_TRUE(inpapierkorb(datei, eintrag, fehler)) << fehler;
  EXPECT_FALSE(fs::exists(datei));
  EXPECT_EQ(eintrag.papierkorb, heim());
  EXPECT_EQ(eintrag.name, "01 100% Love.mp3");
  EXPECT_EQ(eintrag.original, datei);
  EXPECT_EQ(test::readfile(eintrag.dateipfad()), std::string("ID3\0\x01 audio", 11));

  // The info file as the trash's convention has it: the head, the coded absolute path, the
  // local time of the deletion.
  const std::string info = heim() + "/info/01 100% Love.mp3.trashinfo";
  ASSERT_EQ(eintrag.infopfad(), info);
  EXPECT_TRUE(test::readfile(info).starts_with("[Trash Info]\n"));
  EXPECT_EQ(infowert(info, "Path"), trashpfadkodieren(datei));
  // In the coded path, ä becomes %C3%A4, a space becomes %20 and the percent sign becomes %25.
  EXPECT_NE(infowert(info, "Path").find("/Musik/B%C3%A4nd/01%20100%25%20Love.mp3"),
            std::string::npos);
  // The deletion time carries no zone and no fractions: YYYY-MM-DDThh:mm:ss.
  EXPECT_TRUE(std::regex_match(infowert(info, "DeletionDate"),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")));
  EXPECT_EQ(infowert(info, "DeletionDate"), eintrag.loeschzeit);
  struct stat st {};
  ASSERT_EQ(::stat(heim().c_str(), &st), 0);
  // The trash folder is made with mode 0700, so only its owner can use it.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  std::string original, zeit;
  // "/" is the base for resolving the Path; the home trash stores absolute paths.
  ASSERT_TRUE(trashinfolesen(info, "/", original, zeit));
  EXPECT_EQ(original, datei);
  EXPECT_EQ(zeit, eintrag.loeschzeit);

  ASSERT_TRUE(auspapierkorb(eintrag, fehler)) << fehler;
  EXPECT_EQ(test::readfile(datei), std::string("ID3\0\x01 audio", 11));
  EXPECT_FALSE(fs::exists(info));
  EXPECT_FALSE(fs::exists(eintrag.dateipfad()));
}

TEST_F(Papierkorb, EqualNamesGetTheirOwnEntriesAndNothingIsReplacedOnTheWayBack) {
  fs::create_directories(dir.file("a"));
  fs::create_directories(dir.file("b"));
  test::writefile(dir.file("a/song.mp3"), "first");
  test::writefile(dir.file("b/song.mp3"), "second");
  test::writefile(dir.file("b/.hidden"), "third");
  RPapierkorbEintrag eins, zwei, drei;
  std::string fehler;
  ASSERT_TRUE(inpapierkorb(dir.file("a/song.mp3"), eins, fehler)) << fehler;
  ASSERT_TRUE(inpapierkorb(dir.file("b/song.mp3"), zwei, fehler)) << fehler;
  ASSERT_TRUE(inpapierkorb(dir.file("b/.hidden"), drei, fehler)) << fehler;
  EXPECT_EQ(eins.name, "song.mp3");
  // The second song.mp3 gets a number before its extension instead of replacing the first entry.
  EXPECT_EQ(zwei.name, "song.2.mp3");
  EXPECT_EQ(drei.name, ".hidden");
  EXPECT_EQ(test::readfile(zwei.dateipfad()), "second");

  // Something new at the original place stays, and so does the trashed file.
  test::writefile(dir.file("a/song.mp3"), "new");
  // The restore fails because a file now sits at the original path. The error names that path, and
  // both the trashed file and its info file remain.
  EXPECT_FALSE(auspapierkorb(eins, fehler));
  EXPECT_NE(fehler.find(dir.file("a/song.mp3")), std::string::npos) << fehler;
  EXPECT_EQ(test::readfile(dir.file("a/song.mp3")), "new");
  EXPECT_EQ(test::readfile(eins.dateipfad()), "first");
  EXPECT_TRUE(fs::exists(eins.infopfad()));

  // A folder removed since is made again.
  fs::remove_all(dir.file("b"));
  // Folder b no longer exists, and the restore creates it again.
  ASSERT_TRUE(auspapierkorb(zwei, fehler)) << fehler;
  EXPECT_EQ(test::readfile(dir.file("b/song.mp3")), "second");
}

TEST_F(Papierkorb, ALinkIsTrashedItselfAndAFolderNot) {
  test::writefile(dir.file("target.mp3"), "audio");
  fs::create_symlink(dir.file("target.mp3"), dir.file("link.mp3"));
  RPapierkorbEintrag eintrag;
  std::string fehler;
  ASSERT_TRUE(inpapierkorb(dir.file("link.mp3"), eintrag, fehler)) << fehler;
  // The link itself is moved, while its target stays with its content.
  EXPECT_TRUE(fs::is_symlink(eintrag.dateipfad()));
  EXPECT_EQ(test::readfile(dir.file("target.mp3")), "audio");

  fs::create_directories(dir.file("folder"));
  // A folder is refused, and so is a missing file.
  EXPECT_FALSE(inpapierkorb(dir.file("folder"), eintrag, fehler));
  EXPECT_TRUE(fs::is_directory(dir.file("folder")));
  EXPECT_FALSE(inpapierkorb(dir.file("missing.mp3"), eintrag, fehler));
}

// A trash that cannot be made or may not be used stops the deletion with a reason; the file
// stays where it is and no info file is left.
TEST_F(Papierkorb, AnUnusableTrashLeavesTheFileInPlace) {
  struct RFall {
    const char* was;
    std::function<void(const std::string& trash)> vorbereiten;
  };
  const std::vector<RFall> faelle = {
      {"a file where the trash belongs", [](const std::string& t) { test::writefile(t, "x"); }},
      {"a link to another folder",
       [this](const std::string& t) {
         fs::create_directories(dir.file("elsewhere/files"));
         fs::create_directories(dir.file("elsewhere/info"));
         fs::create_directory_symlink(dir.file("elsewhere"), t);
       }},
      {"a file where its info folder belongs",
       [](const std::string& t) {
         fs::create_directories(t + "/files");
         test::writefile(t + "/info", "x");
       }},
  };
  for (const RFall& fall : faelle) {
    SCOPED_TRACE(fall.was);
    // Each case starts without a trash or an elsewhere folder, so leftovers from one case cannot
    // affect the next.
    fs::remove_all(heim());
    fs::remove_all(dir.file("elsewhere"));
    fall.vorbereiten(heim());
    const std::string datei = dir.file("keep.mp3");
    test::writefile(datei, "keep");
    RPapierkorbEintrag eintrag;
    std::string fehler;
    EXPECT_FALSE(inpapierkorb(datei, eintrag, fehler));
    EXPECT_NE(fehler.find("Papierkorb"), std::string::npos) << fehler;
    EXPECT_EQ(test::readfile(datei), "keep");
    // For the linked trash, no info file may be left in the folder the link points to.
    if (fs::exists(dir.file("elsewhere/info"))) {
      EXPECT_TRUE(fs::is_empty(dir.file("elsewhere/info")));
    }
  }
}

// A file on another file system than the home trash goes to the trash at the top of its own file
// system, and the info file there holds the path relative to that top.
TEST_F(Papierkorb, AFileOnAnotherFileSystemUsesThatFileSystemsTrash) {
  struct stat heimst {
  }, shmst{};
  // Skips unless /dev/shm is on a different device and is writable, because a trash has to be
  // created at its top.
  if (::stat(dir.path().c_str(), &heimst) != 0 || ::stat("/dev/shm", &shmst) != 0 ||
      heimst.st_dev == shmst.st_dev || ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second writable file system at /dev/shm";
  char vorlage[] = "/dev/shm/kb-trash-XXXXXX";
  ASSERT_NE(::mkdtemp(vorlage), nullptr);
  const std::string ordner = vorlage;
  // The per-user trash at the top of the file system, named .Trash- followed by the uid; the test
  // also accepts .Trash/uid inside a shared .Trash.
  const std::string eigener = "/dev/shm/.Trash-" + std::to_string(::getuid());
  // Remembers whether a trash already existed, so that only a trash made by this test is removed
  // afterwards.
  const bool hattetrash = fs::exists(eigener) || fs::exists("/dev/shm/.Trash");
  const std::string datei = ordner + "/song.mp3";
  test::writefile(datei, "on tmpfs");

  RPapierkorbEintrag eintrag;
  std::string fehler;
  // Results are gathered before the cleanup and asserted only afterwards, so a failing assertion
  // leaves nothing in /dev/shm.
  const bool ok = inpapierkorb(datei, eintrag, fehler);
  std::string path, original, zeit;
  if (ok) {
    path = infowert(eintrag.infopfad(), "Path");
    trashinfolesen(eintrag.infopfad(), "/dev/shm", original, zeit);
  }
  const bool zurueck = ok && auspapierkorb(eintrag, fehler);
  const std::string inhalt = fs::exists(datei) ? test::readfile(datei) : std::string();
  fs::remove_all(ordner);
  if (!hattetrash) fs::remove_all(eigener);

  ASSERT_TRUE(ok) << fehler;
  EXPECT_TRUE(eintrag.papierkorb == eigener ||
              eintrag.papierkorb == "/dev/shm/.Trash/" + std::to_string(::getuid()))
      << eintrag.papierkorb;
  // Path is relative to /dev/shm: the coded folder name without the /dev/shm/ prefix, followed by
  // /song.mp3.
  EXPECT_EQ(path, trashpfadkodieren(ordner.substr(std::string("/dev/shm/").size())) + "/song.mp3");
  EXPECT_EQ(original, datei);
  EXPECT_TRUE(zurueck) << fehler;
  EXPECT_EQ(inhalt, "on tmpfs");
  EXPECT_FALSE(fs::exists(heim())) << "the home trash was used";
}

// Each pair must code and decode into the other. 0xFF and a newline become %FF and %0A, while ~ _
// - . and / stay as they are.
TEST(TrashPfad, CodingAndItsErrors) {
  struct RFall {
    std::string pfad;
    std::string text;
  };
  const std::vector<RFall> faelle = {
      {"/home/u/a.mp3", "/home/u/a.mp3"},
      {"/m/a b/ü%#?.mp3", "/m/a%20b/%C3%BC%25%23%3F.mp3"},
      {"rel/x~y_z-1.flac", "rel/x~y_z-1.flac"},
      {std::string("/m/\xff\n.mp3"), "/m/%FF%0A.mp3"},
  };
  for (const RFall& fall : faelle) {
    EXPECT_EQ(trashpfadkodieren(fall.pfad), fall.text);
    std::string zurueck;
    ASSERT_TRUE(trashpfaddekodieren(fall.text, zurueck)) << fall.text;
    EXPECT_EQ(zurueck, fall.pfad);
  }
  std::string pfad;
  for (const std::string& falsch :
       std::vector<std::string>{"/a%G1", "/a%2", "/a%", "/a%00b", std::string("/a\0b", 4)})
    EXPECT_FALSE(trashpfaddekodieren(falsch, pfad)) << falsch;
  std::string kleingeschrieben;
  // Lower-case hex digits are accepted when decoding.
  ASSERT_TRUE(trashpfaddekodieren("/%c3%bc", kleingeschrieben));
  EXPECT_EQ(kleingeschrieben, "/ü");
}

// What another program put into the trash is read back: a file trashed by GLib's gio.
TEST_F(Papierkorb, AnEntryOfAnotherProgramIsReadAndRestored) {
  if (!test::havetool("gio")) GTEST_SKIP() << "gio is not installed";
  const std::string datei = dir.file("von gio ä.mp3");
  test::writefile(datei, "gio");
  test::runtool({"gio", "trash", datei});
  ASSERT_FALSE(fs::exists(datei));
  const std::string info = heim() + "/info/von gio ä.mp3.trashinfo";
  ASSERT_TRUE(fs::exists(info));
  RPapierkorbEintrag eintrag;
  // The entry is built by hand from the known trash and name, then completed by reading gio's info
  // file.
  eintrag.papierkorb = heim();
  eintrag.name = "von gio ä.mp3";
  ASSERT_TRUE(trashinfolesen(info, "/", eintrag.original, eintrag.loeschzeit));
  EXPECT_EQ(eintrag.original, datei);
  std::string fehler;
  ASSERT_TRUE(auspapierkorb(eintrag, fehler)) << fehler;
  EXPECT_EQ(test::readfile(datei), "gio");
}

}  // namespace
}  // namespace kb
