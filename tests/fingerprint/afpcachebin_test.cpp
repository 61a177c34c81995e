/*
 * Tests the 7-bit packing used for fingerprint series and the binary cache files built on it.
 * Entries come from afptoafpcacheentry, get an id written into their blank id area, and are saved
 * to files in a temporary folder. Init scans that folder, gives every complete entry a running
 * global index and reports the usable ones through a callback. Get reads an entry back by that
 * index. Broken files must raise errors whose text names the failed check.
 */
#include "fingerprint/afpcachebin.h"

#include <gtest/gtest.h>

#include <random>

#include "fingerprint/bitstream7.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using test::TTempDir;
using test::writefile;

TEST(BitStream7, PacksSevenBitsPerValueLeastSignificantFirst) {
  // 3 values: 2 + 3 bytes; 8 values: 2 + 7 bytes; bits run on across byte borders.
  EXPECT_EQ(TBitStream7::Encode({1, 127, 2}), (std::vector<std::uint8_t>{3, 0, 0x81, 0xBF, 0x00}));
  // 8 × 7 = 56 bits fill exactly 7 bytes after the count.
  EXPECT_EQ(TBitStream7::Encode(std::vector<std::uint8_t>(8, 127)).size(), 9u);
  EXPECT_EQ(TBitStream7::Encode({}), (std::vector<std::uint8_t>{0, 0}));
  // The count field holds at most 65535, so one value more must throw with exactly this message;
  // the rethrow lets EXPECT_THROW see it.
  EXPECT_THROW(
      try {
        TBitStream7::Encode(std::vector<std::uint8_t>(65536, 1));
      } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "TBitStream7 Encode() max 65535");
        throw;
      },
      std::length_error);

  std::mt19937 random(3);
  // Lengths on both sides of the 8-value cycle after which the bit pattern lines up with bytes
  // again, plus the largest count allowed.
  for (const std::size_t count : {0u, 1u, 7u, 8u, 9u, 1000u, 65535u}) {
    std::vector<std::uint8_t> values(count);
    for (auto& v : values) v = static_cast<std::uint8_t>(random() % 128);
    EXPECT_EQ(TBitStream7::Decode(TBitStream7::Encode(values)), values) << count;
  }
  EXPECT_TRUE(TBitStream7::Decode(nullptr, 0).empty());
  // A count larger than the data gives only the values that are there.
  const std::vector<std::uint8_t> shortdata{200, 0, 0x81, 0xBF};
  // The count says 200, but two data bytes carry only 16 bits, room for two whole 7-bit values.
  EXPECT_EQ(TBitStream7::Decode(shortdata), (std::vector<std::uint8_t>{1, 127}));
}

// Values are taken modulo 128 so they fit the 7-bit packing; different seeds make the entries tell
// apart.
RAFP fingerprint(std::uint8_t seed, std::size_t length = 100) {
  RAFP afp;
  afp.typ = u'A';
  for (std::size_t k = 0; k < length; ++k) {
    afp.p1.push_back(static_cast<std::uint8_t>((seed + k) % 128));
    afp.p2.push_back(static_cast<std::uint8_t>((seed * 3 + k) % 128));
  }
  afp.loaded = true;
  return afp;
}

std::string entry(const std::string& id, char rev, const RAFP& afp) {
  std::string bytes = TAfpCacheBin::afptoafpcacheentry(rev, afp);
  // The id area starts at byte 4, after the 3-byte header and its marker; the ids used here are
  // far shorter than the 30 zero bytes reserved there.
  bytes.replace(4, id.size(), id);
  return bytes;
}

