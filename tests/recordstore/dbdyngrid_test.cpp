/*
 * Exercises the record store grid against real files: each test builds or writes a store file in a
 * temporary directory, opens it with db_init under a memory mode, changes rows through the grid,
 * and then either compares the file byte by byte or reopens it with a second grid. Warnings,
 * information texts and the overwrite question go to a TRecorder. The tests read its collected
 * texts, and its answer decides whether an existing file is replaced. The helpers below build
 * header and record bytes, so any change to the file layout must also be made there. The last
 * tests cover a second process holding the store, concurrent threads, the subfield helpers and
 * conversion of the older layout.
 */
#include "recordstore/dbdyngrid.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "support/testsupport.h"

namespace kb {
namespace {

using test::readfile;
using test::TRecorder;
using test::TTempDir;
using test::writefile;

// The byte that getcellRaw returns for a cell whose value is held only in the file, not in memory.
const std::string esc(1, '\x1B');

// The header of a new file, built here byte by byte from the format description.
std::string expectedheader(const std::string& dc, const std::string& cc,
                           const std::string& settings, const std::string& type = "",
                           const std::string& parameters = "") {
  // Every header is 1024 zero-filled bytes. DC and CC go in as ten-digit texts at offsets 17 and
  // 28, the per-column index flags start at 39, the content type at 100 and the parameter lines at
  // 161, and offset 15 holds the revision letter C.
  std::string h(1024, '\0');
  h.replace(0, 3, "#DB");
  h[15] = 'C';
  h.replace(17, 10, dc);
  h.replace(28, 10, cc);
  h.replace(39, settings.size(), settings);
  h.replace(100, type.size(), type);
  h.replace(161, parameters.size(), parameters);
  return h;
}

// One live record is the leading byte, the ten-digit number, a tab, delete flag 0 and the end
// byte, followed by each value behind the UTF-8 byte order mark (left out when bom is false) and
// closed by the end byte. For number 0000000001 and value a that is 14 + 3 + 1 + 1 = 19 bytes.
std::string record(const std::string& recnr, const std::vector<std::string>& values,
                   bool bom = true) {
  std::string r = "\x02" + recnr + "\t0\x05";
  for (const auto& v : values) r += (bom ? "\xEF\xBB\xBF" : "") + v + "\x05";
  return r;
}

class DbDynGridTest : public ::testing::Test {
 protected:
  // Every store lives in the fixture's directory with the .db extension that db_createfile insists
  // on.
  std::string file(const std::string& name = "store") const { return dir.file(name + ".db"); }
  void create(int columns, const std::string& name = "store", Rindexeinstellungen settings = {}) {
    // Without explicit settings every column gets index flag true.
    if (settings.empty()) settings.assign(static_cast<std::size_t>(columns), true);
    // A separate grid only creates the file; the test's own grid opens it later with db_init.
    TDbDynGrid grid("create");
    ASSERT_TRUE(grid.db_createfile(file(name), columns, settings, "", {}));
  }

  TTempDir dir;
  // Collects every warning and information text raised during a test; tests that expect none check
  // that it stays empty.
  TRecorder recorder;
};

TEST_F(DbDynGridTest, NewFileAndFirstRecordAreByteExact) {
  TDbDynGrid grid("t");
  // The type is trimmed and upper-cased, the parameters become CRLF-terminated lines, and the
  // settings {true, false} become the text 10.
  ASSERT_TRUE(grid.db_createfile(file(), 2, {true, false}, "  #afpinf ", {"AFPREV=6", "X=1"}));
  EXPECT_EQ(readfile(file()),
            expectedheader("0000000000", "0000000002", "10", "#AFPINF", "AFPREV=6\r\nX=1\r\n"));

  ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 5));
  EXPECT_EQ(grid.rowcount(), 1);  // the empty spare row
  EXPECT_EQ(grid.ContentType(), "#AFPINF");
  EXPECT_EQ(grid.ContentParameter(), (std::vector<std::string>{"AFPREV=6", "X=1"}));
  // db_addrow returns the new row's index and writes the record at once, and DC in the header
  // rises with every record written.
  EXPECT_EQ(grid.db_addrow({"a", "b"}), 0);
  EXPECT_EQ(grid.db_addrow({"c", "d"}), 1);
  EXPECT_EQ(readfile(file()),
            expectedheader("0000000002", "0000000002", "10", "#AFPINF", "AFPREV=6\r\nX=1\r\n") +
                record("0000000001", {"a", "b"}) + record("0000000002", {"c", "d"}));
  // 1049 is the 1024 header bytes plus the 24 bytes of the first record plus 1, and 23 is the
  // 24-byte second record less one byte.
  EXPECT_EQ(grid.rowinformation(1), "N\tstore\t0000000002\t0\t1049\t23\t");
  EXPECT_TRUE(recorder->warnings().empty());
}

