/*
 * Tests the similar-name search in two ways: end to end through the search fixture, and its row
 * index against a literal comparison of every pair of rows. The fixture subclass starts
 * similarsearch() with the given options and keeps the upper-cased ignore words the search hands
 * back. It can also write MP3 files that carry an ID3v1 tag. The end-to-end cases put files in the
 * file list, run the search to its end and compare the saved groups as a set of sets, so the order
 * of groups and of files does not matter. The engine test fills the file list with random texts
 * and, for each threshold, calls prepare and then pairsof for every row.
 */
#include "functions/duplicates/similarsearch.h"

#include <gtest/gtest.h>

#include <random>

#include "functions/searchfixture.h"
#include "mediainfo/filetypes.h"

namespace kb {
namespace {

using test::Partition;

class SimilarSearch : public test::TSearchFixture {
 protected:
  Partition search(const RAehnlichOptionen& options) {
    return run([&](RSuchHooks hooks) {
      // The last argument receives the ignore words as the search uses them, so tests can check
      // their normalisation, for example "live" becoming "LIVE".
      return similarsearch().start(options, std::move(hooks), false,
                                   [this](const RIgnoreWords& words) { upcased = words; });
    });
  }
  // An MP3 of `size` bytes whose ID3v1 tag names artist and title.
  std::string tagged(const std::string& name, const std::string& artist, const std::string& title,
                     std::size_t size = 8000) {
    // An ID3v1 tag is the last 128 bytes of the file: "TAG", the title at offset 3 and the artist
    // at offset 33. The zero fill ends the shorter texts.
    std::string tag(128, '\0');
    tag.replace(0, 3, "TAG");
    tag.replace(3, title.size(), title);
    tag.replace(33, artist.size(), artist);
    // The filler plus the tag make exactly `size` bytes, so `size` must be at least 128.
    return file(name, std::string(size - 128, 'x') + tag);
  }
  RIgnoreWords upcased;
};

TEST_F(SimilarSearch, GroupsSimilarNamesOfOneKind) {
  RAehnlichOptionen options;
  options.tagsverwenden = false;
  const auto a = file("Madonna - Like a Prayer.mp3", std::string(9000, 'a'));
  const auto b = file("x/Madonna - Like a Prayer (Live).mp3", std::string(9000, 'b'));
  const auto c = file("Madonna - Like a Prayer.jpg", std::string(9000, 'c'));  // an image
  const auto d = file("Song 1.mp3", std::string(9000, 'd'));
  const auto e = file("Song 2.mp3", std::string(9000, 'e'));
  const auto f = file("Part II.mp3", std::string(9000, 'f'));
  const auto g = file("Part III.mp3", std::string(9000, 'g'));
  const auto h = file("Holiday A.mp3", std::string(9000, 'h'));
  const auto i = file("Holiday B.mp3", std::string(9000, 'i'));
  const auto v1 = file("Holiday.avi", std::string(9000, 'j'));
  const auto v2 = file("Holiday.mp3", std::string(9000, 'k'));
  const auto q1 = file("Queen - Bohemian Rhapsody.mp3", std::string(9000, 'l'));
  const auto q2 = file("queen/Queen  Bohemian-Rhapsody.flac", std::string(9000, 'm'));
  (void)c;
  (void)d;
  (void)e;
  (void)f;
  (void)g;
  (void)v1;
  // 19 of 23 letters: 82.6 %; HOLIDAY A / B: 7 of 8; A and B are not numbers; a video never
  // pairs with audio.
  options.prozent = 75;
  // At 75 % the two Madonna names, the three Holiday audio files and the Queen pair group
  // together. The jpg and the avi are of another kind than the MP3s, and Song 1/2 and Part II/III
  // differ only by their number. At 90 % only the Queen names, which differ only in separators,
  // stay.
  EXPECT_EQ(search(options), (Partition{{a, b}, {h, i, v2}, {q1, q2}}));
  EXPECT_TRUE(finished);
  options.prozent = 90;
  EXPECT_EQ(search(options), (Partition{{q1, q2}}));
  // Any warning the search reports makes the test fail.
  for (const auto& w : recorder->warnings()) ADD_FAILURE() << w;
}

TEST_F(SimilarSearch, TagsSmallFilesAndIgnoredWords) {
  RAehnlichOptionen options;
  const auto a = tagged("one.mp3", "The Band", "A Fine Song");
  const auto b = tagged("two.mp3", "The Band", "A Fine Song");
  const auto small = file("tiny.mp3", std::string(2048, 's'));  // at most 3 KiB
  const auto c = tagged("three.mp3", "Other Band", "Live Song");
  const auto d = tagged("four.mp3", "Other Band", "Live Song");
  options.woerter[9] = "live";
  // With tags, one and two share artist and title. Three and four fall out through the ignored
  // word "live" in slot 9. The file of at most 3 KiB comes back as a group of its own.
  EXPECT_EQ(search(options), (Partition{{a, b}, {small}}));
  EXPECT_EQ(upcased[9], "LIVE");
  // Slot 0 holds VARIOUS without being set here, so the defaults of the options still apply.
  EXPECT_EQ(upcased[0], "VARIOUS");
  // Without tags the names differ entirely.
  options.tagsverwenden = false;
  options.woerter[9] = "";
  // The file names one, two, three and four share too little, so only the group of the small file
  // is left.
  EXPECT_EQ(search(options), (Partition{{small}}));
  (void)c;
  (void)d;
}

TEST_F(SimilarSearch, RefusesIncompleteSettingsAndAnEmptyList) {
  RAehnlichOptionen options;
  // An empty file list is refused before any search, with one information message and no saved
  // result.
  EXPECT_EQ(search(options), Partition{});
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information).size(), 1u);
  file("a.mp3", "x");
  options.prozent = 0;
  // With a file listed but a threshold of 0, the settings are refused as incomplete with a second
  // information message.
  EXPECT_EQ(search(options), Partition{});
  ASSERT_EQ(recorder->texts(TRecordingMessages::RKind::information).size(), 2u);
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information)[1],
            "Bitte Eingabe (Zusatzoptionen) vervollständigen");
}

