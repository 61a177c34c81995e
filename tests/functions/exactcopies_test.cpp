/*
 * Exercises the exact-copy search through the search fixture. Files are written into the media
 * tree, the search helper maps an RKopienModus onto RKopienOptionen and runs exactcopysearch, and
 * each test compares the resulting partition into duplicate groups. The cases cover the size,
 * whole-content and without-tags modes, vanished and empty files, a forged CRC-32 collision,
 * sparse files over 2 GiB, and start refusals. A randomized round compares the search against
 * grouping by literal content. A last test checks TCRC32's whole-file and ranged checksums and
 * what it returns on failure.
 */
#include "functions/duplicates/exactcopies.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <random>
#include <set>

#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/crc32.h"
#include "functions/duplicates/crc32file.h"
#include "functions/searchfixture.h"
#include "platform/fileops.h"
#include "processing/executer.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

namespace kb {
namespace {

using test::Partition;

class ExactCopies : public test::TSearchFixture {
 protected:
  // groesse turns content checking off, vollstaendig turns on both content checking and
  // vollstaendig, and ohnetags turns on content checking only.
  Partition search(RKopienModus modus, int threads = 2) {
    RKopienOptionen options;
    options.inhaltpruefen = modus != RKopienModus::groesse;
    options.vollstaendig = modus == RKopienModus::vollstaendig;
    options.threads = threads;
    return run([&](RSuchHooks hooks) {
      return exactcopysearch().start(options, std::move(hooks), false);
    });
  }
};

TEST_F(ExactCopies, ModesAndEmptyFiles) {
  const auto a = file("a.mp3", "same content");
  const auto b = file("b.mp3", "same content");
  const auto c = file("sub/c.mp3", "same content");
  const auto d = file("d.mp3", "diff content");  // same size, other bytes
  const auto e1 = file("e1.mp3", "");
  const auto e2 = file("e2.mp3", "");
  file("f.mp3", "unique and longer");

  // Only the size mode groups d and the two empty files; both content modes leave d and the empty
  // files out.
  EXPECT_EQ(search(RKopienModus::vollstaendig), (Partition{{a, b, c}}));
  EXPECT_TRUE(finished);
  EXPECT_EQ(search(RKopienModus::groesse), (Partition{{a, b, c, d}, {e1, e2}}));
  EXPECT_EQ(search(RKopienModus::ohnetags), (Partition{{a, b, c}}));
}

TEST_F(ExactCopies, VanishedFilesAreSkippedAndNothingFoundSavesNothing) {
  const auto a = file("a.mp3", "xyz");
  const auto b = file("b.mp3", "xyz");
  ::unlink(b.c_str());
  EXPECT_EQ(search(RKopienModus::groesse), Partition{});
  EXPECT_FALSE(fileexists(dpworkfile()));
  for (const auto& w : recorder->warnings()) ADD_FAILURE() << w;
  (void)a;
}

TEST_F(ExactCopies, TagsAreLeftOutInTheModeWithoutTags) {
  // The same frames behind ID3v2 tags of different sizes; one copy also has an ID3v1 tag.
  const std::string frames = test::mpegframes(20);
  auto id3v2 = [](int payload) {
    // The header is 10 bytes, with the size in synchsafe form at 7 bits per byte: for 300, byte 9
    // is 300 & 0x7F = 44 and byte 8 is 2, since 2 * 128 + 44 = 300.
    std::string tag = "ID3\x03\x00\x00" + std::string(4, '\0') + std::string(payload, 'x');
    tag[9] = static_cast<char>(payload & 0x7F);
    tag[8] = static_cast<char>((payload >> 7) & 0x7F);
    return tag;
  };
  // This is a 128-byte ID3v1 tag that starts with "TAG", appended only to b.
  std::string v1(128, '\0');
  v1.replace(0, 3, "TAG");
  const auto a = file("a.mp3", id3v2(100) + frames);
  const auto b = file("b.mp3", id3v2(300) + frames + v1);
  // c has the same tag as a but changes the last frame byte, so it must stay out of the group.
  file("c.mp3", id3v2(100) + frames.substr(0, frames.size() - 1) + "!");
  EXPECT_EQ(search(RKopienModus::ohnetags), (Partition{{a, b}}));
  // In the whole-content mode, the differing tag bytes keep a and b apart.
  EXPECT_EQ(search(RKopienModus::vollstaendig), Partition{});
}

// Two different files with the same CRC-32: the last four bytes of the second are chosen so that
// its checksum equals the first's.
std::string forge(const std::string& prefix, std::uint32_t target) {
  // This is the reflected CRC-32 table for polynomial 0xEDB88320.
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::array<std::uint8_t, 256> inverse{};
  // The top bytes of the 256 table entries are all distinct, so the top byte alone identifies the
  // index that produced an entry.
  for (std::uint32_t i = 0; i < 256; ++i) inverse[table[i] >> 24] = static_cast<std::uint8_t>(i);
  // before is the running register after the prefix, without the final inversion.
  const std::uint32_t before = crc32update(0xFFFFFFFFu, prefix.data(), prefix.size());
  // Starting from the register the target's checksum needs, each of the four steps finds the table
  // index from the top byte, undoes its XOR and shift, and shifts that index in at the bottom.
  std::uint32_t r = ~target;
  for (int k = 0; k < 4; ++k) {
    const std::uint8_t index = inverse[r >> 24];
    r = ((r ^ table[index]) << 8) | index;
  }
  // XOR with the register after the prefix turns the unwound value into the four bytes to append.
  r ^= before;
  std::string out = prefix;
  // The bytes are appended low byte first, the order in which the CRC consumes them.
  for (int k = 0; k < 4; ++k) out += static_cast<char>((r >> (8 * k)) & 0xFF);
  return out;
}

TEST_F(ExactCopies, EqualChecksumsAreNotEnough) {
  // Both strings are 5004 bytes long, so only their bytes, not size or checksum, tell them apart.
  const std::string first = std::string(5000, 'a') + "tail";
  const std::string second =
      forge(std::string(4999, 'a') + "b", crc32of(first.data(), first.size()));
  ASSERT_EQ(second.size(), first.size());
  ASSERT_NE(second, first);
  ASSERT_EQ(crc32of(second.data(), second.size()), crc32of(first.data(), first.size()));
  file("one.mp3", first);
  file("two.mp3", second);
  // Equal size and equal CRC still give no group in the content modes; only the size mode pairs
  // the two files.
  EXPECT_EQ(search(RKopienModus::vollstaendig), Partition{});
  EXPECT_EQ(search(RKopienModus::ohnetags), Partition{});
  EXPECT_EQ(search(RKopienModus::groesse).size(), 1u);
}

TEST_F(ExactCopies, FilesBeyondTwoGigabytes) {
  // 2 GiB plus 4096 bytes is 2147487744; truncating to one byte less and appending the last byte
  // puts data beyond offset 2^31 while the file stays sparse.
  const std::int64_t size = (2LL << 30) + 4096;
  auto sparse = [&](const std::string& name, char last) {
    const std::string path = media.file(name);
    test::writefile(path, "");
    EXPECT_EQ(::truncate(path.c_str(), size - 1), 0);
    FILE* f = std::fopen(path.c_str(), "ab");
    std::fputc(last, f);
    std::fclose(f);
    // The file is written directly, so its path is appended here as a row of ar_Dateien, which the
    // search reads.
    appendopenlastrow(ar_Dateien(), path);
    return path;
  };
  const auto a = sparse("big1.mp3", 'x');
  const auto b = sparse("big2.mp3", 'x');
  const auto c = sparse("big3.mp3", 'y');
  EXPECT_EQ(search(RKopienModus::groesse), (Partition{{a, b, c}}));
  // big3 differs from the others only in its final byte, so the whole-content mode must read to
  // the end to tell it apart.
  EXPECT_EQ(search(RKopienModus::vollstaendig), (Partition{{a, b}}));
}

TEST_F(ExactCopies, StartRefusalsAndQuestion) {
  RKopienOptionen options;
  // With no files yet, start refuses and leaves one information message.
  EXPECT_FALSE(exactcopysearch().start(options, {}, true));
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information),
            std::vector<std::string>{
                "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!"});
  file("a.mp3", "x");
  // Once there is a file, answering no to the confirmation also makes start return false.
  recorder->answer(mr::no);
  EXPECT_FALSE(exactcopysearch().start(options, {}, true));
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::confirmation),
            std::vector<std::string>{"Wollen die gewählte Funktion jetzt starten?"});
}

