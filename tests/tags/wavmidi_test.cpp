/*
 * Reads titles and other text from RIFF WAVE files with an INFO list and from standard MIDI files
 * with meta text events. Small local builders make the chunks and events. Each test writes a file
 * into the fixture's temporary directory and loads it with one TAdvancedTag.
 */
#include <gtest/gtest.h>

#include "support/testsupport.h"
#include "tags/advancedtag.h"

namespace kb {
namespace {

using Bytes = std::string;

using test::be32;
using test::le32;

// A RIFF chunk: the size field holds the data length, and odd-length data is followed by one zero
// pad byte.
Bytes chunk(const Bytes& id, const Bytes& data) {
  Bytes c = id + le32(static_cast<std::uint32_t>(data.size())) + data;
  if (data.size() % 2) c += '\0';
  return c;
}
Bytes wav(const Bytes& chunks) {
  // The RIFF size also counts the four-byte WAVE id, hence the extra 4.
  return "RIFF" + le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

class WavMidi : public ::testing::Test {
 protected:
  std::string write(const Bytes& content, const std::string& name) {
    const std::string path = dir.file(name);
    test::writefile(path, content);
    return path;
  }
  test::TTempDir dir;
  TAdvancedTag tag;
};

TEST_F(WavMidi, WavInfoWithOddSubChunks) {
  // INAM holds 5 bytes, an odd count, so the reader must step over its pad byte to find IART; the
  // values come back without their closing zero.
  const Bytes info = "INFO" + chunk("INAM", Bytes("Lied", 4) + '\0') +
                     chunk("IART", Bytes("K\xC3\xBCnstler") + '\0') +
                     chunk("ICMT", Bytes("c") + '\0');
  const auto f = write(
      wav(chunk("fmt ", Bytes(16, '\1')) + chunk("LIST", info) + chunk("data", Bytes(1000, '\0'))),
      "a.wav");
  ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
  EXPECT_EQ(tag.tagTyp(), RTagtyp::tt_wav);
  EXPECT_TRUE(tag.tagPresent());
  EXPECT_EQ(tag.supportedtags().Title, "Lied");
  EXPECT_EQ(tag.supportedtags().Artist, "K\xC3\xBCnstler");
  EXPECT_EQ(tag.supportedtags().comment, "c");
}

TEST_F(WavMidi, OnlyTheFirstListChunkCounts) {
  const Bytes adtl = "adtl" + chunk("labl", Bytes(8, 'x'));
  const Bytes info = "INFO" + chunk("INAM", Bytes("Late", 4) + '\0');
  const auto f = write(wav(chunk("fmt ", Bytes(16, '\1')) + chunk("LIST", adtl) +
                           chunk("LIST", info) + chunk("data", Bytes(1000, '\0'))),
                       "b.wav");
  ASSERT_TRUE(tag.loadfromfile(f, true));
  // The first LIST is adtl, so the later INFO list is never read; saving then fails with an empty
  // error text.
  EXPECT_FALSE(tag.tagPresent());
  EXPECT_EQ(tag.supportedtags().Title, "");
  EXPECT_FALSE(tag.savetofile(f, nullptr, true));
  EXPECT_EQ(tag.error(), "");
}

// Builds a meta event with delta time 0. A length of 200 becomes 81 48: the low seven bits, 48, go
// last, and each earlier byte carries the 80 flag.
Bytes meta(int type, const Bytes& text) {
  Bytes e = Bytes{0, '\xFF', static_cast<char>(type)};
  // Variable-length quantity.
  std::size_t n = text.size();
  Bytes vlq(1, static_cast<char>(n & 0x7F));
  while (n >>= 7) vlq.insert(vlq.begin(), static_cast<char>(0x80 | (n & 0x7F)));
  return e + vlq + text;
}
Bytes midi(const Bytes& track) {
  // A header of length 6 with format 1, one track and a division of 96, followed later by 600
  // filler bytes after the track.
  Bytes m = "MThd" + be32(6) + Bytes{0, 1, 0, 1, 0, 96};
  return m + "MTrk" + be32(static_cast<std::uint32_t>(track.size())) + track + Bytes(600, '\0');
}

TEST_F(WavMidi, MidiTextEvents) {
  const auto f = write(midi(meta(3, "Titel") + meta(2, "(c) x") + meta(1, Bytes(200, 't')) +
                            meta(9, "K\xFCnstler") + Bytes("\x00\x90\x40\x40", 4)),
                       "a.mid");
  ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
  EXPECT_TRUE(tag.tagPresent());
  EXPECT_EQ(tag.supportedtags().Title, "Titel");
  EXPECT_EQ(tag.supportedtags().copyright, "(c) x");
  EXPECT_EQ(tag.supportedtags().comment, Bytes(200, 't'));
  // Type 9 text in Latin-1 comes back as UTF-8, so FC becomes C3 BC.
  EXPECT_EQ(tag.supportedtags().Artist, "K\xC3\xBCnstler");

  const auto notefirst = write(midi(Bytes("\x00\x90\x40\x40", 4) + meta(3, "Late")), "b.mid");
  ASSERT_TRUE(tag.loadfromfile(notefirst, true));
  // A text event that follows a note event is not read.
  EXPECT_FALSE(tag.tagPresent());
  EXPECT_EQ(tag.supportedtags().Title, "");
}

}  // namespace
}  // namespace kb
