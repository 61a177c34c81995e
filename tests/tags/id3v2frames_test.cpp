// Frames the fields map only in part: comments, ratings, links, cover descriptions and the
// recording date keep what the fields cannot show when a tag is saved.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/testsupport.h"
#include "tags/advancedtag.h"

namespace kb {
namespace {

using Bytes = std::string;

// Builds only versions 2.3 (plain 32-bit size) and 2.4 (synch-safe size), always with two zero
// flag bytes.
Bytes frame(int version, const std::string& id, const Bytes& payload) {
  const auto n = payload.size();
  Bytes f = id;
  if (version == 3)
    f += {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
          static_cast<char>(n)};
  else
    f += {static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F),
          static_cast<char>((n >> 7) & 0x7F), static_cast<char>(n & 0x7F)};
  return f + Bytes(2, '\0') + payload;
}

// Header flags are always zero, and the size counts the 20 padding bytes.
Bytes id3tag(int version, const Bytes& body) {
  const auto n = body.size() + 20;
  Bytes h = "ID3";
  h += {static_cast<char>(version),
        0,
        0,
        static_cast<char>((n >> 21) & 0x7F),
        static_cast<char>((n >> 14) & 0x7F),
        static_cast<char>((n >> 7) & 0x7F),
        static_cast<char>(n & 0x7F)};
  return h + body + Bytes(20, '\0');
}

Bytes z(int count = 1) {
  return Bytes(static_cast<std::size_t>(count), '\0');
}
// The leading zero is encoding byte 0, Latin-1.
Bytes latin(const std::string& s) {
  return z() + s;
}
// UTF-16 little-endian with byte-order mark, for ASCII text.
Bytes wide(const std::string& s) {
  // FF FE marks little-endian, and each character is followed by a zero byte, so only ASCII input
  // gives valid UTF-16. For "Hi" the result is FF FE 48 00 69 00.
  Bytes out = "\xFF\xFE";
  for (char c : s) out += Bytes{c, '\0'};
  return out;
}

// The payloads of the frames of a written tag (version 2.3), by id in file order.
std::vector<std::pair<std::string, Bytes>> frames(const std::string& file) {
  // The tag size comes from the synch-safe bytes 6 to 9 and excludes the 10-byte header, hence the
  // size + 10 bound. The walk stops at the first zero byte, where the padding begins.
  const std::string content = test::readfile(file);
  std::vector<std::pair<std::string, Bytes>> out;
  if (content.compare(0, 3, "ID3") != 0) return out;
  const std::size_t size = ((content[6] & 0x7F) << 21) | ((content[7] & 0x7F) << 14) |
                           ((content[8] & 0x7F) << 7) | (content[9] & 0x7F);
  std::size_t pos = 10;
  while (pos + 10 <= size + 10 && content[pos] != '\0') {
    // Frame sizes are read as plain 32-bit values, so this parser fits only tags saved as version
    // 2.3.
    const std::size_t n = (static_cast<std::uint8_t>(content[pos + 4]) << 24) |
                          (static_cast<std::uint8_t>(content[pos + 5]) << 16) |
                          (static_cast<std::uint8_t>(content[pos + 6]) << 8) |
                          static_cast<std::uint8_t>(content[pos + 7]);
    // The payload starts after the 10-byte frame header; substr shortens it if n runs past the end
    // of the file.
    out.emplace_back(content.substr(pos, 4), content.substr(pos + 10, n));
    pos += 10 + n;
  }
  return out;
}

// Keeps the file order of the frames with this id, so duplicates appear once each.
std::vector<Bytes> payloads(const std::string& file, const std::string& id) {
  std::vector<Bytes> out;
  for (const auto& [name, payload] : frames(file))
    if (name == id) out.push_back(payload);
  return out;
}

class Id3v2Frames : public ::testing::Test {
 protected:
  // Every test's files end in the same audio, which is appended after the tag by write.
  void SetUp() override { audio = test::mpegframes(6); }
  std::string write(const Bytes& tag, const std::string& name = "t.mp3") {
    const std::string path = dir.file(name);
    test::writefile(path, tag + audio);
    return path;
  }
  // Loads, changes the title only and saves, as `tag set --title` does.
  void retitle(const std::string& file, bool unicode) {
    // Uses a fresh object on each call. A failed ASSERT here returns only from retitle, as gtest
    // fatal failures do in helper functions.
    TAdvancedTag tag;
    ASSERT_TRUE(tag.loadfromfile(file, true)) << tag.error();
    tag.supportedtags().Title = "changed";
    ASSERT_TRUE(tag.savetofile(file, nullptr, unicode)) << tag.error();
  }
  test::TTempDir dir;
  Bytes audio;
};

// Which comment frame is the comment field, for the encodings and the ways writers end an empty
// description; every other comment frame stays a kept frame.
TEST_F(Id3v2Frames, OnlyTheCommentWithoutDescriptionIsTheCommentField) {
  // Two described comments placed around each case's frame. They must never become the comment
  // field and must come back byte for byte.
  const Bytes norm = latin("eng") + "iTunNORM" + z() + " 00000A2B 00000B3C";
  const Bytes smpb = latin("eng") + "iTunSMPB" + z() + " 00000000 00000210";
  struct RCase {
    const char* name;
    int version;
    Bytes comment;  // payload of the frame meant as the comment field (or of a decoy)
    std::string expected;
    std::string language;
  };
  // The cases vary how the empty description ends: Latin-1 with one zero, UTF-16 with a BOM-only
  // description and two zeros, two zeros alone, one zero before the text's BOM, and UTF-8 with one
  // zero. The last case has a description, so it gives no comment field.
  const std::vector<RCase> cases = {
      {"latin1", 3, latin("fra") + z() + "Notiz", "Notiz", "fra"},
      {"utf16 with bom in description", 3, Bytes(1, 1) + "deu" + wide("") + z(2) + wide("Hallo"),
       "Hallo", "deu"},
      {"utf16 bare terminator", 3, Bytes(1, 1) + "deu" + z(2) + wide("Hallo"), "Hallo", "deu"},
      {"utf16 single zero (older writers)", 3, Bytes(1, 1) + "deu" + z() + wide("Hallo"), "Hallo",
       "deu"},
      {"utf8 in 2.4", 4,
       Bytes(1, 3) + "eng" + z() +
           "Gr\xC3\xBC\xC3\x9F"
           "e",
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       "eng"},
      {"only a described comment", 3, latin("eng") + "Info" + z() + "described", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's comment sits between the two decoys, so its position cannot be what marks it.
    const std::string file = write(id3tag(c.version, frame(c.version, "COMM", norm) +
                                                         frame(c.version, "COMM", c.comment) +
                                                         frame(c.version, "COMM", smpb)));
    TAdvancedTag tag;
    ASSERT_TRUE(tag.loadfromfile(file, true)) << tag.error();
    EXPECT_EQ(tag.supportedtags().comment, c.expected);
    EXPECT_EQ(tag.supportedtags().commentlanguage, c.language);
    const auto kept = std::count_if(tag.moretags().begin(), tag.moretags().end(),
                                    [](const auto& raw) { return raw.framename == "COMM"; });
    // The chosen comment frame is taken into the field and not kept as a raw frame; when none is
    // chosen, all three stay raw frames.
    EXPECT_EQ(kept, c.expected.empty() ? 3 : 2);

    // A save changes the title only: the other comments go back byte for byte, the comment in
    // its own language.
    retitle(file, true);
    const auto comms = payloads(file, "COMM");
    EXPECT_NE(std::find(comms.begin(), comms.end(), norm), comms.end());
    EXPECT_NE(std::find(comms.begin(), comms.end(), smpb), comms.end());
    EXPECT_EQ(comms.size(), 3u);
    TAdvancedTag back;
    ASSERT_TRUE(back.loadfromfile(file, true));
    EXPECT_EQ(back.supportedtags().Title, "changed");
    EXPECT_EQ(back.supportedtags().comment, c.expected);
    EXPECT_EQ(back.supportedtags().commentlanguage, c.language);
  }
}

TEST_F(Id3v2Frames, OtherPlayersRatingsAndLinksAreKept) {
  // Another owner's POPM: rating byte C4 followed by a four-byte play count of 42.
  const Bytes other = Bytes("someone@example.org") + z() + "\xC4" + Bytes("\x00\x00\x00\x2A", 4);
  // Rating byte 0x40 under the owner the save uses for its own POPM, without a play count.
  const Bytes own = Bytes("Windows Media Player 9 Series") + z() + "\x40";
  const Bytes home = latin("home") + z() + "http://home.example/";
  const Bytes link = "http://artist.example/";
  struct RCase {
    const char* name;
    Bytes body;
    int rating;
  };
  // Expected ratings: C4 alone reads as 4; 0x40 under the own owner reads as 2 and overrides it;
  // the PRIV frame's value 1 overrides both.
  const std::vector<RCase> cases = {
      {"another player's rating alone counts", frame(3, "POPM", other), 4},
      {"ours wins", frame(3, "POPM", other) + frame(3, "POPM", own), 2},
      {"our private frame wins",
       frame(3, "POPM", other) + frame(3, "PRIV",
                                       z() + "KESTREL\xA1"
                                             "1\xA1"),
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file =
        write(id3tag(3, c.body + frame(3, "WXXX", home) + frame(3, "WOAR", link)));
    TAdvancedTag tag;
    ASSERT_TRUE(tag.loadfromfile(file, true)) << tag.error();
    EXPECT_EQ(tag.supportedtags().v_rating, c.rating);
    EXPECT_EQ(tag.supportedtags().url, link);
    // Saving with unicode false must still write the other player's POPM, the described WXXX and
    // the WOAR exactly once each.
    retitle(file, false);
    const auto popms = payloads(file, "POPM");
    EXPECT_NE(std::find(popms.begin(), popms.end(), other), popms.end());
    EXPECT_EQ(payloads(file, "WXXX"), std::vector<Bytes>{home});
    EXPECT_EQ(payloads(file, "WOAR"), std::vector<Bytes>{link});
    TAdvancedTag back;
    ASSERT_TRUE(back.loadfromfile(file, true));
    EXPECT_EQ(back.supportedtags().v_rating, c.rating);
    EXPECT_EQ(back.supportedtags().url, link);
  }

  // Our own player's frame with a play count keeps the count; the rating byte follows the field.
  const Bytes counted = own + Bytes("\x00\x00\x01\x00", 4);
  const std::string played = write(id3tag(3, frame(3, "POPM", counted)), "p.mp3");
  retitle(played, false);
  EXPECT_EQ(payloads(played, "POPM"), std::vector<Bytes>{counted});
  TAdvancedTag rated;
  ASSERT_TRUE(rated.loadfromfile(played, true));
  EXPECT_EQ(rated.supportedtags().v_rating, 2);
  rated.supportedtags().v_rating = 5;
  ASSERT_TRUE(rated.savetofile(played, nullptr, false));
  Bytes five = counted;
  // own.size() - 1 is the index of the rating byte. Rating 5 writes FF there and leaves the play
  // count as it was.
  five[own.size() - 1] = '\xFF';
  EXPECT_EQ(payloads(played, "POPM"), std::vector<Bytes>{five});

  // A link with a description alone is no field value and never becomes WOAR.
  const std::string file = write(id3tag(3, frame(3, "WXXX", home)), "w.mp3");
  TAdvancedTag tag;
  ASSERT_TRUE(tag.loadfromfile(file, true));
  EXPECT_EQ(tag.supportedtags().url, "");
  retitle(file, true);
  EXPECT_EQ(payloads(file, "WXXX"), std::vector<Bytes>{home});
  EXPECT_TRUE(payloads(file, "WOAR").empty());
}

TEST_F(Id3v2Frames, CoverDescriptionsAreKept) {
  // Every case carries the same 154 image bytes, so only the header fields and the description
  // differ.
  const Bytes image = "\x89PNG" + Bytes(150, 'i');
  struct RCase {
    const char* name;
    int version;
    Bytes payload;
    Bytes written;  // the payload written back (version 2.3)
  };
  // Description "Vorderseite " plus the Latin-1 byte E4, written back as Latin-1.
  const Bytes latinpic = latin("image/png") + z() + "\x03" + "Vorderseite \xE4" + z() + image;
  // Encoding 1 with a UTF-16 description ended by two zeros; picture type 4.
  const Bytes widepic = Bytes(1, 1) + "image/jpeg" + z() + "\x04" + wide("back") + z(2) + image;
  const Bytes nodesc = latin("image/png") + z() + "\x03" + z() + image;
  // In the 2.4 case the UTF-8 description with C3 BC comes back in a 2.3 tag as encoding 1: FF FE,
  // then ten UTF-16LE bytes with FC 00 in place of C3 BC, then two zeros. The explicit length 10
  // keeps the embedded zeros in the string.
  const std::vector<RCase> cases = {
      {"latin1", 3, latinpic, latinpic},
      {"utf16", 3, widepic, widepic},
      {"none", 3, nodesc, nodesc},
      {"utf8 of 2.4 becomes utf16", 4,
       Bytes(1, 3) + "image/png" + z() + "\x03" +
           "B\xC3\xBC"
           "hne" +
           z() + image,
       Bytes(1, 1) + "image/png" + z() + "\x03" + "\xFF\xFE" + Bytes("B\0\xFC\0h\0n\0e\0", 10) +
           z(2) + image},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The 2.4 case is read as 2.4 but saved by retitle as 2.3, which frames() can parse.
    const std::string file = write(id3tag(c.version, frame(c.version, "APIC", c.payload)));
    TAdvancedTag tag;
    ASSERT_TRUE(tag.loadfromfile(file, true)) << tag.error();
    ASSERT_EQ(tag.Covers().size(), 1u);
    EXPECT_EQ(*tag.Covers()[0].CoverStream, Tbytes(image.begin(), image.end()));
    retitle(file, true);
    EXPECT_EQ(payloads(file, "APIC"), std::vector<Bytes>{c.written});
  }
}

// The recording date, read from version 2.4's TDRC or version 2.3's TYER, TDAT and TIME, is
// written back as version 2.3 keeps it, while the year is still its year.
TEST_F(Id3v2Frames, TheFullRecordingDateIsKept) {
  // date is the expected recordingtime; tdat and time are the TDAT and TIME payload texts after
  // saving.
  struct RCase {
    const char* name;
    Bytes tag;
    std::string date;
    std::string tdat;  // written back; empty for none
    std::string time;
  };
  const std::vector<RCase> cases = {
      {"2.4 date and time", id3tag(4, frame(4, "TDRC", latin("2003-05-12T20:15"))),
       "2003-05-12T20:15", "1205", "2015"},
      {"2.4 with seconds", id3tag(4, frame(4, "TDRC", Bytes(1, 3) + "2003-05-12T20:15:30")),
       "2003-05-12T20:15:30", "1205", "2015"},
      {"2.4 day only", id3tag(4, frame(4, "TDRC", latin("2003-05-12"))), "2003-05-12", "1205", ""},
      {"2.4 year only", id3tag(4, frame(4, "TDRC", latin("2003"))), "", "", ""},
      {"2.3 year, day and time",
       id3tag(3, frame(3, "TYER", latin("2003")) + frame(3, "TDAT", latin("1205")) +
                     frame(3, "TIME", latin("2015"))),
       "2003-05-12T20:15", "1205", "2015"},
      {"2.3 year and day",
       id3tag(3, frame(3, "TYER", latin("2003")) + frame(3, "TDAT", latin("1205"))), "2003-05-12",
       "1205", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = write(c.tag);
    TAdvancedTag tag;
    ASSERT_TRUE(tag.loadfromfile(file, true)) << tag.error();
    // Every case has the year 2003, whatever form the date takes.
    EXPECT_EQ(tag.supportedtags().Year, "2003");
    EXPECT_EQ(tag.supportedtags().recordingtime, c.date);
    // The date frames are taken into the fields and not kept as raw frames, so the save cannot
    // write them twice.
    for (const auto& raw : tag.moretags())
      for (const char* dateframe : {"TDRC", "TDAT", "TIME"}) EXPECT_NE(raw.framename, dateframe);

    // For "2003-05-12T20:15" the save writes TYER 2003, TDAT 1205 (day then month) and TIME 2015
    // (hour then minute). Without a time, TIME is left out; with a year alone, neither TDAT nor
    // TIME is written.
    retitle(file, false);
    EXPECT_EQ(payloads(file, "TYER"), std::vector<Bytes>{latin("2003")});
    EXPECT_EQ(payloads(file, "TDAT"),
              c.tdat.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{latin(c.tdat)});
    EXPECT_EQ(payloads(file, "TIME"),
              c.time.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{latin(c.time)});
    // Read back: the same date, as far as version 2.3 holds it (no seconds).
    TAdvancedTag back;
    // substr(0, 16) cuts "2003-05-12T20:15:30" to "2003-05-12T20:15" and leaves shorter dates,
    // including the empty one, as they are.
    ASSERT_TRUE(back.loadfromfile(file, true));
    EXPECT_EQ(back.supportedtags().recordingtime, c.date.substr(0, 16));

    // A new year drops the day and time of the old date.
    back.supportedtags().Year = "2005";
    // Saving with a changed year leaves only TYER 2005.
    ASSERT_TRUE(back.savetofile(file, nullptr, false));
    EXPECT_EQ(payloads(file, "TYER"), std::vector<Bytes>{latin("2005")});
    EXPECT_TRUE(payloads(file, "TDAT").empty());
    EXPECT_TRUE(payloads(file, "TIME").empty());
  }
}

}  // namespace
}  // namespace kb
