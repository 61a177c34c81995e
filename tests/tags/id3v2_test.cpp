/*
 * Builds ID3v2 tags byte by byte, writes them in front of a few blocks of audio in a temporary
 * directory, and checks what TAdvancedTag reads, saves, strips and refuses. The helpers frame,
 * id3tag, audio and text assemble the input. The fixture's write puts that input in a file and
 * returns the path. Its single tag object is loaded and saved again and again within one test, so
 * each check sees the state of the last load. The last tests lower the process file-size limit so
 * that a save fails, then check the original file and the directory.
 */
#include "tags/id3v2/id3v2.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "support/testsupport.h"
#include "tags/advancedtag.h"

namespace kb {
namespace {

using Bytes = std::string;

// A frame of a tag of the given version (2.2: 3-letter id and size; 2.3: plain size;
// 2.4: synch-safe size).
Bytes frame(int version, const std::string& id, const Bytes& payload, std::uint8_t flags2 = 0) {
  // n counts the payload only; header bytes are not included. For n = 200 the 2.3 branch writes 00
  // 00 00 C8 and the 2.4 branch writes 00 00 01 48, because 200 = 1 * 128 + 72.
  const auto n = payload.size();
  Bytes f = id;
  if (version == 2) {
    f += {static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
  } else if (version == 3) {
    f += {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
          static_cast<char>(n)};
    // The first flag byte stays zero and flags2 goes into the second flag byte; the 2.4
    // unsynchronisation test below sets it to 0x03.
    f += {0, static_cast<char>(flags2)};
  } else {
    f += {static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F),
          static_cast<char>((n >> 7) & 0x7F), static_cast<char>(n & 0x7F)};
    f += {0, static_cast<char>(flags2)};
  }
  return f + payload;
}

Bytes id3tag(int version, const Bytes& body, std::uint8_t flags = 0) {
  // The synch-safe header size counts the 20 padding bytes appended below but not the 10-byte
  // header itself.
  const auto n = body.size() + 20;  // some padding
  Bytes h = "ID3";
  h += {static_cast<char>(version),
        0,
        static_cast<char>(flags),
        static_cast<char>((n >> 21) & 0x7F),
        static_cast<char>((n >> 14) & 0x7F),
        static_cast<char>((n >> 7) & 0x7F),
        static_cast<char>(n & 0x7F)};
  return h + body + Bytes(20, '\0');
}

// Four 417-byte blocks, each starting FF FB 90 00 and otherwise filled with its index plus one.
// Every block differs, so a save that moves or cuts the audio shows up in the byte comparisons.
Bytes audio() {
  Bytes a;
  for (int i = 0; i < 4; ++i) {
    Bytes f(417, static_cast<char>(i + 1));
    f[0] = '\xFF';
    f[1] = '\xFB';
    f[2] = '\x90';
    f[3] = 0;
    a += f;
  }
  return a;
}

// The leading zero is the ID3 text encoding byte for Latin-1.
Bytes text(const std::string& s) {
  return Bytes(1, '\0') + s;
}

class Id3v2 : public ::testing::Test {
 protected:
  // Each call overwrites any file of the same name, so a test that reuses a name replaces the
  // earlier content.
  std::string write(const Bytes& content, const std::string& name = "t.mp3") {
    const std::string path = dir.file(name);
    test::writefile(path, content);
    return path;
  }
  test::TTempDir dir;
  TAdvancedTag tag;
};

TEST_F(Id3v2, FrameSizesByVersion) {
  const Bytes payload = text(std::string(199, 'x'));  // 200 bytes: size bytes 00 00 01 48
  const auto f = write(id3tag(4, frame(4, "TIT2", payload)) + audio());
  ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
  EXPECT_EQ(tag.tagVers(), 4);
  EXPECT_EQ(tag.supportedtags().Title, std::string(199, 'x'));
  // The same size bytes in a 2.3 tag mean 328: the frame runs beyond the tag and is not taken.
  Bytes v3 = frame(4, "TIT2", payload);
  // The frame is 210 bytes and the tag size is 230. Read as a plain 2.3 size, its 00 00 01 48
  // gives 328 bytes, which runs past the end of the tag. The load still succeeds, with an empty
  // title.
  const auto g = write(id3tag(3, v3) + audio(), "u.mp3");
  ASSERT_TRUE(tag.loadfromfile(g, true));
  EXPECT_EQ(tag.supportedtags().Title, "");
}

TEST_F(Id3v2, Version22AndGenres) {
  // Version 2.2 frame ids have three letters. XYZ is unknown and must be dropped rather than kept
  // as an extra frame.
  const Bytes body = frame(2, "TT2", text("Alt")) + frame(2, "TP1", text("Band")) +
                     frame(2, "TCO", text("(17)")) + frame(2, "XYZ", text("dropped"));
  const auto f = write(id3tag(2, body) + audio());
  ASSERT_TRUE(tag.loadfromfile(f, true));
  EXPECT_EQ(tag.supportedtags().Title, "Alt");
  // The numeric reference "(17)" is resolved to its genre name.
  EXPECT_EQ(tag.supportedtags().genre, "Rock");
  EXPECT_TRUE(tag.moretags().empty());
  // Saving with unicode false writes the tag as version 2.3, which byte 3 of the file shows, and
  // leaves the audio at the end of the file unchanged.
  ASSERT_TRUE(tag.savetofile(f, nullptr, false));
  EXPECT_EQ(test::readfile(f)[3], 3);
  EXPECT_EQ(test::readfile(f).substr(test::readfile(f).size() - audio().size()), audio());

  // An index with text after it yields the name. An index with no known name stays as written, and
  // plain text passes through. Every case rewrites g.mp3 and reloads the same tag object.
  for (const auto& [raw, expected] : std::vector<std::pair<std::string, std::string>>{
           {"(5)", "Funk"}, {"(17)Rock", "Rock"}, {"(200)", "(200)"}, {"Jazz", "Jazz"}}) {
    const auto g = write(id3tag(3, frame(3, "TCON", text(raw))) + audio(), "g.mp3");
    ASSERT_TRUE(tag.loadfromfile(g, true));
    EXPECT_EQ(tag.supportedtags().genre, expected) << raw;
  }
}

TEST_F(Id3v2, ExtendedHeaderAndUnsynchronisation) {
  // 2.3: extended header of 6 bytes plus its size field, then the frames.
  const Bytes extended = Bytes{0, 0, 0, 6} + Bytes(6, '\0');
  // Header flag 0x40 marks the extended header. In 2.3 its size field (6) does not count its own
  // four bytes, so six zero bytes follow it.
  auto f = write(id3tag(3, extended + frame(3, "TIT2", text("Title")), 0x40) + audio(), "e3.mp3");
  ASSERT_TRUE(tag.loadfromfile(f, true));
  EXPECT_EQ(tag.supportedtags().Title, "Title");
  // 2.4: synch-safe size that counts itself.
  const Bytes extended4 = Bytes{0, 0, 0, 6, 1, 0};
  f = write(id3tag(4, extended4 + frame(4, "TIT2", text("Vier")), 0x40) + audio(), "e4.mp3");
  ASSERT_TRUE(tag.loadfromfile(f, true));
  EXPECT_EQ(tag.supportedtags().Title, "Vier");

  // Tag-wide unsynchronisation (2.3): every FF followed by a 00 that must go.
  Bytes payload = text(
      "A\xFF"
      "B");
  // The frame size is taken before unsynchronisation. The reader must therefore remove the
  // inserted zeros tag-wide before reading frame sizes; header flag 0x80 announces this.
  Bytes framebytes = frame(3, "TIT2", payload);
  Bytes unsync;
  for (char c : framebytes) {
    unsync += c;
    if (c == '\xFF') unsync += '\0';
  }
  f = write(id3tag(3, unsync, 0x80) + audio(), "u3.mp3");
  ASSERT_TRUE(tag.loadfromfile(f, true));
  // The Latin-1 byte FF reaches the field as UTF-8 C3 BF.
  EXPECT_EQ(tag.supportedtags().Title,
            "A\xC3\xBF"
            "B");

  // 2.4 frame flags: unsynchronised with a data length indicator.
  Bytes payload4 = Bytes{0, 0, 0, 4} + Bytes{0, 'C', '\xFF', 0, 'D'};
  // Flags 0x03 set unsynchronisation and the data length indicator. The four-byte indicator says
  // 4, which is the payload 00 'C' FF 'D' once the zero after FF is removed, while the frame size
  // counts all 9 bytes.
  f = write(id3tag(4, frame(4, "TIT2", payload4, 0x03)) + audio(), "u4.mp3");
  ASSERT_TRUE(tag.loadfromfile(f, true));
  EXPECT_EQ(tag.supportedtags().Title,
            "C\xC3\xBF"
            "D");
}

TEST_F(Id3v2, YearOfVersion24IsTheRecordingTime) {
  // Encoding byte 3 is UTF-8; only the leading four digits of the date become the year.
  const auto f = write(id3tag(4, frame(4, "TDRC", Bytes(1, 3) + "2019-05-01")) + audio());
  ASSERT_TRUE(tag.loadfromfile(f, true));
  EXPECT_EQ(tag.supportedtags().Year, "2019");
}

TEST_F(Id3v2, RatingGroupsAndCommentRoundTrip) {
  // The file starts with no tag, so the save must put a new tag before the audio and keep the 200
  // trailing zero bytes.
  const auto f = write(audio() + Bytes(200, '\0'));
  RAdvancedTags& t = tag.supportedtags();
  t.Title = "Titel";
  t.comment = "Kommentar \xE2\x82\xAC";
  t.v_rating = 3;
  t.v_synchpos = 65000;
  t.url = "http://example.org/";
  ASSERT_TRUE(tag.savetofile(f, nullptr, true)) << tag.error();
  const std::string content = test::readfile(f);
  // The owner is empty, and the frame size 11 is 1 terminator plus 8 plus 2 bytes. The literal is
  // split so that \xA1 does not swallow the following 3 as a hex digit.
  EXPECT_NE(content.find(Bytes("PRIV") + Bytes{0, 0, 0, 11, 0, 0} + Bytes(1, '\0') +
                         "KESTREL\xA1"
                         "3\xA1"),
            std::string::npos);
  // A rating of 3 is written as byte 0x80 after the owner string of the POPM frame.
  EXPECT_NE(content.find("Windows Media Player 9 Series" + Bytes(1, '\0') + "\x80"),
            std::string::npos);
  EXPECT_EQ(content.substr(content.size() - audio().size() - 200), audio() + Bytes(200, '\0'));

  TAdvancedTag back;
  ASSERT_TRUE(back.loadfromfile(f, true));
  EXPECT_EQ(back.supportedtags().Title, "Titel");
  EXPECT_EQ(back.supportedtags().comment, "Kommentar \xE2\x82\xAC");
  EXPECT_EQ(back.supportedtags().v_rating, 3);
  EXPECT_EQ(back.supportedtags().v_synchpos, 65000);
  EXPECT_EQ(back.supportedtags().url, "http://example.org/");
  // After reload the tag size equals every byte before the audio, so it includes the padding the
  // save wrote.
  EXPECT_EQ(back.tagSize(), static_cast<int>(content.size() - audio().size() - 200));
}

TEST_F(Id3v2, CoversAndSmallPictureFrames) {
  // This frame is 217 bytes: encoding 0, MIME type, picture type 3, description "desc" and 200
  // image bytes.
  Bytes apic = Bytes(1, '\0') + "image/png" + Bytes(1, '\0') + "\x03" + "desc" + Bytes(1, '\0') +
               Bytes(200, 'P');
  Bytes small =
      Bytes(1, '\0') + "image/png" + Bytes(1, '\0') + "\x03" + Bytes(1, '\0') + Bytes(86, 'p');
  ASSERT_EQ(small.size(), 99u);
  // Only the larger picture becomes a cover; the 99-byte one stays a raw APIC frame in moretags.
  const auto f = write(id3tag(3, frame(3, "APIC", apic) + frame(3, "APIC", small)) + audio());
  ASSERT_TRUE(tag.loadfromfile(f, true));
  ASSERT_EQ(tag.Covers().size(), 1u);
  EXPECT_EQ(tag.Covers()[0].CoverMime, "image/png");
  EXPECT_EQ(tag.Covers()[0].CoverType, 3);
  EXPECT_EQ(*tag.Covers()[0].CoverStream, Tbytes(200, 'P'));
  ASSERT_EQ(tag.moretags().size(), 1u);
  EXPECT_EQ(tag.moretags()[0].framename, "APIC");

  // Without binary objects a save drops them.
  ASSERT_TRUE(tag.loadfromfile(f, false));
  tag.supportedtags().Title = "x";
  ASSERT_TRUE(tag.savetofile(f, nullptr, false));
  ASSERT_TRUE(tag.loadfromfile(f, true));
  EXPECT_TRUE(tag.Covers().empty());
  EXPECT_TRUE(tag.moretags().empty());
}

TEST_F(Id3v2, KillAndSizeLimits) {
  Bytes v1(128, '\0');
  v1.replace(0, 3, "TAG");
  // A trailing 128-byte block starting with TAG. Kill leaves it in place, both on a file without
  // an ID3v2 tag and on one with.
  const Bytes plain = audio() + v1;
  const auto untagged = write(plain, "plain.mp3");
  ASSERT_TRUE(tag.kill(untagged, nullptr));
  EXPECT_EQ(test::readfile(untagged), plain);
  const auto tagged = write(id3tag(3, frame(3, "TIT2", text("t"))) + plain, "tagged.mp3");
  ASSERT_TRUE(tag.kill(tagged, nullptr));
  EXPECT_EQ(test::readfile(tagged), plain);

  const auto small = write(Bytes(512, 'a'), "small.mp3");
  // 512 bytes is too small while the 513-byte file below passes, so a file must be larger than 512
  // bytes to be loaded or saved.
  EXPECT_FALSE(tag.loadfromfile(small, true));
  EXPECT_EQ(tag.error(), small + " < 512 (loadfromfileid3v2)");
  EXPECT_FALSE(tag.savetofile(small, nullptr, true));
  const auto enough = write(Bytes(513, 'a'), "enough.mp3");
  EXPECT_TRUE(tag.loadfromfile(enough, true));
  tag.supportedtags().Title = "t";
  EXPECT_TRUE(tag.savetofile(enough, nullptr, true));
}

TEST_F(Id3v2, FacadeChoices) {
  const auto text = write(Bytes(600, 't'), "notes.txt");
  // A file of an unsupported type loads without error but reports tt_unsupported; saving an .ogg
  // fails with no error text.
  EXPECT_TRUE(tag.loadfromfile(text, true));
  EXPECT_EQ(tag.tagTyp(), RTagtyp::tt_unsupported);
  const auto ogg = write(Bytes(600, 'o'), "a.ogg");
  EXPECT_FALSE(tag.savetofile(ogg, nullptr, true));
  EXPECT_EQ(tag.error(), "");
  EXPECT_FALSE(tag.loadfromfile(dir.file("missing.mp3"), true));
  EXPECT_EQ(tag.error(), dir.file("missing.mp3") + " Datei wurde nicht gefunden");
  bool r, w, c, rating;
  // tagsupport works from the file name alone; none of these files exist.
  TAdvancedTag::tagsupport("x.flac", r, w, c, rating);
  EXPECT_TRUE(r && w && c && !rating);
  TAdvancedTag::tagsupport("x.wma", r, w, c, rating);
  EXPECT_TRUE(r && w && !c && rating);
  TAdvancedTag::tagsupport("x.txt", r, w, c, rating);
  EXPECT_FALSE(r || w || c || rating);
}

// A write that fails half-way (the file-size limit stands in for a full disk) leaves the original
// byte for byte as it was, and no temporary file behind.
TEST_F(Id3v2, FailedWriteLeavesTheOriginal) {
  Bytes big = id3tag(3, frame(3, "TIT2", text("old")));
  // The file is 333644 bytes: a 44-byte tag plus 200 copies of the 1668 audio bytes. That is well
  // above the 100000-byte limit set below, so the rewrite must fail part-way.
  for (int i = 0; i < 200; ++i) big += audio();
  const auto f = write(big);
  ASSERT_TRUE(tag.loadfromfile(f, true));
  tag.supportedtags().Title = "new";
  ::signal(SIGXFSZ, SIG_IGN);
  // SIGXFSZ is ignored above so that writing past the limit makes the write call fail instead of
  // ending the test process.
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit limited = old;
  limited.rlim_cur = 100000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The old limit is restored right after the save, before any check, so a failed expectation
  // cannot leave it lowered for later tests.
  const bool saved = tag.savetofile(f, nullptr, true);
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(saved);
  EXPECT_EQ(tag.error().rfind("savtofileid3v2: ", 0), 0u) << tag.error();
  EXPECT_EQ(test::readfile(f), big);
  int entries = 0;
  // Only the original file may remain in the directory.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// The same for the other writers: FLAC and WMA files stay as they were when a write fails.
TEST_F(Id3v2, FailedFlacAndWmaWritesLeaveTheOriginal) {
  // A minimal FLAC file: a 34-byte STREAMINFO block, then a last VORBIS_COMMENT block of 10 bytes
  // (vendor length 6 little-endian, "vendor", zero comments), then audio bytes starting FF F8.
  const Bytes flac = Bytes("fLaC") + Bytes("\x00\x00\x00\x22", 4) + Bytes(34, 's') +
                     Bytes("\x84\x00\x00\x0A", 4) + Bytes("\x06\x00\x00\x00", 4) + "vendor" +
                     Bytes(4, '\0') + Bytes("\xFF\xF8", 2) + Bytes(300000, 'a');
  // The header object's 8-byte little-endian size 0x1E = 30 covers its own 16 + 8 + 4 + 2 bytes,
  // so the 300000 bytes after it lie outside the header.
  Bytes wmaheader = Bytes("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16) +
                    Bytes("\x1E\x00\x00\x00\x00\x00\x00\x00", 8) + Bytes(4, '\0') +
                    Bytes("\x01\x02", 2);
  const Bytes wma = wmaheader + Bytes(300000, 'd');
  for (const auto& [name, content] :
       {std::pair{std::string("a.flac"), flac}, std::pair{std::string("a.wma"), wma}}) {
    SCOPED_TRACE(name);
    const auto f = write(content, name);
    ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
    tag.supportedtags().Title = "new";
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved = tag.savetofile(f, nullptr, true);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(tag.error().empty());
    EXPECT_EQ(test::readfile(f), content);
    // Each file is removed after its checks, so the final count must be zero: neither writer may
    // leave a temporary file.
    std::filesystem::remove(f);
  }
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 0);
}

TEST_F(Id3v2, TemporaryNamesAreNew) {
  const std::string first = TAdvancedDatahandler::FIO_createtmpfilename(dir.file("a.mp3"));
  // The name keeps the path up to and including the dot of a.mp3, then adds 17 characters and
  // ".tmp", which is 21 characters beyond "a.".
  EXPECT_EQ(first.size(), dir.file("a.").size() + 17 + 4);
  EXPECT_EQ(first.substr(first.size() - 4), ".tmp");
  test::writefile(first, "taken");
  // With the first name now taken by a file, the next call must produce a different name.
  const std::string second = TAdvancedDatahandler::FIO_createtmpfilename(dir.file("a.mp3"));
  EXPECT_NE(second, first);
}

}  // namespace
}  // namespace kb