TEST(AfpCacheBin, EntryLayout) {
  RAFP afp;
  afp.typ = u'I';
  afp.p1 = {5};
  afp.p2 = {6, 7};
  const std::string bytes = TAfpCacheBin::afptoafpcacheentry('6', afp);
  // Each series field is a marker, a two-byte length and the packed stream: p2 is a count of 2,
  // then 6 plus the low bit of 7 (0x86) and the rest of 7 (0x03), 4 bytes in all.
  const std::string expected = std::string("\xF0\x31\x00", 3) + "\xF1" + std::string(30, '\0') +
                               "\xF2"
                               "6"
                               "\xF2"
                               "I" +
                               std::string("\xF9\x03\x00\x01\x00\x05", 6) +
                               std::string("\xF9\x04\x00\x02\x00\x86\x03", 7) + "\xFF";
  EXPECT_EQ(bytes, expected);
  // Without an id the entry is not valid.
  const auto parsed =
      TAfpCacheBin::parseentry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  // An entry without an id is still parsed field by field, so p2 is filled even though the entry
  // is not valid.
  EXPECT_FALSE(parsed.valid);
  EXPECT_EQ(parsed.afp.p2, afp.p2);
}

TEST(AfpCacheBin, ScansEveryFileAndReadsEntriesBack) {
  TTempDir dir;
  // The three entries here take global indexes 0 to 2, so the single entry of the second file is
  // index 3 while its index within that file is 0.
  writefile(dir.file("afp1.afpbin"), entry("id-a", '6', fingerprint(1)) +
                                         entry("id-old", '4', fingerprint(2)) +
                                         entry("", '6', fingerprint(3)));
  writefile(dir.file("afp2.afpbin"), entry("id-b", '5', fingerprint(4, 4000)));
  // This name is never read: DataCount below counts only the four entries from afp1 and afp2.
  writefile(dir.file("other.afpbin"), "not scanned");
  std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t, std::string>> seen;
  TAfpCacheBin cache;
  cache.Init(dir.path(), [&](std::int32_t file, std::int32_t ds, std::int64_t glob,
                             const std::string& id, const RAFP& afp) {
    seen.emplace_back(file, ds, glob, id);
    EXPECT_TRUE(afp.loaded);
  });
  EXPECT_EQ(cache.DataCount(), 4);
  // Revision 4 and the entry without an id are indexed but not passed on.
  EXPECT_EQ(seen, (std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t, std::string>>{
                      {0, 0, 0, "id-a"}, {1, 0, 3, "id-b"}}));
  std::string id;
  RAFP afp;
  ASSERT_TRUE(cache.Get(3, id, afp));
  EXPECT_EQ(id, "id-b");
  EXPECT_EQ(afp, fingerprint(4, 4000));
  // Get returns false for an entry it does not hand out, but it still fills the id.
  EXPECT_FALSE(cache.Get(1, id));
  EXPECT_EQ(id, "id-old");
  EXPECT_FALSE(cache.Get(2, id, afp));
  // On failure the fingerprint is reset to blank.
  EXPECT_EQ(afp, RAFP::blank());
  // Index 4 is past the last entry.
  EXPECT_FALSE(cache.Get(4, id));
}

TEST(AfpCacheBin, EmptyFolderAndBrokenFiles) {
  TTempDir dir;
  TAfpCacheBin empty;
  // A null callback is accepted.
  empty.Init(dir.path(), nullptr);
  EXPECT_EQ(empty.DataCount(), 0);

  struct Case {
    std::string content, reason;
  };
  const std::string good = entry("id", '6', fingerprint(1));
  std::string badend = good;
  badend.back() = '\x00';
  // A stray byte after a complete entry, and an entry whose last byte is not the end marker.
  for (const Case& c : {Case{good + "x", "afpds_start"}, Case{badend, "afpds_start/stop"}}) {
    writefile(dir.file("afpbroken.afpbin"), c.content);
    TAfpCacheBin cache;
    try {
      cache.Init(dir.path(), nullptr);
      ADD_FAILURE() << "no error for " << c.reason;
    } catch (const std::runtime_error& e) {
      const std::string text = e.what();
      EXPECT_EQ(text.rfind("AfpCache DoConvert(): ", 0), 0u) << text;
      EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    }
  }
  // An entry cut off by the end of the file is left out; the ones before it count.
  writefile(dir.file("afpbroken.afpbin"), good + good.substr(0, 20));
  TAfpCacheBin cut;
  cut.Init(dir.path(), nullptr);
  EXPECT_EQ(cut.DataCount(), 1);
}

}  // namespace
}  // namespace kb
