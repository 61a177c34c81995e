/*
 * Tests the program-wide debug log. debugstart opens a fixed-size debug.tmp in the given folder
 * with a start text, debuglog writes messages into a ring of five slots, debugdump reads the file
 * back as text, and debugstop closes it and can delete the file. Because this state is shared by
 * the whole process, the fixture stops and deletes the log after each test, and the state before
 * any start is checked in a child process.
 */
#include "foundation/debuglog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "support/testsupport.h"

namespace kb {
namespace {

// Splits the dump at CRLF and returns the five slot lines after the three header lines; text after
// the last CRLF is dropped. A dump with fewer than eight complete lines gives an empty list, so
// the size assertion fails rather than indexing out of range.
std::vector<std::string> slotsof(const std::string& dump) {
  // start text, "letzte aktion", "->letzte Aktionen", 5 slots, ...
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < dump.size()) {
    const auto end = dump.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(dump.substr(start, end - start));
    start = end + 2;
  }
  if (lines.size() < 8) return {};
  return {lines.begin() + 3, lines.begin() + 8};
}

// Strips the time stamp and counter up to ")> ". A slot without that prefix, such as the "-" of an
// unused slot, is returned whole.
std::string messageof(const std::string& slot) {
  const auto pos = slot.find(")> ");
  return pos == std::string::npos ? slot : slot.substr(pos + 3);
}

class DebugLog : public ::testing::Test {
 protected:
  // Deleting the file here keeps the next test from starting on the ring this one left.
  void TearDown() override { debugstop(true); }
  test::TTempDir dir;
  test::TRecorder recorder;
};

TEST(DebugLogFresh, DumpBeforeStartAndEmptyFolder) {
  // A fresh process: the log state is program-wide.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child checks everything itself and reports only through its exit code, because a failed
  // EXPECT in the child would not reach the parent.
  EXPECT_EXIT(
      {
        const bool before = debugdump() == "debugdump fehler: debug nicht aktiv!";
        debugstart("x", "");  // an empty folder starts nothing
        debuglog("ignored");
        std::exit(before && !debugactive() && debugdump() == "debugdump fehler: debug nicht aktiv!"
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(DebugLog, RingOfFiveSlots) {
  ASSERT_TRUE(debugstart("Kestrelbox 0.01", dir.path()));
  EXPECT_TRUE(debugactive());
  // Three messages fill slots 0 to 2 in order and leave 3 and 4 as "-". The first slot carries
  // date, time and the counter in brackets.
  for (int i = 1; i <= 3; ++i) debuglog("m" + std::to_string(i));
  std::string dump = debugdump();
  EXPECT_EQ(dump.rfind("Kestrelbox 0.01\r\nletzte aktion: m3\r\n->letzte Aktionen\r\n", 0), 0u);
  auto slots = slotsof(dump);
  ASSERT_EQ(slots.size(), 5u);
  EXPECT_TRUE(
      std::regex_match(slots[0], std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d \(1\)> m1)")))
      << slots[0];
  EXPECT_EQ(messageof(slots[2]), "m3");
  EXPECT_EQ(slots[3], "-");
  EXPECT_EQ(slots[4], "-");
  EXPECT_NE(dump.find("<-letzte Aktionen\r\n(EOF)"), std::string::npos);

  // Messages 4 to 7 wrap around: m4 and m5 take slots 3 and 4, m6 and m7 overwrite slots 0 and 1,
  // and slot 2 keeps m3.
  for (int i = 4; i <= 7; ++i) debuglog("m" + std::to_string(i));
  slots = slotsof(debugdump());
  EXPECT_EQ(messageof(slots[0]), "m6");
  EXPECT_EQ(messageof(slots[1]), "m7");
  EXPECT_EQ(messageof(slots[2]), "m3");
}

TEST_F(DebugLog, FileNeverGrowsAndOldTailStaysAfterTheZeros) {
  ASSERT_TRUE(debugstart("s", dir.path()));
  // A 20000-character message still leaves the file at 10240 bytes, so the write is cut to the
  // file's fixed size.
  debuglog(std::string(20000, 'x'));
  const std::string file = dir.file("debug.tmp");
  EXPECT_EQ(test::readfile(file).size(), 10240u);

  debugstop(false);
  ASSERT_TRUE(debugstart("s", dir.path()));
  debuglog("short");
  const std::string content = test::readfile(file);
  EXPECT_EQ(content.size(), 10240u);  // rewritten in place, never truncated
  const auto eof = content.find("(EOF)");
  ASSERT_NE(eof, std::string::npos);
  // The shorter write ends with zero bytes right after the marker, which part it from the old
  // content behind it.
  EXPECT_EQ(content.substr(eof + 5, 2), std::string(2, '\0'));
  EXPECT_EQ(content.back(), 'x');  // the tail of the earlier, longer write
  const std::string dump = debugdump();
  EXPECT_EQ(dump.size(), eof + 5);  // the dump stops at the first zero byte
}

TEST_F(DebugLog, DumpTexts) {
  debugstop(false);
  // After a stop the log stays active but its file is closed.
  ASSERT_TRUE(debugstart("s", dir.path()));
  debugstop(false);
  EXPECT_EQ(debugdump(), "debugdump fehler: debugdatei nicht offen!");
}

TEST_F(DebugLog, StopWithDeleteRemovesTheFile) {
  ASSERT_TRUE(debugstart("s", dir.path()));
  debuglog("a");
  debugstop(true);
  // Deleting the file raises no message.
  EXPECT_FALSE(std::filesystem::exists(dir.file("debug.tmp")));
  EXPECT_EQ(recorder->count(), 0u);
}

}  // namespace
}  // namespace kb