TEST_F(DbDynGridTest, OneRecordOfOneLetterMakesTheFile1043Bytes) {
  create(1);
  TDbDynGrid grid("t");
  ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 5));
  EXPECT_EQ(grid.db_addrow({"a"}), 0);
  const std::string bytes = readfile(file());
  // The 1024-byte header plus the 19-byte record worked out in record(); DC becomes 1.
  EXPECT_EQ(bytes.size(), 1043u);
  EXPECT_EQ(bytes.substr(17, 10), "0000000001");
}

TEST_F(DbDynGridTest, DeleteMarksTheRecordAndTheNextFittingRecordReusesItsSpace) {
  create(1);
  {
    TDbDynGrid grid("t");
    // Mode 9 keeps every column in memory, whatever its index flag.
    ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 9));
    ASSERT_EQ(grid.db_addrow({"hello"}), 0);
    ASSERT_EQ(grid.db_addrow({"b"}), 1);
    // Deleting sets the record's flag to 1 and its number to zeros but leaves its bytes in place.
    // DC stays 2 because it counts deleted records too, as the header expected below shows.
    ASSERT_TRUE(grid.db_delrow(0));
    EXPECT_EQ(grid.rowinformation(0), "");
    EXPECT_FALSE(grid.db_checkrow(0));
    const std::string deleted =
        "\x02"
        "0000000000\t1\x05\xEF\xBB\xBFhello\x05";
    EXPECT_EQ(readfile(file()), expectedheader("0000000002", "0000000001", "1") + deleted +
                                    record("0000000002", {"b"}));

    // "x" needs 13 + 3 + 1 + 1 bytes, less than the 22 of the deleted record: it goes there,
    // padded with zeros, and takes the next record number.
    ASSERT_EQ(grid.db_addrow({"x"}), 2);
    std::string reused = record("0000000003", {"x"});
    // The reused slot keeps the deleted record's full length: a 14-byte head, the 3-byte mark, 5
    // letters and the end byte make 23. The 19-byte record for x is therefore followed by 4 zero
    // bytes.
    reused.resize(23, '\0');
    EXPECT_EQ(readfile(file()), expectedheader("0000000002", "0000000001", "1") + reused +
                                    record("0000000002", {"b"}));

    // A longer value no longer fits its space: the record moves to the end, same number.
    ASSERT_TRUE(grid.db_updaterow(1, {"a much longer value"}));
    EXPECT_EQ(grid.rowinformation(1).substr(0, 19), "N\tstore\t0000000002\t");
  }
  // A fresh grid proves the reuse and the move survive a reload, in file order.
  TDbDynGrid again("t");
  ASSERT_TRUE(again.db_init(dir.path(), {"store"}, 9));
  ASSERT_EQ(again.rowcount(), 2);
  EXPECT_EQ(again.getcell(0, 0), "x");
  EXPECT_EQ(again.getcell(0, 1), "a much longer value");
  // DC is 3 because the moved record left its old slot behind as a deleted record, and DC counts
  // those as well.
  EXPECT_EQ(readfile(file()).substr(17, 10), "0000000003");
  EXPECT_TRUE(recorder->warnings().empty());
}

