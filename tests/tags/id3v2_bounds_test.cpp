// Where an ID3v2 tag ends decides what a rewrite keeps: tags of any size are read whole, a size
// that cannot be right refuses the write, and a 2.4 footer goes with its tag.
#include <gtest/gtest.h>

#include <vector>

#include "support/testsupport.h"
#include "tags/advancedtag.h"
#include "tags/id3v2/id3v2.h"
#include "tags/tagbytes.h"

namespace kb {
namespace {

using Bytes = std::string;
using test::tagbytes::frame;
using test::tagbytes::id3;
using test::tagbytes::synchsafe;

Bytes text(const std::string& s) {
  return Bytes(1, '\0') + s;
}

// Header and body; the size field counts the body (a 2.4 footer is not counted).
Bytes footer(const Bytes& body) {
  return Bytes("3DI\x04\x00\x10", 6) + synchsafe(body.size());
}

Bytes apic(std::size_t imagesize) {
  Bytes image(imagesize, '\0');
  for (std::size_t i = 0; i < imagesize; ++i) image[i] = static_cast<char>(i * 7 + i / 251);
  return Bytes(1, '\0') + "image/png" + Bytes(1, '\0') + "\x03" + Bytes(1, '\0') + image;
}

class Id3v2Bounds : public ::testing::Test {
 protected:
  std::string write(const Bytes& content, const std::string& name = "t.mp3") {
    const std::string path = dir.file(name);
    test::writefile(path, content);
    return path;
  }
  test::TTempDir dir;
  TAdvancedTag tag;
  const Bytes audio = test::mpegframes(6);
};

// A tag far above the work buffer (a 6 MB cover before the artist) is read whole and written
// back whole.
TEST_F(Id3v2Bounds, TagAboveTheWorkBufferKeepsEveryFrame) {
  const Bytes body =
      frame(3, "APIC", apic(6000000)) + frame(3, "TPE1", text("Artist")) + Bytes(100, '\0');
  const auto f = write(id3(3, body) + audio);
  ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
  EXPECT_EQ(tag.error(), "");
  EXPECT_EQ(tag.tagSize(), static_cast<int>(body.size() + 10));
  EXPECT_EQ(tag.supportedtags().Artist, "Artist");
  ASSERT_EQ(tag.Covers().size(), 1u);
  EXPECT_EQ(tag.Covers()[0].CoverStream->size(), 6000000u);

  tag.supportedtags().Title = "New";
  ASSERT_TRUE(tag.savetofile(f, nullptr, false)) << tag.error();
  const Bytes written = test::readfile(f);
  EXPECT_EQ(written.substr(written.size() - audio.size()), audio);

  TAdvancedTag back;
  ASSERT_TRUE(back.loadfromfile(f, true)) << back.error();
  EXPECT_EQ(back.supportedtags().Title, "New");
  EXPECT_EQ(back.supportedtags().Artist, "Artist");
  ASSERT_EQ(back.Covers().size(), 1u);
  const Bytes image = apic(6000000).substr(13);
  EXPECT_EQ(*back.Covers()[0].CoverStream, Tbytes(image.begin(), image.end()));
  EXPECT_EQ(back.tagSize() + audio.size(), written.size());
}

// What may follow the size a tag announces. A write or a removal goes ahead only where the audio
// (or another tag, or nothing) starts; otherwise the file stays byte for byte as it was.
TEST_F(Id3v2Bounds, WritesOnlyWhereTheAudioStartsAfterTheTag) {
  const Bytes body = frame(3, "TIT2", text("old")) + frame(3, "TPE1", text("Band"));
  const Bytes good = id3(3, body);
  Bytes pastend = good;
  pastend.replace(6, 4, "\x7f\x7f\x7f\x7f");
  Bytes intoaudio = good;  // ends 100 bytes into the first audio frame
  intoaudio.replace(6, 4, synchsafe(body.size() + 100));
  Bytes v1(128, '\0');
  v1.replace(0, 3, "TAG");
  Bytes adts(600, '\x11');
  adts.replace(0, 4, "\xFF\xF1\x50\x80", 4);
  const Bytes mp4 = Bytes("\x00\x00\x00\x20", 4) + "ftypM4A " + Bytes(600, '\x22');
  struct RCase {
    const char* name;
    Bytes head;  // tag as announced, then what lies between it and `rest`
    Bytes rest;  // what a rewrite must keep
    bool writes;
  };
  const std::vector<RCase> cases = {
      {"size past the end of the file", pastend, audio, false},
      {"size into the audio", intoaudio, audio, false},
      {"junk after the tag", good, Bytes(700, 'j') + audio, false},
      {"audio right after the tag", good, audio, true},
      {"zero padding beyond the size", good, Bytes(3000, '\0') + audio, true},
      {"tags only: zeros to the end", good, Bytes(700, '\0'), true},
      {"tags only: ID3v1", good, Bytes(500, '\0') + v1, true},
      {"a second ID3v2 tag", good, id3(3, frame(3, "TIT2", text("2nd")) + Bytes(600, '\0')), true},
      {"AAC in ADTS", good, adts, true},
      {"MP4 container", good, mp4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes original = c.head + c.rest;
    for (const bool kill : {false, true}) {
      SCOPED_TRACE(kill ? "kill" : "save");
      const auto f = write(original);
      ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
      tag.supportedtags().Title = "new";
      const bool done = kill ? tag.kill(f, nullptr) : tag.savetofile(f, nullptr, false);
      EXPECT_EQ(done, c.writes) << tag.error();
      const Bytes after = test::readfile(f);
      if (!c.writes) {
        EXPECT_EQ(after, original);
        EXPECT_NE(tag.error().find("damit keine Audiodaten verloren gehen"), std::string::npos)
            << tag.error();
        continue;
      }
      ASSERT_GE(after.size(), c.rest.size());
      EXPECT_EQ(after.substr(after.size() - c.rest.size()), c.rest);
      if (kill) {
        EXPECT_EQ(after, c.rest);
      } else {
        TAdvancedTag back;
        ASSERT_TRUE(back.loadfromfile(f, true));
        EXPECT_EQ(back.supportedtags().Title, "new");
        EXPECT_EQ(back.supportedtags().Artist, "Band");
      }
    }
  }
}

// A tag that ran past the end of its file was read in part: its fields are shown, but they are
// not written as the whole tag of another file either.
TEST_F(Id3v2Bounds, PartOfATagIsNeverSaved) {
  const Bytes body = frame(3, "TPE1", text("Band")) + frame(3, "TALB", text("Album"));
  Bytes cut = id3(3, body + Bytes(100, '\0'));
  cut.replace(6, 4, synchsafe(body.size() + 5000));
  const auto damaged = write(cut + Bytes(600, '\0'), "damaged.mp3");
  const Bytes healthyfile = id3(3, frame(3, "TIT2", text("keep"))) + audio;
  const auto healthy = write(healthyfile, "healthy.mp3");
  ASSERT_TRUE(tag.loadfromfile(damaged, true)) << tag.error();
  EXPECT_EQ(tag.supportedtags().Artist, "Band");
  tag.supportedtags().Title = "new";
  EXPECT_FALSE(tag.savetofile(healthy, nullptr, false));
  EXPECT_EQ(tag.error(),
            "savtofileid3v2: Das ID3v2-Tag wurde nicht vollständig gelesen; die Datei wird nicht "
            "geschrieben, damit keine Frames verloren gehen.");
  EXPECT_EQ(test::readfile(healthy), healthyfile);
  // A fresh load of a whole tag may be saved again.
  ASSERT_TRUE(tag.loadfromfile(healthy, true));
  tag.supportedtags().Title = "new";
  EXPECT_TRUE(tag.savetofile(healthy, nullptr, false)) << tag.error();
}

// A frame above the largest payload the reader takes is not in the store, so the store is only
// part of the tag.
TEST_F(Id3v2Bounds, OversizedFrameMarksThePartialRead) {
  constexpr std::size_t payload = 104857601;
  Bytes body = frame(3, "TPE1", text("Band"));
  body += "GEOB" + Bytes{static_cast<char>(payload >> 24),
                         static_cast<char>(payload >> 16),
                         static_cast<char>(payload >> 8),
                         static_cast<char>(payload),
                         0,
                         0};
  body.resize(body.size() + payload, '\x01');
  TAdvancedDatahandler h;
  TAdvancedID3::parseframes(h, reinterpret_cast<const std::uint8_t*>(body.data()), body.size(), 3,
                            0, true);
  EXPECT_EQ(h.fTags.Artist, "Band");
  EXPECT_FALSE(h.fincomplete.empty());

  TAdvancedDatahandler whole;
  TAdvancedID3::parseframes(whole, reinterpret_cast<const std::uint8_t*>(body.data()), 20, 3, 0,
                            true);
  EXPECT_EQ(whole.fTags.Artist, "Band");
  EXPECT_TRUE(whole.fincomplete.empty());
}

// The footer of a 2.4 tag belongs to the tag: a rewrite or a removal leaves the audio right after
// the new tag. A flag without the footer's bytes cuts nothing from the audio.
TEST_F(Id3v2Bounds, FooterGoesWithItsTag) {
  const Bytes body = frame(4, "TIT2", text("old")) + frame(4, "TPE1", text("Band"));
  const Bytes withfooter = id3(4, body, 0x10) + footer(body);
  const Bytes flagonly = id3(4, body, 0x10);
  for (const auto& head : {withfooter, flagonly}) {
    SCOPED_TRACE(head.size());
    const auto f = write(head + audio);
    ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
    EXPECT_EQ(tag.supportedtags().Artist, "Band");
    tag.supportedtags().Title = "new";
    ASSERT_TRUE(tag.savetofile(f, nullptr, false)) << tag.error();
    const Bytes written = test::readfile(f);
    ASSERT_TRUE(tag.loadfromfile(f, true)) << tag.error();
    EXPECT_EQ(tag.supportedtags().Title, "new");
    EXPECT_EQ(tag.supportedtags().Artist, "Band");
    EXPECT_EQ(written.substr(static_cast<std::size_t>(tag.tagSize())), audio);

    const auto g = write(head + audio, "kill.mp3");
    ASSERT_TRUE(tag.kill(g, nullptr)) << tag.error();
    EXPECT_EQ(test::readfile(g), audio);
  }
}

// Frames of version 2.4 whose sizes a writer put down as plain numbers: the reader takes the
// plain number where the synchsafe one would end inside the frame, so the frames after it are
// read; bytes after the frames that are neither a frame nor the padding mark the store as part
// of the tag (never saved).
TEST(Id3v2FrameSizes, PlainSizesInVersion24AndBytesNotUnderstood) {
  const Bytes picture = Bytes("\0image/jpeg\0\x03\0", 14) + "\xFF\xD8\xFF\xE0" + Bytes(300, 'p');
  const Bytes plainapic =
      "APIC" +
      Bytes{0, 0, static_cast<char>(picture.size() >> 8), static_cast<char>(picture.size() & 0xFF),
            0, 0} +
      picture;
  const Bytes comment = Bytes("\0eng\0", 5) + "kept comment";
  const struct {
    const char* name;
    Bytes body;
    std::size_t covers;
    const char* comment;
    bool whole;
  } cases[] = {
      {"plain size",
       frame(4, "TIT2", text("Old")) + plainapic + frame(4, "COMM", comment) + Bytes(32, '\0'), 1,
       "kept comment", true},
      {"synchsafe sizes",
       frame(4, "TIT2", text("Old")) + frame(4, "APIC", picture) + frame(4, "COMM", comment) +
           Bytes(32, '\0'),
       1, "kept comment", true},
      {"bytes not understood",
       frame(4, "TIT2", text("Old")) + Bytes("\x01\x02garbage!!", 10) + frame(4, "COMM", comment),
       0, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAdvancedDatahandler h;
    TAdvancedID3::parseframes(h, reinterpret_cast<const std::uint8_t*>(c.body.data()),
                              c.body.size(), 4, 0, true);
    EXPECT_EQ(h.fTags.Title, "Old");
    EXPECT_EQ(h.fCovers.size(), c.covers);
    if (c.covers == 1) {
      EXPECT_EQ(h.fCovers[0].CoverStream->size(), 304u);
    }
    EXPECT_EQ(h.fTags.comment, c.comment);
    EXPECT_EQ(h.fincomplete.empty(), c.whole);
  }
}

}  // namespace
}  // namespace kb