// The search as the pairwise loops over all rows would do it, on random small trees: the same
// partition into groups.
TEST_F(ExactCopies, AgreesWithThePairwiseLoops) {
  std::mt19937 random(42);
  for (int round = 0; round < 6; ++round) {
    // The file list is reset each round so files from earlier rounds are not searched again.
    ar_Dateien_init();
    std::vector<std::string> paths;
    std::vector<std::string> contents;
    const int count = 10 + round * 8;
    for (int i = 0; i < count; ++i) {
      // Each file holds 1, 70001 or 140001 bytes of one of four letters, and a third of them get
      // one 'z' at a random position, so duplicates are common but not universal.
      std::string content(1 + random() % 3 * 70000, static_cast<char>('a' + random() % 4));
      if (random() % 3 == 0) content[random() % content.size()] = 'z';
      contents.push_back(content);
      paths.push_back(
          file("r" + std::to_string(round) + "/" + std::to_string(i) + ".mp3", content));
    }
    std::map<std::string, std::set<std::string>> expected;
    // The expected groups are the sets of paths with identical content, keeping only sets of two
    // or more.
    for (std::size_t i = 0; i < paths.size(); ++i) expected[contents[i]].insert(paths[i]);
    Partition literal;
    for (auto& [content, set] : expected)
      if (set.size() > 1) literal.insert(set);
    // The thread count cycles through 1, 2 and 3 over the rounds.
    EXPECT_EQ(search(RKopienModus::vollstaendig, 1 + round % 3), literal) << "round " << round;
  }
}

TEST(Crc32File, RangesAndFailures) {
  test::TTempDir dir;
  const std::string file = dir.file("f.bin");
  test::writefile(file, "0123456789");
  TCRC32 crc;
  // value starts at 1 so that the test shows it is overwritten.
  std::uint32_t value = 1;
  ASSERT_TRUE(crc.GetCRC32(file, value));
  EXPECT_EQ(value, crc32of("0123456789", 10));
  // The arguments 2 and 3 give the checksum of the five bytes at offsets 2 to 6.
  ASSERT_TRUE(crc.GetCRC32_pos2pos(file, 2, 3, value));
  EXPECT_EQ(value, crc32of("23456", 5));
  // A failing range call sets value to 0.
  EXPECT_FALSE(crc.GetCRC32_pos2pos(file, 6, 4, value));
  EXPECT_EQ(value, 0u);
  test::writefile(dir.file("empty"), "");
  // An empty file and a missing file both make GetCRC32 return false, and value stays 0.
  EXPECT_FALSE(crc.GetCRC32(dir.file("empty"), value));
  EXPECT_FALSE(crc.GetCRC32(dir.file("missing"), value));
  EXPECT_EQ(value, 0u);
}

}  // namespace
}  // namespace kb