TEST_F(DbDynGridTest, WrongRecordCountIsCorrectedWithAWarning) {
  // DC claims five records but only four follow. db_init counts the records, rewrites DC as 4 and
  // names both numbers in one warning.
  std::string content = expectedheader("0000000005", "0000000001", "1");
  for (const char* v : {"1", "2", "3", "4"}) content += record(std::string("000000000") + v, {v});
  writefile(file(), content);
  TDbDynGrid grid("t");
  ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 5));
  EXPECT_EQ(grid.rowcount(), 4);
  EXPECT_EQ(readfile(file()).substr(17, 10), "0000000004");
  ASSERT_EQ(recorder->warnings().size(), 1u);
  EXPECT_NE(recorder->warnings()[0].find("Datenanzahl stimmt nicht! (ist/sol) 4 5"),
            std::string::npos);
  EXPECT_NE(recorder->warnings()[0].find("Fehler wurde korrigiert!"), std::string::npos);
}

TEST_F(DbDynGridTest, FieldsWithoutMarkAreAnsiAndControlCharactersBecomeBlanks) {
  // The fields are written without the byte order mark, and the record number 7 is far above DC 1.
  writefile(file(), expectedheader("0000000001", "0000000002", "11") +
                        record("0000000007", {"caf\xE9", "x"}, false));
  TDbDynGrid grid("t");
  ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 5));
  // A field without the mark is read as ANSI, so its one non-ASCII byte comes back as a two-byte
  // UTF-8 sequence.
  EXPECT_EQ(grid.getcell(0, 0), "caf\xC3\xA9");

  // New records take the next number after the largest in the file; values are cleaned.
  const std::string raw = std::string(
                              "a\tb\x01"
                              "c") +
                          esc + "d\x02\x05";
  ASSERT_EQ(grid.db_addrow({raw, "ok"}), 1);
  // Tracing the cleaning: the tab is kept, while \x01, the marker byte, \x02 and \x05 each become
  // a blank. a TAB b \x01 c ESC d \x02 \x05 turns into a TAB b blank c blank d blank blank.
  EXPECT_EQ(grid.getcell(0, 1), "a\tb c d  ");
  // The file holds the cleaned text under number 8, one above the largest number found, not one
  // above DC.
  EXPECT_NE(readfile(file()).find(record("0000000008", {"a\tb c d  ", "ok"})), std::string::npos);
}

TEST_F(DbDynGridTest, ColumnsNotInMemoryAreFetchedFromTheFile) {
  // Column 0 has index flag true and column 1 has false, which decides what each memory mode
  // keeps.
  create(2, "store", {true, false});
  {
    TDbDynGrid grid("t");
    ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 5));
    ASSERT_EQ(grid.db_addrow({"name", "payload"}), 0);
    // After the write, the cell of the false-flagged column holds only the marker; the value is in
    // the file alone.
    EXPECT_EQ(grid.getcellRaw(1, 0), esc);  // dropped from memory once written
  }
  struct Case {
    std::uint8_t mode;
    bool col0loaded, col1loaded;
  };
  // Mode 0 keeps neither column in memory, mode 5 keeps only the true-flagged column, and mode 9
  // keeps both.
  for (const Case& c : {Case{0, false, false}, Case{5, true, false}, Case{9, true, true}}) {
    SCOPED_TRACE(int(c.mode));
    TDbDynGrid grid("t");
    ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, c.mode));
    EXPECT_EQ(grid.getcellRaw(0, 0) != esc, c.col0loaded);
    EXPECT_EQ(grid.getcellRaw(1, 0) != esc, c.col1loaded);
    // getcell and db_getrow fetch a marked cell from the file, so their results are the same in
    // every mode.
    EXPECT_EQ(grid.getcell(0, 0), "name");
    EXPECT_EQ(grid.getcell(1, 0), "payload");
    dbrowdata row;
    ASSERT_TRUE(grid.db_getrow(0, row));
    EXPECT_EQ(row, (dbrowdata{"name", "payload"}));
    // Searching needs the column in memory.
    EXPECT_EQ(grid.indexofCIS("NAME", 0, 0), c.col0loaded ? 0 : -1);
    // indexof compares case-sensitively, so NAME never matches name, whatever the mode.
    EXPECT_EQ(grid.indexof("NAME", 0, 0), -1);
  }
  // Changing a row whose other column is only in the file keeps that column.
  TDbDynGrid grid("t");
  ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 5));
  // With update-on-setcell the change is written at once. Rewriting the record has to bring along
  // column 1, which only the file holds.
  grid.setupdateonsetcell(true);
  grid.setcell(0, 0, "renamed");
  // reread is constructed before db_done but initialised after it, so it reads what the first grid
  // left in the file.
  TDbDynGrid reread("t2");
  grid.db_done();
  ASSERT_TRUE(reread.db_init(dir.path(), {"store"}, 9));
  EXPECT_EQ(reread.getcell(0, 0), "renamed");
  EXPECT_EQ(reread.getcell(1, 0), "payload");
  EXPECT_TRUE(recorder->warnings().empty());
}

