#include "functions/duplicates/contentsearch.h"

#include <gtest/gtest.h>

#include "foundation/programvalues.h"
#include "functions/searchfixture.h"
#include "processing/statusmodel.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using test::Partition;

#ifdef KB_IMGDECODER_DIR

// Generated recordings and pictures: a recording as WAV and MP3 and a 75 % excerpt of it,
// another recording, a MIDI file, a picture and a smaller copy of it, another picture.
class ContentSearch : public test::TSearchFixture {
 protected:
  void SetUp() override {
    TSearchFixture::SetUp();
    programvalues().programfolder = KB_IMGDECODER_DIR;
  }
  // False when a tool to make the media is missing.
  bool makemedia() {
    if (!test::havetool("sox") || !test::havetool("lame") || !test::havetool("ffmpeg"))
      return false;
    const std::string wav = add("a/song.wav");
    test::runtool({"sox", "-n", "-r", "22050", "-c", "1", "-b", "16", wav, "synth", "176",
                   "pinknoise", "tremolo", "0.7", "90"});
    test::runtool({"lame", "--quiet", "-b", "128", wav, add("b/song copy.mp3")});
    test::runtool({"sox", wav, add("c/excerpt.wav"), "trim", "5.5", "132"});
    test::runtool({"sox", "-n", "-r", "22050", "-c", "1", "-b", "16", add("other.wav"), "synth",
                   "176", "pinknoise", "tremolo", "1.3", "90"});
    test::writefile(add("tune.mid"), "MThd not really a tune");
    const std::string picture = add("pattern.png");
    test::runtool({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240",
                   "-frames:v", "1", picture});
    test::runtool({"ffmpeg", "-y", "-v", "error", "-i", picture, "-vf", "scale=160:120",
                   add("pattern small.jpg")});
    test::runtool({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i", "smptebars=size=320x240",
                   "-frames:v", "1", add("bars.png")});
    return true;
  }
  // A file of the file list, made by the caller.
  std::string add(const std::string& name) {
    const std::string path = file(name, "");
    paths[name] = path;
    return path;
  }
  Partition search(RInhaltOptionen options = {}) {
    options.threads = 2;
    return run([&](RSuchHooks hooks) {
      return contentsearch().start(options, RDecoderEinstellungen{}, std::move(hooks), false);
    });
  }
  Partition expected() {
    return {{paths["a/song.wav"], paths["b/song copy.mp3"], paths["c/excerpt.wav"]},
            {paths["pattern.png"], paths["pattern small.jpg"]}};
  }
  std::map<std::string, std::string> paths;
};

TEST_F(ContentSearch, GroupsRecordingsAndPicturesAndUsesTheStoreTheSecondTime) {
  if (!makemedia()) GTEST_SKIP() << "sox, lame or ffmpeg missing";
  RInhaltOptionen options;
  options.prozentimage = 90;
  EXPECT_EQ(search(options), expected());
  EXPECT_TRUE(finished);
  EXPECT_EQ(contentsearch().decoded(), 7);  // everything but the MIDI file
  std::map<std::string, std::string> details;
  saved(&details);
  EXPECT_NE(details[paths["c/excerpt.wav"]].find("% "), std::string::npos);
  // The store knows every file now: nothing is decoded again and the result is the same.
  EXPECT_EQ(search(options), expected());
  EXPECT_EQ(contentsearch().decoded(), 0);
  // Without the store every file is decoded again.
  options.gespeicherteverwenden = false;
  EXPECT_EQ(search(options), expected());
  EXPECT_EQ(contentsearch().decoded(), 7);
  for (const auto& w : recorder->warnings()) ADD_FAILURE() << w;
}

TEST_F(ContentSearch, AnAbortedDecodingDeclinedLeavesNoResult) {
  if (!makemedia()) GTEST_SKIP() << "sox, lame or ffmpeg missing";
  // Enough work that the abort comes while decoding: the recording listed many times over.
  for (int i = 0; i < 300; ++i) appendopenlastrow(ar_Dateien(), paths["a/song.wav"]);
  bool done = false;
  RInhaltOptionen options;
  options.gespeicherteverwenden = false;
  options.threads = 1;
  ASSERT_TRUE(contentsearch().start(options, RDecoderEinstellungen{},
                                    {nullptr, nullptr, [&](bool) { done = true; }}, false));
  // The frame has shown progress past the first file (a report of the first one would start the
  // frame's run afresh and so clear the abort).
  loop->rununtil([&] { return statusframe().texts().progresspos > 1; });
  statusframe().closequery();
  recorder->answer(mr::no);
  loop->rununtil([&] { return done; });
  EXPECT_FALSE(fileexists(dpworkfile()));
  const auto questions = recorder->texts(TRecordingMessages::RKind::confirmation);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0],
            "Das Einlesen wurde abgebrochen, möchten Sie den Vergleich mit den bereits "
            "eingelesenen Daten starten?");
  EXPECT_FALSE(contentsearch().running());
  EXPECT_LT(contentsearch().decoded(), 300);
}

TEST_F(ContentSearch, ExternalDecoderWithoutCommandIsRefused) {
  file("song.mp3", "x");
  RDecoderEinstellungen decoder;
  decoder.verwenden = true;
  EXPECT_FALSE(contentsearch().start({}, decoder, {}, false));
  ASSERT_EQ(recorder->warnings().size(), 1u);
  EXPECT_EQ(recorder->warnings()[0],
            "Der Decoder wurde nicht richtig konfiguriert, bitte prüfen Sie die Einstellungen");
}

#endif

}  // namespace
}  // namespace kb
