/*
 * Tests the replacement and display helpers of the duplicate-result browser on real MP3 files
 * written by the fixture. mp3() writes frames filled with a chosen byte and then saves a title
 * tag, so that tag and audio can be checked separately. ersetze is checked with each RErsetzen
 * option and with a missing target. The group, text and short-path helpers are checked against one
 * recorded pair.
 */
#include "functions/duplicates/resultbrowser.h"

#include <gtest/gtest.h>

#include "functions/searchfixture.h"
#include "tags/advancedtag.h"
#include "tags/simpletag.h"

namespace kb {
namespace {

class ResultBrowser : public test::TSearchFixture {
 protected:
  // An MP3 of recognisable frames with an ID3v2 title.
  std::string mp3(const std::string& name, char fill, const std::string& title) {
    const std::string path = media.file(name);
    // Different fill bytes give source and target different audio, so a copied audio part can be
    // told from the original.
    test::writefile(path, test::mpegframes(10, fill));
    TAdvancedTag tag;
    tag.loadfromfile(path, false);
    tag.supportedtags().Title = title;
    EXPECT_TRUE(tag.savetofile(path, nullptr, true));
    return path;
  }
  std::string title(const std::string& path) {
    TAdvancedTag tag;
    tag.loadfromfile(path, false);
    return tag.supportedtags().Title;
  }
  std::string audio(const std::string& path) {
    const std::string bytes = test::readfile(path);
    // Only the bytes from the first occurrence of this marker onward are returned, so the tag
    // before it does not take part in comparisons.
    return bytes.substr(bytes.find("\xFF\xFB\x90"));
  }
};

TEST_F(ResultBrowser, ReplacingWithEachOption) {
  const auto source = mp3("source.mp3", 's', "Source");
  auto target = mp3("target.mp3", 't', "Target");
  ersetze(target, source, RErsetzen::dateiundtag, true);
  EXPECT_EQ(title(target), "Source");
  EXPECT_EQ(audio(target), audio(source));

  // The target is rewritten before each option so that every case starts from its own tag and
  // audio.
  target = mp3("target.mp3", 't', "Target");
  ersetze(target, source, RErsetzen::dateiohnetag, true);
  EXPECT_EQ(title(target), "Target");  // the file's own tag stays
  EXPECT_EQ(audio(target), audio(source));

  target = mp3("target.mp3", 't', "Target");
  const std::string before = audio(target);
  ersetze(target, source, RErsetzen::nurtag, true);
  EXPECT_EQ(title(target), "Source");
  EXPECT_EQ(audio(target), before);  // only the tag
  for (const auto& w : recorder->warnings()) ADD_FAILURE() << w;

  // A missing file is re-created from its group member, with the member's extension.
  const std::string gone = media.file("gone.mp2");
  // The missing target takes the extension of the source, so gone.mp2 is re-created as gone.mp3.
  EXPECT_EQ(ersatzname(gone, source), media.file("gone.mp3"));
  ersetze(gone, source, RErsetzen::dateiundtag, true);
  EXPECT_TRUE(fileexists(media.file("gone.mp3")));
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information).size(), 1u);
}

TEST_F(ResultBrowser, GroupsTextsAndShortPaths) {
  const auto a = mp3("a.mp3", 'a', "Song");
  const auto b = mp3("b.mp3", 'a', "Song");
  // The pair forms group 1 with rows 0 and 1.
  ar_doppelt_addpair(a, "", "", b, "", "", "98% somewhere", "");
  EXPECT_EQ(hoechstegruppe(), 1);
  EXPECT_EQ(gruppenzeilen(1), (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(gruppentext(1), "Datei entsprechen Suchparametern gefunden");
  EXPECT_EQ(gruppentext(2), "Doppelte Dateien gefunden");
  EXPECT_EQ(gruppentext(0), "Keine Daten");
  EXPECT_EQ(infozeile(0).rfind("98% somewhere - 0.00 MB, 00:00, 128 kBit, 44100 Hz, 2 Kanäle", 0),
            0u)
      << infozeile(0);
  EXPECT_EQ(tagzeile(a, ""), "Song");
  EXPECT_EQ(
      kurzpfad("/music/artist/album/song.mp3", [](const std::string& s) { return s.size() <= 16; }),
      "..album/song.mp3");
  EXPECT_EQ(kurzpfad("/short", [](const std::string&) { return true; }), "/short");
}

}  // namespace
}  // namespace kb