TEST_F(DbDynGridTest, ExportLoadPassesEveryRecord) {
  // The file holds one deleted record, whose number is zeros and flag is 1, then one live record;
  // DC 2 counts both.
  writefile(file(), expectedheader("0000000002", "0000000002", "10") +
                        "\x02"
                        "0000000000\t1\x05\xEF\xBB\xBFgone\x05\xEF\xBB\xBFgone\x05" +
                        record("0000000002", {"a", "b"}));
  std::vector<std::tuple<int, std::int64_t, std::int64_t, dbrowdata>> seen;
  TDbDynGrid grid("t");
  ASSERT_TRUE(
      grid.db_initexport(dir.path(), {"store"},
                         [&](int db, std::int64_t count, std::int64_t index, const dbrowdata& rd) {
                           seen.emplace_back(db, count, index, rd);
                         }));
  ASSERT_EQ(seen.size(), 2u);
  // The deleted record is passed too, with empty values, so the index runs over every record in
  // the file.
  EXPECT_EQ(seen[0], std::make_tuple(0, std::int64_t{2}, std::int64_t{1}, dbrowdata{"", ""}));
  EXPECT_EQ(seen[1], std::make_tuple(0, std::int64_t{2}, std::int64_t{2}, dbrowdata{"a", "b"}));
  EXPECT_EQ(grid.getcellRaw(0, 0), esc);  // loaded in memory mode 0
}

TEST_F(DbDynGridTest, MalformedFilesAreRefusedWithTheirReason) {
  const std::string good = expectedheader("0000000001", "0000000001", "1");
  // Copies the valid header and overwrites bytes at one offset, so that each case breaks a single
  // check.
  auto with = [&](std::size_t at, const std::string& bytes) {
    std::string h = good;
    h.replace(at, bytes.size(), bytes);
    return h;
  };
  struct Case {
    std::string content, reason;
  };
  // The text #DB alone is too short for the header check, and a zero byte at offset 15 fails the
  // same check. Any other letter at offset 15 is reported as an unknown revision. A file cut at
  // 500 bytes fails the size check, and a non-digit in DC or CC is named with that field.
  const std::vector<Case> cases = {
      {"#DB", "Headerprüfung fehlgeschlagen"},
      {with(0, "#DX"), "Headerprüfung fehlgeschlagen"},
      {with(15, std::string(1, '\0')), "Headerprüfung fehlgeschlagen"},
      {with(15, "D"), "Ungültige Dateirev: D"},
      {good.substr(0, 500), "Header Ungültig (Size)"},
      {with(17, "00000000x1"), "(DC)"},
      {with(28, "000000000x"), "(CC)"},
      {with(39, "11"), "Indexeinstellungsfehler"},
      {with(28, "9999999999"), "Indexeinstellungsfehler"},
      {good + "\x02"
              "00001\t0\x05\xEF\xBB\xBF"
              "abcdef\x05",
       "Lesefehler(Pos) bei 1"},
      {good + "\x02"
              "0000000001\t01\x05\xEF\xBB\xBF"
              "abc\x05",
       "Lesefehler(LoeschFlag) bei 1"},
  };
  // Index settings 11 describe two columns while CC is 1, and CC 9999999999 has no matching
  // settings. A five-digit record number and a two-character delete flag are refused, and the
  // message names the record read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    writefile(file(), c.content);
    // Each case checks only the warnings collected by its own recorder.
    TRecorder local;
    TDbDynGrid grid("t");
    EXPECT_FALSE(grid.db_init(dir.path(), {"store"}, 5));
    const auto texts = local->warnings();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
      return t.find(c.reason) != std::string::npos;
    }));
  }
}

