/*
 * Runs the content search over a small media tree and checks how files that yield no fingerprint
 * are reported. SetUp writes two recordings that should form the only group, plus four files that
 * each fail for a different reason. The search helper starts contentsearch with fixed options and
 * collects the groups. The tests then compare the engine's nichtanalysiert list, its file count
 * and the status frame's log. A last test checks which decoder command settings start() refuses
 * with a single warning and which run to completion without warnings.
 */
#include <unistd.h>

#include <algorithm>

#include "functions/duplicates/contentsearch.h"
#include "functions/searchfixture.h"
#include "processing/statusmodel.h"

namespace kb {
namespace {

// A recording and a copy of it, and one file for each way of getting no fingerprint.
class ContentSearchReport : public test::TSearchFixture {
 protected:
  void SetUp() override {
    TSearchFixture::SetUp();
    const std::string samples = test::swellingnoise(60);
    file("noise.wav", test::pcmwav(1, 16, 8000, samples));
    // The two extra bytes make the copy differ from noise.wav byte for byte while sharing its
    // samples, so only the content comparison can pair the two.
    file("noise copy.wav", test::pcmwav(1, 16, 8000, samples + "\1\1"));
    // Ten seconds: fewer quarter seconds than a fingerprint needs.
    shortwav = file("short.wav", test::pcmwav(1, 16, 8000, test::swellingnoise(10)));
    // The content starts like a FLAC file but is not audio; the expected reason for it is "acm
    // decode init error".
    flac = file("song.flac", "fLaC not decoded by the built-in decoders");
    midi = file("tune.mid", "MThd");
    // The file is created and then unlinked, so the path is known but the file is missing; the
    // expected reason is "Datei existiert nicht".
    gone = file("gone.mp3", "x");
    ::unlink(gone.c_str());
  }
  test::Partition search(RInhaltOptionen options) {
    // Every search through this helper runs with two threads and with gespeicherteverwenden
    // cleared, whatever the caller set; other options pass through unchanged.
    options.threads = 2;
    options.gespeicherteverwenden = false;
    // The fixture's run receives a starter that forwards the hooks to start, whose bool result
    // tells whether the search began (see the refusal test).
    return run([&](RSuchHooks hooks) {
      return contentsearch().start(options, RDecoderEinstellungen{}, std::move(hooks), false);
    });
  }
  std::string shortwav, flac, midi, gone;
};

TEST_F(ContentSearchReport, FilesWithoutFingerprintAreListedWithTheirReasonAndCounted) {
  const test::Partition groups = search({});
  EXPECT_EQ(groups, (test::Partition{{media.file("noise.wav"), media.file("noise copy.wav")}}));
  // The list is compared index by index below, so its order must be shortwav, flac, midi, gone.
  const std::vector<RNichtAnalysiert> list = contentsearch().nichtanalysiert();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {shortwav, "decode result fehler (length)"},
      {flac, "acm decode init error"},
      {midi, "MIDI-Dateien werden nicht nach Inhalt verglichen"},
      {gone, "Datei existiert nicht"}};
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t k = 0; k < list.size(); ++k) {
    EXPECT_EQ(list[k].datei, expected[k].first);
    EXPECT_EQ(list[k].grund, expected[k].second);
  }
  // The count covers all six files, including the four that were not analysed.
  EXPECT_EQ(contentsearch().dateienanzahl(), 6);
  // The status log names each file with its reason, then the count (so the frame stays open).
  std::vector<std::string> log;
  // Each unanalysed file adds three log lines: its path, its reason prefixed with '>', and an
  // empty line.
  for (const auto& [path, reason] : expected) {
    log.push_back(path);
    log.push_back(">" + reason);
    log.emplace_back();
  }
  // The summary counts come from the four reasons above and the six files counted by
  // dateienanzahl.
  log.push_back("4 von 6 Dateien konnten nicht analysiert werden");
  log.push_back(">Sie wurden mit keiner anderen Datei verglichen.");
  log.emplace_back();
  EXPECT_EQ(statusframe().texts().log, log);
}

TEST_F(ContentSearchReport, AFrontEndThatReportsItselfKeepsTheLogEmpty) {
  RInhaltOptionen options;
  // With nichtanalysiertprotokollieren off, the four entries are still collected but nothing is
  // written to the status log.
  options.nichtanalysiertprotokollieren = false;
  EXPECT_EQ(search(options).size(), 1u);
  EXPECT_EQ(contentsearch().nichtanalysiert().size(), 4u);
  EXPECT_TRUE(statusframe().texts().log.empty());
}

// A command that cannot decode anything is refused at the start instead of failing every file.
TEST_F(ContentSearchReport, UnusableDecoderCommandIsRefusedAtTheStart) {
  struct RCase {
    const char* cmd;
    bool pipe;
    bool starts;
  };
  // Only "cat %I" in pipe mode and "cp %i %O" in file mode are expected to start; every other
  // command must be refused.
  for (const RCase& c : {RCase{"ffmpeg", true, false}, RCase{"cat", true, false},
                         RCase{"cp %i", false, false}, RCase{"kb-no-such-decoder %i", true, false},
                         RCase{"/nonexistent/ffmpeg -i %i %o", false, false},
                         RCase{"cat %I", true, true}, RCase{"cp %i %O", false, true}}) {
    // Clearing the recorder for each case makes the warning count reflect only this start call.
    recorder->clear();
    RDecoderEinstellungen decoder;
    decoder.verwenden = true;
    decoder.pipemodus = c.pipe;
    decoder.cmd = c.cmd;
    decoder.pipeoutparam = "pipe:1";
    RInhaltOptionen options;
    options.gespeicherteverwenden = false;
    bool done = false;
    const bool started = contentsearch().start(
        options, decoder, {nullptr, nullptr, [&](bool) { done = true; }}, false);
    EXPECT_EQ(started, c.starts) << c.cmd;
    if (started) {
      loop->rununtil([&] { return done; });
      EXPECT_TRUE(recorder->warnings().empty()) << c.cmd;
    } else {
      // A refused start must leave exactly one warning, the configuration message.
      ASSERT_EQ(recorder->warnings().size(), 1u) << c.cmd;
      EXPECT_EQ(recorder->warnings()[0],
                "Der Decoder wurde nicht richtig konfiguriert, bitte prüfen Sie die Einstellungen");
    }
  }
}

}  // namespace
}  // namespace kb
