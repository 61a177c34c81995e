#include "functions/duplicates/contentcompare.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "functions/duplicates/crc32.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using Groups = std::vector<std::vector<std::size_t>>;

// One file of a case: its bytes, the range compared, and whether it is there at all.
struct RCaseFile {
  std::string content;
  std::int64_t start = 0;
  bool present = true;
};

std::string randombytes(std::mt19937& random, std::size_t count) {
  std::string bytes(count, '\0');
  for (auto& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

std::string flipped(std::string content, std::size_t at) {
  content[at] = static_cast<char>(content[at] ^ 0x5A);
  return content;
}

// The sets of files whose ranges hold the same bytes, as comparing each pair would find them.
// Ranges of no bytes have no checksum and never match.
Groups literal(const std::vector<RCaseFile>& files, std::int64_t length) {
  if (length <= 0) return {};
  std::map<std::string, std::vector<std::size_t>> bycontent;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& f = files[i];
    if (!f.present || static_cast<std::int64_t>(f.content.size()) < f.start + length) continue;
    bycontent[f.content.substr(static_cast<std::size_t>(f.start), static_cast<std::size_t>(length))]
        .push_back(i);
  }
  Groups groups;
  for (auto& [bytes, members] : bycontent)
    if (members.size() >= 2) groups.push_back(members);
  std::sort(groups.begin(), groups.end());
  return groups;
}

class ContentCompare : public ::testing::Test {
 protected:
  // Writes the files, compares their ranges of `length` bytes and checks groups and checksums
  // against the literal partition.
  void check(const std::string& name, const std::vector<RCaseFile>& files, std::int64_t length) {
    SCOPED_TRACE(name);
    std::vector<RCompareFile> ranges;
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::string path = dir.file(name + std::to_string(i) + ".bin");
      if (files[i].present) test::writefile(path, files[i].content);
      ranges.push_back({path, files[i].start, length});
    }
    const RCompareResult result = comparer.compare(ranges, [] { return false; });
    EXPECT_FALSE(result.stopped);
    const Groups expected = literal(files, length);
    EXPECT_EQ(result.groups, expected);
    for (const auto& group : result.groups)
      for (const std::size_t i : group)
        EXPECT_EQ(result.crc[i], crc32of(files[i].content.data() + files[i].start,
                                         static_cast<std::size_t>(length)))
            << "file " << i;
  }

  test::TTempDir dir;
  TContentComparer comparer;  // one for all cases: its buffers are reused
  std::mt19937 random{7};
};

TEST_F(ContentCompare, SplitsWhereTheBytesDiffer) {
  // Sizes around the first and last probed blocks and the first block read side by side.
  for (const std::size_t size : {1u, 100u, 16384u, 16385u, 40000u, 65536u, 70000u, 300001u}) {
    const std::string base = randombytes(random, size);
    std::vector<RCaseFile> files{{base}, {base}};
    files.push_back({flipped(base, size - 1)});  // only the last byte
    files.push_back({flipped(base, size - 1)});
    files.push_back({flipped(base, 0)});  // only the first byte
    files.push_back({flipped(base, size / 2)});
    files.push_back({flipped(flipped(base, size / 2), size / 2)});     // the base again
    if (size > 20000) files.push_back({flipped(base, size - 16385)});  // before the last block
    check("size" + std::to_string(size), files, static_cast<std::int64_t>(size));
  }
}

TEST_F(ContentCompare, RangesMissingAndShortFiles) {
  const std::string body = randombytes(random, 200000);
  std::vector<RCaseFile> files{
      {"ab" + body, 2},
      {"abcdefgh" + body, 8},
      {body + "tail", 0},                // bytes after the range do not count
      {body, 0, false},                  // gone before the comparison
      {body.substr(0, 150000), 0},       // shrunk after its size was read
      {flipped(body, 199999) + "x", 0},  // differs in the range's last byte
      {"zz" + flipped(body, 199999), 2},
  };
  check("ranges", files, 200000);
  // A single file, and ranges of no bytes, form no groups.
  check("single", {{body}}, 200000);
  check("empty", {{""}, {""}}, 0);
}

TEST_F(ContentCompare, ManyFilesOfOneSize) {
  // More files than are read side by side at once, all equal in their first and last blocks:
  // a set of 70 identical files, one of 20, and 30 files of their own.
  const std::size_t size = 100000;
  const std::string base = randombytes(random, size);
  std::vector<RCaseFile> files;
  for (int i = 0; i < 70; ++i) files.push_back({base});
  for (int i = 0; i < 20; ++i) files.push_back({flipped(base, 50000)});
  for (std::size_t i = 0; i < 30; ++i) files.push_back({flipped(base, 30000 + i * 1000)});
  std::shuffle(files.begin(), files.end(), random);
  check("many", files, static_cast<std::int64_t>(size));

  // Random files of one size, a quarter of them in pairs.
  std::vector<RCaseFile> mixed;
  for (int i = 0; i < 120; ++i) {
    mixed.push_back({randombytes(random, 30000)});
    if (i % 4 == 0) mixed.push_back(mixed.back());
  }
  check("random", mixed, 30000);
}

TEST_F(ContentCompare, AStoppedComparisonReportsNoGroups) {
  const std::string base = randombytes(random, 500000);
  std::vector<RCompareFile> ranges;
  for (int i = 0; i < 3; ++i) {
    const std::string path = dir.file("stop" + std::to_string(i));
    test::writefile(path, base);
    ranges.push_back({path, 0, 500000});
  }
  // Stops after the probe, while the files are read side by side.
  for (const int after : {0, 3, 5}) {
    int asked = 0;
    const RCompareResult result = comparer.compare(ranges, [&] { return asked++ >= after; });
    EXPECT_TRUE(result.stopped) << after;
    EXPECT_TRUE(result.groups.empty()) << after;
  }
  EXPECT_EQ(comparer.compare(ranges, [] { return false; }).groups, (Groups{{0, 1, 2}}));
}

}  // namespace
}  // namespace kb