TEST_F(DbDynGridTest, CreateRefusesBadArgumentsAndKeepsAFileTheUserWantsKept) {
  TDbDynGrid grid("t");
  // The refusals here are, in order: a wrong extension, two columns with one index flag, and a
  // 900-byte parameter. Each gives exactly one warning, in that order.
  EXPECT_FALSE(grid.db_createfile(dir.file("store.txt"), 1, {true}, "", {}));
  EXPECT_FALSE(grid.db_createfile(file(), 2, {true}, "", {}));
  EXPECT_FALSE(grid.db_createfile(file(), 1, {true}, "", {std::string(900, 'p')}));
  EXPECT_EQ(recorder->warnings(),
            (std::vector<std::string>{"Aufruffehler: falsche Dateierweiterung!",
                                      "Aufruffehler: falsche Indexeinstellung!",
                                      "Zu viele Parameter angegeben!"}));
  writefile(file(), "keep me");
  EXPECT_FALSE(grid.db_createfile(file(), 1, {true}, "", {}));  // the question is answered No
  EXPECT_EQ(readfile(file()), "keep me");
  // When the question is answered Yes, the existing file is replaced by a new header of 1024 bytes
  // with no records.
  recorder->answer(mr::yes);
  EXPECT_TRUE(grid.db_createfile(file(), 1, {true}, "", {}));
  EXPECT_EQ(readfile(file()).size(), 1024u);
}

TEST_F(DbDynGridTest, FilesWithDifferentColumnCountsCannotBeLoadedTogether) {
  create(1, "one");
  create(2, "two");
  TDbDynGrid grid("t");
  // CC 1 and CC 2 differ, so the pair is refused. The grid stays in mode 0, where db_addrow
  // returns -1 and warns.
  EXPECT_FALSE(grid.db_init(dir.path(), {"one", "two"}, 5));
  EXPECT_EQ(grid.db_getmode(), 0);
  // A missing directory fails as well, with its own warning.
  EXPECT_FALSE(grid.db_init(dir.path() + "/missing", {"one"}, 5));
  EXPECT_EQ(grid.db_addrow({"a"}), -1);
  const auto texts = recorder->warnings();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find("unterschiedlichem CC"), std::string::npos);
  EXPECT_NE(texts[1].find("existiert nicht!"), std::string::npos);
  EXPECT_EQ(texts[2], "TDbDynGrid: addrow: Nicht möglich in Modus 0");
}

TEST_F(DbDynGridTest, RowsGoToTheLastFileAndKeepTheirOwnFile) {
  create(1, "one");
  create(1, "Two");  // names keep their case
  {
    TDbDynGrid grid("t");
    ASSERT_TRUE(grid.db_init(dir.path(), {"one", "Two"}, 9));
    ASSERT_EQ(grid.db_addrow({"new"}), 0);
    std::string name;
    std::int64_t rec = 0;
    // db_getrecinf gives the file name with its case as given and the record's number within that
    // file.
    ASSERT_TRUE(grid.db_getrecinf(0, name, rec));
    EXPECT_EQ(name, "Two");
    EXPECT_EQ(rec, 1);
  }
  EXPECT_EQ(readfile(file("one")).size(), 1024u);
  // 21 bytes make the one record: a 14-byte head, the 3-byte mark, 3 letters and the end byte.
  EXPECT_EQ(readfile(file("Two")).size(), 1024u + 21u);
}

