/*
 * Checks extension matching against the comma-closed, upper-case lists returned by filetypes(),
 * and extras added with initfiletypes. Also covers tagtoolbox helpers: tag-type labels with sizes,
 * big-endian and synchsafe integer conversion, mm:ss formatting and tag text cleaning.
 * initfiletypes and setdecimalseparator change process-wide state, so each test that changes them
 * sets them back before it ends.
 */
#include "mediainfo/filetypes.h"

#include <gtest/gtest.h>

#include "foundation/texts.h"
#include "mediainfo/tagtoolbox.h"

namespace kb {
namespace {

TEST(FileTypes, Extinlist) {
  const RFileTypes& t = filetypes();
  struct Case {
    const char* name;
    const std::string& list;
    bool expected;
  } const cases[] = {
      {"track.FLAC", t.ftflac, true}, {"track.flac", t.ftflac, true},
      {"track.fla", t.ftflac, false}, {"clip.tiff", t.ftimage, true},
      {"clip.m4v", t.ftvideo, true},  {"song.Mp3", t.ftmp3, true},
      {"x.mp3(d)", t.ftmp3, true},    {"/a.b/file", t.ftaudio, false},
      {"noext", t.ftaudio, false},    {"noext", "", true},
      {"a.opos", t.ftaudio, true},    {"a.gif", t.ftimage, true},
      {"a.webm", t.ftvideo, true},    {"a.mp", t.ftmp3, false},
      {"a. mp3 ", t.ftmp3, true},     {"a.mp4", t.ftaudio, true},
      {"a.mp4", t.ftvideo, true},     {"song.kar", t.ftmidi, true},
  };
  // The expected results show that matching ignores case, surrounding spaces and a trailing
  // parenthesised part. The whole extension must match ('.fla' is not '.FLAC'), a dot in a
  // directory name does not count, and an empty list matched "noext".
  for (const auto& c : cases) EXPECT_EQ(extinlist(c.name, c.list), c.expected) << c.name;
  EXPECT_TRUE(isimagefile("/p/Cover.JPEG"));
}

TEST(FileTypes, EveryEntryCarriesDotAndComma) {
  const RFileTypes& t = filetypes();
  for (const std::string* list : {&t.ftaudio, &t.ftvideo, &t.ftimage, &t.ftmidi, &t.ftmp3}) {
    ASSERT_FALSE(list->empty());
    EXPECT_EQ(list->front(), '.');
    EXPECT_EQ(list->back(), ',');
    EXPECT_EQ(list->find(",,"), std::string::npos);
    EXPECT_EQ(list->find(' '), std::string::npos);
  }
  // Every entry ends in a comma, so these are entry counts: 57 audio, 15 video and 10 image. They
  // change whenever an extension is added or removed.
  EXPECT_EQ(std::count(t.ftaudio.begin(), t.ftaudio.end(), ','), 57);
  EXPECT_EQ(std::count(t.ftvideo.begin(), t.ftvideo.end(), ','), 15);
  EXPECT_EQ(std::count(t.ftimage.begin(), t.ftimage.end(), ','), 10);
}

TEST(FileTypes, ExtraEntries) {
  // Extras come in list form; trimmed, upper-cased and closed with a comma.
  initfiletypes(" .ape ", ".ts,", "");
  EXPECT_TRUE(extinlist("x.ape", filetypes().ftaudio));
  EXPECT_TRUE(extinlist("x.TS", filetypes().ftvideo));
  // Extras go after the built-in entries, so the audio list ends with the old last entry and then
  // .APE.
  EXPECT_TRUE(filetypes().ftaudio.ends_with(".OPOS,.APE,"));
  EXPECT_EQ(filetypes().ftimage.back(), ',');
  // Calling again with empty extras removes .APE, so extras do not build up across calls.
  initfiletypes("", "", "");
  EXPECT_FALSE(extinlist("x.ape", filetypes().ftaudio));
}

TEST(TagToolbox, Tagtyptext) {
  setdecimalseparator(',');
  struct Case {
    RTagtyp typ;
    int vers;
    int size;
    const char* expected;
  } const cases[] = {
      {RTagtyp::tt_unsupported, 3, 500, "-"},
      {RTagtyp::tt_id3v1, 1, 128, "ID3v1.1 (128 Bytes)"},
      {RTagtyp::tt_id3v2, 3, 2560, "ID3v2.3 (2,50 kB)"},
      {RTagtyp::tt_vorbis, 0, 1024, "Vorbis (1024 Bytes)"},
      {RTagtyp::tt_flac, 0, 1025, "Flac (1,00 kB)"},
      {RTagtyp::tt_wma, 0, 1048576, "WMA (1024,00 kB)"},
      {RTagtyp::tt_midi, 0, 1048577, "MIDI (1,00 MB)"},
      {RTagtyp::tt_wav, 0, 0, "WAV"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tagtyptext(c.typ, static_cast<std::uint8_t>(c.vers), c.size), c.expected);
  setdecimalseparator('.');
  EXPECT_EQ(tagtyptext(RTagtyp::tt_id3v2, 4, 2560), "ID3v2.4 (2.50 kB)");
}

TEST(TagToolbox, ByteOrder) {
  // All four bytes 0xFF give 2147483647, not a negative number.
  EXPECT_EQ(be4toint(0xFF, 0xFF, 0xFF, 0xFF), 2147483647);
  EXPECT_EQ(be4toint(0x01, 0x02, 0x03, 0x04), 0x01020304);
  EXPECT_EQ(inttobe4(0x01020304), (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(be2toint(0x12, 0x34), 0x1234);
  // Each synchsafe byte carries 7 bits: 0x02 << 7 | 0x01 = 257.
  EXPECT_EQ(synchsafetoint(0x00, 0x00, 0x02, 0x01), 257);
  EXPECT_EQ(synchsafetoint(0x7F, 0x7F, 0x7F, 0x7F), 0x0FFFFFFF);
  EXPECT_EQ(inttosynchsafe(257), (std::array<std::uint8_t, 4>{0, 0, 2, 1}));
  // 0x1FFFFFFF is more than 28 bits can hold, and comes out as four 0x7F bytes, the largest value
  // 0x0FFFFFFF.
  EXPECT_EQ(inttosynchsafe(0x1FFFFFFF), (std::array<std::uint8_t, 4>{0x7F, 0x7F, 0x7F, 0x7F}));
  for (int v : {0, 1, 127, 128, 1000000, 0x0FFFFFFF}) {
    const auto b = inttosynchsafe(v);
    EXPECT_EQ(synchsafetoint(b[0], b[1], b[2], b[3]), v);
  }
}

// Minutes are not capped at 59 (3725 s gives 62:05). The two half-second cases round to the even
// neighbour: 59.5 to 60 and 58.5 to 58.
TEST(TagToolbox, Secondstotime) {
  struct Case {
    double seconds;
    const char* expected;
  } const cases[] = {{187, "03:07"},  {3725, "62:05"}, {59.5, "01:00"},
                     {58.5, "00:58"}, {0.4, "00:00"},  {0, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(secondstotime(c.seconds), c.expected) << c.seconds;
}

TEST(TagToolbox, Cleantagtext) {
  // Without the flag, control bytes and CR, LF and tab are removed and outer spaces trimmed. With
  // it, CR LF stays. Bytes from 0x7F up, as in UTF-8 text, are kept.
  EXPECT_EQ(cleantagtext("  a\x01"
                         "b\r\nc\t ",
                         false),
            "abc");
  EXPECT_EQ(cleantagtext("a\r\nb", true), "a\r\nb");
  EXPECT_EQ(cleantagtext("\xC3\xA4\x7F", false), "\xC3\xA4\x7F");
}

}  // namespace
}  // namespace kb
