/*
 * Tests TAFPmemory, the fingerprint store kept in kafp_memory.db under a data folder. Init opens
 * or creates the store, optionally passing each record to a callback. Add appends a path with its
 * fingerprint and returns its row, and Find and Get look rows up by path or index. Stores with an
 * unaccepted revision or column count are moved to a Backup subfolder, as is a store reset through
 * ResetDataMemory. The last test uses one store from several threads at once.
 */
#include "fingerprint/afpmemory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "support/testsupport.h"

namespace kb {
namespace {

using test::readfile;
using test::TRecorder;
using test::TTempDir;

// Builds a loaded audio fingerprint ('A') so tests can compare whole RAFP values.
RAFP audio(std::initializer_list<std::uint8_t> p1, std::initializer_list<std::uint8_t> p2) {
  RAFP afp;
  afp.typ = u'A';
  afp.p1 = p1;
  afp.p2 = p2;
  afp.loaded = true;
  return afp;
}

std::vector<std::string> backups(const std::string& folder) {
  std::vector<std::string> names;
  // A missing Backup folder counts as no backups rather than an error.
  if (!std::filesystem::exists(folder + "/Backup")) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/Backup"))
    names.push_back(entry.path().filename().string());
  return names;
}

TEST(AfpMemory, StoresAndReadsBackFingerprints) {
  TTempDir dir;
  TRecorder recorder;
  const RAFP first = audio({0, 1, 127, 80}, {5, 0, 127, 126});
  {
    TAFPmemory store;
    ASSERT_TRUE(store.Init(dir.path()));
    EXPECT_EQ(store.Count(), 1);  // the empty spare row
    EXPECT_EQ(store.Add("/music/a.mp3", first), 0);
    EXPECT_EQ(store.Add("/music/b.jpg", RAFP{{9}, {10}, u'I', true, 0}), 1);
    EXPECT_EQ(store.Add("", first), -1);
    RAFP afp;
    ASSERT_TRUE(store.Get("/music/a.mp3", afp));
    EXPECT_EQ(afp, first);
  }
  const std::string bytes = readfile(dir.file("kafp_memory.db"));
  // Fixed offsets pin the stored header layout. Each series value v is written as the character v
  // + 48 after a byte-order mark, so 80 becomes U+0080.
  EXPECT_EQ(bytes.substr(39, 5), std::string("1000\0", 5));
  EXPECT_EQ(bytes.substr(100, 8), std::string("#AFPINF\0", 8));
  EXPECT_EQ(bytes.substr(161, 11), std::string("AFPREV=6\r\n\0", 11));
  // 0 is "0", 127 is U+00AF.
  EXPECT_NE(bytes.find("\xEF\xBB\xBF"
                       "01\xC2\xAF\xC2\x80\x05"),
            std::string::npos);

  TAFPmemory store;
  ASSERT_TRUE(store.Init(dir.path()));
  EXPECT_EQ(store.Count(), 2);
  EXPECT_EQ(store.Find("/music/b.jpg"), 1);
  EXPECT_EQ(store.Find("/music/B.jpg"), -1);  // another file on this system
  EXPECT_EQ(store.Find(""), -1);
  std::string name;
  RAFP afp;
  ASSERT_TRUE(store.Get(0, name, afp));
  EXPECT_EQ(name, "/music/a.mp3");
  EXPECT_EQ(afp, first);
  ASSERT_TRUE(store.Get(1, name));
  EXPECT_EQ(name, "/music/b.jpg");
  EXPECT_FALSE(store.Get(2, name));
  EXPECT_FALSE(store.Get("/music/none.mp3", afp));
  // A failed lookup also resets the output to RAFP::blank().
  EXPECT_EQ(afp, RAFP::blank());
  EXPECT_TRUE(recorder->warnings().empty());
}

TEST(AfpMemory, SeriesTextCapsAndWrapsLikeTheStoredFormat) {
  // Values are stored as v + 48 with 200 as the cap. So 200 and 255 both give U+00F8 (248), and
  // reading back gives 200.
  EXPECT_EQ(TAFPmemory::seriestotext({0, 9, 127, 200, 255}), "09\xC2\xAF\xC3\xB8\xC3\xB8");
  EXPECT_EQ(TAFPmemory::texttoseries("09\xC2\xAF\xC3\xB8"), (RAFPValArray{0, 9, 127, 200}));
  // Characters below "0" wrap around modulo 256.
  EXPECT_EQ(TAFPmemory::texttoseries(" "), (RAFPValArray{240}));
}

TEST(AfpMemory, ADuplicatePathFindsTheFirstRow) {
  TTempDir dir;
  TAFPmemory store;
  ASSERT_TRUE(store.Init(dir.path()));
  EXPECT_EQ(store.Add("/x", audio({1}, {1})), 0);
  // Add does not reject a stored path; it appends a second row, and Find and Get return the first.
  EXPECT_EQ(store.Add("/x", audio({2}, {2})), 1);
  EXPECT_EQ(store.Find("/x"), 0);
  RAFP afp;
  ASSERT_TRUE(store.Get("/x", afp));
  EXPECT_EQ(afp.p1, RAFPValArray{1});
}

TEST(AfpMemory, AnOutdatedStoreIsMovedToTheBackupFolder) {
  struct Case {
    int columns;
    std::string revision;
    bool kept;
  };
  // Revision 4 and a three-column revision 6 store are discarded. A four-column revision 5 store
  // is kept, and its row stays findable.
  for (const Case& c : {Case{4, "4", false}, Case{3, "6", false}, Case{4, "5", true}}) {
    SCOPED_TRACE(c.revision + "/" + std::to_string(c.columns));
    TTempDir dir;
    TRecorder recorder;
    {
      TDbDynGrid old("old");
      ASSERT_TRUE(old.db_createfile(dir.file("kafp_memory.db"), c.columns,
                                    Rindexeinstellungen(static_cast<std::size_t>(c.columns), true),
                                    "#AFPINF", {"AFPREV=" + c.revision}));
      ASSERT_TRUE(old.db_init(dir.path(), {"kafp_memory"}, 9));
      ASSERT_EQ(old.db_addrow(dbrowdata(static_cast<std::size_t>(c.columns), "v")), 0);
    }
    TAFPmemory store;
    EXPECT_TRUE(store.Init(dir.path()));
    const auto info = recorder->texts(TRecordingMessages::RKind::information);
    if (c.kept) {
      EXPECT_TRUE(info.empty());
      EXPECT_EQ(store.Find("v"), 0);
      continue;
    }
    // A discard reports exactly one information message, starts an empty store (Count 1, the spare
    // row) and moves the old file into Backup.
    ASSERT_EQ(info.size(), 1u);
    EXPECT_NE(info[0].find("müssen leider verworfen"), std::string::npos);
    EXPECT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Find("v"), -1);
    const auto moved = backups(dir.path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].rfind("kafp_memory.dbbackup_", 0), 0u);
    // The suffix after dbbackup_ has a fixed length, equal to that of the sample name.
    EXPECT_EQ(moved[0].size(), std::string("kafp_memory.dbbackup_2026-12-13_21_00_00").size());
  }
}