// A record cut anywhere by a crash leaves the earlier records readable and the store writable.
TEST_F(DbDynGridTest, AnAppendCutAtAnyByteLeavesTheStoreReadable) {
  create(2);
  {
    TDbDynGrid grid("t");
    ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 9));
    ASSERT_EQ(grid.db_addrow({"first", "1"}), 0);
    ASSERT_EQ(grid.db_addrow({"second", "2"}), 1);
  }
  // Cuts run from the size with two records up to one byte short of the full file, which covers
  // every partial form of the third record.
  const std::size_t before = readfile(file()).size();
  {
    TDbDynGrid grid("t");
    ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 9));
    ASSERT_EQ(grid.db_addrow({"third", "3"}), 2);
  }
  const std::string full = readfile(file());
  for (std::size_t cut = before; cut < full.size(); ++cut) {
    SCOPED_TRACE(cut);
    writefile(file(), full.substr(0, cut));
    TRecorder local;
    TDbDynGrid grid("t");
    // Each load must succeed, drop the partial record, keep both whole ones, and leave the file
    // able to take a new record.
    ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 9));
    ASSERT_EQ(grid.rowcount(), 2);
    EXPECT_EQ(grid.getcell(0, 1), "second");
    EXPECT_EQ(grid.getcell(1, 1), "2");
    // The count said 3; the load corrects it.
    EXPECT_EQ(readfile(file()).substr(17, 10), "0000000002");
    ASSERT_EQ(grid.db_addrow({"again", "4"}), 2);
    grid.db_done();
    TDbDynGrid reread("r");
    ASSERT_TRUE(reread.db_init(dir.path(), {"store"}, 9));
    ASSERT_EQ(reread.rowcount(), 3);
    EXPECT_EQ(reread.getcell(0, 2), "again");
  }
}

TEST_F(DbDynGridTest, ASecondProcessGetsTheStoreReadOnly) {
  create(1);
  {
    TDbDynGrid grid("t");
    ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 9));
    ASSERT_EQ(grid.db_addrow({"kept"}), 0);
  }
  // ready carries the child's result to the parent, and done tells the child when to let go of the
  // store.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child opens the store and holds it until the parent writes to done. _exit leaves without
  // running the process's exit handlers.
  if (child == 0) {
    TDbDynGrid holder("holder");
    const bool ok = holder.db_init(dir.path(), {"store"}, 9);
    char c = ok ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  // The parent blocks until the child reports that it has opened the store.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  const std::string before = readfile(file());
  {
    TDbDynGrid grid("t");
    ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 9));
    EXPECT_EQ(grid.getcell(0, 0), "kept");
    ASSERT_EQ(recorder->warnings().size(), 1u);
    EXPECT_NE(
        recorder->warnings()[0].find("Achtung: ein anderer Prozess blockiert den Schreibzugriff"),
        std::string::npos);
    // db_getdbfilesinf reports readonly:J while another process holds the store and readonly:N
    // once it is free.
    EXPECT_NE(grid.db_getdbfilesinf().find("readonly:J"), std::string::npos);
    // Writes are ignored: the row stays unwritten and cannot be deleted.
    ASSERT_EQ(grid.db_addrow({"lost"}), 1);
    EXPECT_EQ(readfile(file()), before);
    EXPECT_FALSE(grid.db_checkrow(1));
    // db_delrow on the unwritten row throws. Its message must contain (ist dbcreate) before it is
    // rethrown for EXPECT_THROW.
    EXPECT_THROW(
        try { grid.db_delrow(1); } catch (const std::exception& e) {
          EXPECT_NE(std::string(e.what()).find("(ist dbcreate)"), std::string::npos);
          throw;
        },
        std::exception);
  }
  (void)!write(done[1], "x", 1);
  // The parent's next grid can get write access only after the child has been told to finish and
  // has been reaped.
  int status = 0;
  waitpid(child, &status, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
  // With the other process gone the store is writable again.
  TRecorder after;
  TDbDynGrid grid("t");
  ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 9));
  EXPECT_TRUE(after->warnings().empty());
  EXPECT_NE(grid.db_getdbfilesinf().find("readonly:N"), std::string::npos);
}