// The index must find exactly the pairs of the literal comparison of every pair of rows.
TEST(SimilarSearchEngine, FindsThePairsOfTheLiteralLoop) {
  ar_Dateien_init();
  // A fixed seed makes the 700 rows the same on every run, so a failing row can be reproduced.
  std::mt19937 random(4);
  const char* artists[] = {"ABBA", "THE BEATLES", "QUEEN", "MADONNA", "AC/DC", "PINK FLOYD"};
  const char* words[] = {"LOVE", "NIGHT", "SONG", "DANCE", "II",     "III",   "1", "2",
                         "LIVE", "REMIX", "BLUE", "ÄRGER", "(EDIT)", "TRACK", "X"};
  const char* extensions[] = {".mp3", ".flac", ".avi", ".jpg", ".MP3"};
  std::vector<std::string> texts;
  for (int r = 0; r < 700; ++r) {
    std::string text;
    // About a third of the rows are near copies of earlier ones; without them, too few pairs would
    // reach the thresholds.
    if (r > 0 && random() % 3 == 0) {
      // A near copy of an earlier text: a word added, dropped or a letter changed.
      text = texts[random() % texts.size()];
      switch (random() % 3) {
        case 0:
          text += std::string(" ") + words[random() % std::size(words)];
          break;
        case 1:
          if (text.size() > 4) text.erase(text.size() - 2);
          break;
        default:
          if (!text.empty()) text[random() % text.size()] = static_cast<char>('A' + random() % 26);
      }
    } else {
      text = std::string(artists[random() % std::size(artists)]);
      for (int w = 0; w < 1 + static_cast<int>(random() % 4); ++w)
        text += std::string(" ") + words[random() % std::size(words)];
    }
    texts.push_back(text);
    appendopenlastrow(ar_Dateien(),
                      "/m/" + std::to_string(r) + extensions[random() % std::size(extensions)]);
    // The text under test goes into the info cell. The path only decides the media kind, through
    // its extension.
    ar_Dateien().setcell(dateien::info, r, text);
  }
  RIgnoreWords ignored{"TRACK"};
  std::size_t pairs = 0;
  for (const std::int32_t percent : {75, 90, 100}) {
    // The index is built again for each threshold, always with the same ignored word.
    similarsearch().prepare(percent, ignored);
    std::vector<std::int32_t> got;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(texts.size()); ++i) {
      std::vector<std::int32_t> expected;
      for (std::int32_t j = i + 1; j < static_cast<std::int32_t>(texts.size()); ++j) {
        const std::string& a = texts[static_cast<std::size_t>(i)];
        const std::string& b = texts[static_cast<std::size_t>(j)];
        // The reference skips a pair below the threshold at once. A pair where either text holds
        // an ignored word gets a score of 0 and can never pass.
        double x = vglprozent(a, b, false);
        if (x < percent) continue;
        if (vglignoriert(a, ignored, false) || vglignoriert(b, ignored, false)) x = 0;
        const std::int32_t kind = medienart(ar_Dateien().getcell(dateien::pfad, i));
        // A pair also needs shared letter pairs, more than a difference of numbering, and the same
        // media kind, which must not be 0 (the .jpg rows still have one).
        if (vglzeichenpaare(a, b) && vglnummerierung(a, b) && x >= percent && kind != 0 &&
            kind == medienart(ar_Dateien().getcell(dateien::pfad, j)))
          expected.push_back(j);
      }
      // pairsof must give only partners with a higher row number, in ascending order, as the
      // reference loop collects them.
      similarsearch().pairsof(i, got);
      ASSERT_EQ(got, expected) << "row " << i << " at " << percent << " %";
      pairs += got.size();
    }
  }
  // Makes sure the random data really produced pairs, so an index that finds nothing cannot pass.
  EXPECT_GT(pairs, 200u);
}

}  // namespace
}  // namespace kb