TEST(AfpMemory, ResetAsksAndMovesTheStoreAside) {
  TTempDir dir;
  TRecorder recorder;
  EXPECT_FALSE(TAFPmemory::DataMemoryExists(dir.path()));
  // With no store there is nothing to ask about, so the reset fails with an information message.
  EXPECT_FALSE(TAFPmemory::ResetDataMemory(dir.path(), true));
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information),
            std::vector<std::string>{"Keine Informationen zum Löschen vorhanden!"});
  {
    TAFPmemory store;
    ASSERT_TRUE(store.Init(dir.path()));
  }
  EXPECT_TRUE(TAFPmemory::DataMemoryExists(dir.path()));
  EXPECT_FALSE(TAFPmemory::ResetDataMemory(dir.path(), true));  // answered No
  EXPECT_TRUE(TAFPmemory::DataMemoryExists(dir.path()));
  // Only a yes answer makes the reset move the store into Backup and report success.
  recorder->answer(mr::yes);
  EXPECT_TRUE(TAFPmemory::ResetDataMemory(dir.path(), true));
  EXPECT_FALSE(TAFPmemory::DataMemoryExists(dir.path()));
  EXPECT_EQ(backups(dir.path()).size(), 1u);
}

TEST(AfpMemory, OpeningWithACallbackPassesEveryRecord) {
  TTempDir dir;
  TRecorder recorder;
  {
    TAFPmemory store;
    ASSERT_TRUE(store.Init(dir.path()));
    store.Add("/a", audio({1, 2}, {3, 4}));
    store.Add("/b", audio({5}, {6}));
  }
  {
    // A deleted record in the middle, as another program version may leave it.
    TDbDynGrid grid("edit");
    ASSERT_TRUE(grid.db_init(dir.path(), {"kafp_memory"}, 9));
    // Row 0, which holds /a, is deleted through a raw grid opened on the same file.
    ASSERT_TRUE(grid.db_delrow(0));
  }
  struct Seen {
    std::int64_t count, index;
    std::string name;
    RAFP afp;
  };
  std::vector<Seen> seen;
  TAFPmemory store;
  ASSERT_TRUE(store.Init(dir.path(), [&](std::int64_t count, std::int64_t index,
                                         const std::string& name, const RAFP& afp) {
    seen.push_back({count, index, name, afp});
  }));
  // The callback runs twice, with count 2 and indexes from 1. The first call carries an empty name
  // with a blank fingerprint, and the second carries /b as stored.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].count, 2);
  EXPECT_EQ(seen[0].index, 1);
  EXPECT_EQ(seen[0].name, "");
  EXPECT_EQ(seen[0].afp, RAFP::blank());
  EXPECT_EQ(seen[1].index, 2);
  EXPECT_EQ(seen[1].name, "/b");
  EXPECT_EQ(seen[1].afp, audio({5}, {6}));
  EXPECT_TRUE(recorder->warnings().empty());
}

TEST(AfpMemory, DecodingThreadsAddAndLookUpAtOnce) {
  TTempDir dir;
  TRecorder recorder;
  TAFPmemory store;
  ASSERT_TRUE(store.Init(dir.path()));
  constexpr int perthread = 300;
  // Every path is unique per thread and index. So each Get must miss before its Add, and each Find
  // must return the row that Add gave.
  auto work = [&](int thread) {
    for (int i = 0; i < perthread; ++i) {
      const std::string path = "/t" + std::to_string(thread) + "/" + std::to_string(i);
      RAFP afp;
      EXPECT_FALSE(store.Get(path, afp));
      const auto row = store.Add(path, audio({static_cast<std::uint8_t>(i % 128)}, {1}));
      EXPECT_EQ(store.Find(path), row);
    }
  };
  std::thread a(work, 1), b(work, 2), c(work, 3);
  a.join();
  b.join();
  c.join();
  for (int t = 1; t <= 3; ++t) {
    RAFP afp;
    ASSERT_TRUE(store.Get("/t" + std::to_string(t) + "/77", afp));
    EXPECT_EQ(afp.p1, RAFPValArray{77});
  }
  // The first Add fills the spare row, so the count is exactly the 900 adds, none lost between
  // threads.
  EXPECT_EQ(store.Count(), 3 * perthread);
  EXPECT_TRUE(recorder->warnings().empty());
}

}  // namespace
}  // namespace kb