TEST_F(DbDynGridTest, TwoWritersAndAReaderShareOneTable) {
  // With flag false on column 1, every write drops that column from memory while the reader
  // searches column 0.
  create(2, "store", {true, false});
  TDbDynGrid grid("t");
  ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 5));
  // 400 rows per writer, so 800 rows and DC 800 are expected afterwards.
  constexpr int perthread = 400;
  std::atomic<bool> writing{true};
  auto writer = [&](const std::string& prefix) {
    for (int i = 0; i < perthread; ++i)
      EXPECT_GE(grid.db_addrow({prefix + std::to_string(i), "v" + std::to_string(i)}), 0);
  };
  std::int64_t reads = 0;
  std::thread reader([&] {
    while (writing) {
      const std::int64_t rows = grid.rowcount();
      if (rows > 1) {
        // The middle row is read while rows are still being added, so an empty cell is accepted
        // besides keys from either writer.
        const std::string cell = grid.getcell(0, rows / 2);
        EXPECT_TRUE(cell.empty() || cell[0] == 'a' || cell[0] == 'b') << cell;
        // The search runs concurrently only to show it completes; its result is not checked.
        grid.indexofCIS("A1", 0, 0);
        ++reads;
      }
    }
  });
  std::thread a(writer, "a"), b(writer, "b");
  a.join();
  b.join();
  writing = false;
  reader.join();
  EXPECT_GT(reads, 0);
  grid.db_done();

  TDbDynGrid reread("r");
  ASSERT_TRUE(reread.db_init(dir.path(), {"store"}, 9));
  // Every row must arrive exactly once, with its two values kept together: key a17 must sit beside
  // v17.
  ASSERT_EQ(reread.rowcount(), 2 * perthread);
  std::set<std::string> keys;
  for (std::int64_t r = 0; r < reread.rowcount(); ++r) {
    const std::string key = reread.getcell(0, r);
    EXPECT_EQ(reread.getcell(1, r), "v" + key.substr(1));
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 2u * perthread);
  EXPECT_EQ(readfile(file()).substr(17, 10), "0000000800");
  EXPECT_TRUE(recorder->warnings().empty());
}

TEST(DbSubfields, ReadWriteAndMerge) {
  // Subfields are tab-terminated and counted from 1, their blanks are trimmed, and a number past
  // the last subfield gives an empty text.
  EXPECT_EQ(TDbDynGrid::getsubfield("a\t b \tc\t", 2), "b");
  EXPECT_EQ(TDbDynGrid::getsubfield("a\tb\t", 3), "");
  EXPECT_EQ(TDbDynGrid::getsubfield("", 1), "");
  std::string field = "a";
  // setsubfield pads with empty subfields: a becomes a, empty, z, each closed by a tab. An empty
  // field is refused.
  EXPECT_TRUE(TDbDynGrid::setsubfield(field, 3, "z"));
  EXPECT_EQ(field, "a\t\tz\t");
  std::string empty;
  EXPECT_FALSE(TDbDynGrid::setsubfield(empty, 1, "z"));
  EXPECT_EQ(TDbDynGrid::createsubfieldstring(3), "\t\t\t");

  using R = mergesubfieldrule;
  struct Case {
    std::string one, two;
    std::vector<R> rules;
    std::string merged;
  };
  // Rules apply per subfield. use1 and use2 take one side, while pref1 and pref2 take the
  // preferred side unless it is empty. Subfields without a rule keep the first side, and the
  // result has as many subfields as the longer input, as in a plus two empty subfields.
  for (const Case& c : std::vector<Case>{
           {"a\tb\t", "\tc\t", {R::mergesubfields_use1, R::mergesubfields_pref2}, "a\tc\t"},
           {"a\t\t", "x\ty\t", {R::mergesubfields_use2, R::mergesubfields_pref1}, "x\ty\t"},
           {"a\t", "x\ty\tz\t", {}, "a\t\t\t"},
           {"", "x\t", {R::mergesubfields_pref2}, "x\t"},
       }) {
    std::string out;
    ASSERT_TRUE(TDbDynGrid::mergesubfields(c.one, c.two, c.rules, out));
    EXPECT_EQ(out, c.merged);
  }
  TRecorder recorder;
  std::string out;
  // Two empty fields cannot be merged; the call fails and warns.
  EXPECT_FALSE(TDbDynGrid::mergesubfields("", "", {}, out));
  EXPECT_EQ(recorder->warnings(),
            std::vector<std::string>{"mergefields mit zwei leeren feldern nicht möglich!"});
}

TEST_F(DbDynGridTest, RevisionBFileIsConvertedAndKeptAsBackup) {
  // Old layout: "#DB", 0xA1-separated DC, revision, CC and index settings; records start with
  // 0xBF, their head is number 0xBF flag, fields end with 0xA1, lines end with CR LF.
  const std::string old = std::string("#DB\xA1") +
                          "0000000003\xA1"
                          "B\xA1"
                          "0000000002\xA1"
                          "10\xA1\r\n" +
                          "\xBF"
                          "0000000001\xBF"
                          "0\xA1"
                          "caf\xE9\xA1"
                          "a\xBF"
                          "b\xA1\r\n" +
                          "\xBF"
                          "0000000002\xBF"
                          "1\xA1"
                          "gone\xA1"
                          "gone\xA1\r\n" +
                          "\xBF"
                          "0000000003\xBF"
                          "0\xA1"
                          "second\xA1"
                          "x\xA1\r\n";
  writefile(file(), old);
  bool convertible = false;
  // checkheaderrevision accepts the old file and reports it as convertible.
  ASSERT_TRUE(TDBdyngridimport::checkheaderrevision(file(), convertible));
  EXPECT_TRUE(convertible);

  TDbDynGrid grid("t");
  ASSERT_TRUE(grid.db_init(dir.path(), {"store"}, 9));
  // Conversion drops the deleted record, so two rows remain.
  ASSERT_EQ(grid.rowcount(), 2);
  EXPECT_EQ(grid.getcell(0, 0), "caf\xC3\xA9");
  // The separator byte inside the old second field comes back as a tab.
  EXPECT_EQ(grid.getcell(1, 0), "a\tb");
  EXPECT_EQ(grid.getcell(0, 1), "second");
  ASSERT_EQ(recorder->texts(TRecordingMessages::RKind::information).size(), 1u);
  // The file is rewritten in the current layout, with #DB, zero bytes up to offset 15, and
  // revision C.
  EXPECT_EQ(readfile(file()).substr(0, 16), std::string("#DB") + std::string(12, '\0') + "C");

  std::vector<std::string> backups;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename().string().rfind("store.db.oldrevision", 0) == 0)
      backups.push_back(entry.path().string());
  ASSERT_EQ(backups.size(), 1u);
  // The backup's name is store.db.oldrevision followed by 17 more characters. It holds the old
  // bytes unchanged.
  EXPECT_EQ(std::filesystem::path(backups[0]).filename().string().size(),
            std::string("store.db.oldrevision").size() + 17);
  EXPECT_EQ(readfile(backups[0]), old);
}

TEST_F(DbDynGridTest, BrokenOldFileStaysAsBackup) {
  const std::string head = std::string("#DB\xA1") +
                           "0000000001\xA1"
                           "A\xA1";
  struct Case {
    std::string content, reason;
  };
  for (const Case& c : {Case{head +
                                 "0000000001\xA1"
                                 "1\xA1\r\n" +
                                 "not a record line at all\r\n",
                             "Lesefehler(Start) bei pos 1"},
                        Case{head + "0000000002888888888882\xA1"
                                    "10\xA1\r\n",
                             "(CC)"}}) {
    // Each broken old file gets its own directory, so backups from one case cannot show up in
    // another.
    SCOPED_TRACE(c.reason);
    TTempDir folder;
    TRecorder local;
    writefile(folder.file("store.db"), c.content);
    TDbDynGrid grid("t");
    EXPECT_FALSE(grid.db_init(folder.path(), {"store"}, 9));
    const auto texts = local->warnings();
    ASSERT_FALSE(texts.empty());
    // The last warning both names the backup file and gives the reason the old file failed.
    EXPECT_NE(texts.back().find("ein Backup der Daten wird in der Datei"), std::string::npos);
    EXPECT_NE(texts.back().find(c.reason), std::string::npos);
  }
}

}  // namespace
}  // namespace kb
