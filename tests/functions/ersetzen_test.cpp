// Replacing a file of a duplicate group leaves exactly the tags the chosen option names.
#include <gtest/gtest.h>
#include <unistd.h>

#include "foundation/toolbox.h"
#include "functions/duplicates/resultbrowser.h"
#include "functions/searchfixture.h"
#include "tags/tagstates.h"

namespace kb {
namespace {

using namespace test::tagstates;

class Ersetzen : public test::TSearchFixture {
 protected:
  std::string mp3(const std::string& name, const std::string& prefix, RTag v2, RTag v1) {
    return mp3withtags(media.file(name), prefix, v2, v1, prefix[0]);
  }
};

TEST_F(Ersetzen, TheResultHoldsExactlyTheTagsTheOptionNames) {
  struct RCase {
    RErsetzen art;
    RTag v2;  // in the file the option takes the tags from
    RTag v1;
    std::string resultv2;
    std::string resultv1;
  };
  // "Datei - Tag": the tags of the replaced file ("Old") on the source's copy ("Src").
  // "nur Tag": the source's tags ("Src") on the selected file ("Old").
  // A tag that cannot be read is neither written nor removed.
  const RCase cases[] = {
      {RErsetzen::dateiohnetag, RTag::present, RTag::present, "Old2", "Old1"},
      {RErsetzen::dateiohnetag, RTag::absent, RTag::present, none, "Old1"},
      {RErsetzen::dateiohnetag, RTag::present, RTag::absent, "Old2", none},
      {RErsetzen::dateiohnetag, RTag::absent, RTag::absent, none, none},
      {RErsetzen::dateiohnetag, RTag::unreadable, RTag::present, "Src2", "Old1"},
      {RErsetzen::dateiohnetag, RTag::unreadable, RTag::absent, "Src2", none},
      {RErsetzen::dateiohnetag, RTag::unreadable, RTag::unreadable, "Src2", "Src1"},
      {RErsetzen::nurtag, RTag::present, RTag::present, "Src2", "Src1"},
      {RErsetzen::nurtag, RTag::absent, RTag::present, none, "Src1"},
      {RErsetzen::nurtag, RTag::present, RTag::absent, "Src2", none},
      {RErsetzen::nurtag, RTag::absent, RTag::absent, none, none},
      {RErsetzen::nurtag, RTag::unreadable, RTag::present, "Old2", "Src1"},
      {RErsetzen::nurtag, RTag::unreadable, RTag::absent, "Old2", none},
      {RErsetzen::nurtag, RTag::unreadable, RTag::unreadable, "Old2", "Old1"},
      {RErsetzen::dateiundtag, RTag::absent, RTag::present, none, "Src1"},
      {RErsetzen::dateiundtag, RTag::present, RTag::absent, "Src2", none},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << number);
    const std::string n = std::to_string(number++);
    const bool fromsource = c.art != RErsetzen::dateiohnetag;
    const std::string source = mp3("src" + n + ".mp3", "Src", fromsource ? c.v2 : RTag::present,
                                   fromsource ? c.v1 : RTag::present);
    const std::string target = mp3("old" + n + ".mp3", "Old", fromsource ? RTag::present : c.v2,
                                   fromsource ? RTag::present : c.v1);
    const std::string sourcebytes = test::readfile(source);
    const std::string targetbytes = test::readfile(target);
    recorder->clear();
    ersetze(target, source, c.art, true);
    EXPECT_EQ(v2title(target), c.resultv2);
    EXPECT_EQ(v1title(target), c.resultv1);
    EXPECT_EQ(test::readfile(source), sourcebytes);
    // The audio is the one the option names, whole.
    const char audio = c.art == RErsetzen::nurtag ? 'O' : 'S';
    EXPECT_NE(test::readfile(target).find(test::mpegframes(10, audio)), std::string::npos);
    // Only the tags that could not be read are reported.
    const bool unreadable = c.v2 == RTag::unreadable || c.v1 == RTag::unreadable;
    EXPECT_EQ(recorder->warnings().empty(), !unreadable);
    for (const auto& w : recorder->warnings())
      EXPECT_EQ(w.find("Fehler beim Speichern des Tag"), std::string::npos) << w;
  }
}

// A replacement that cannot be carried out leaves the target as it was: a source that has become
// the target under another name, or a source that cannot be copied.
TEST_F(Ersetzen, ATargetIsNeverLostToAReplacementThatCannotBeDone) {
  const struct {
    const char* name;
    bool linked;  // the source is a link to the target; else it has gone
    RErsetzen art;
    const char* warning;
  } cases[] = {
      {"linked, file and tag", true, RErsetzen::dateiundtag, "ist dieselbe Datei wie"},
      {"linked, file without tag", true, RErsetzen::dateiohnetag, "ist dieselbe Datei wie"},
      {"linked, tag only", true, RErsetzen::nurtag, "ist dieselbe Datei wie"},
      {"gone, file and tag", false, RErsetzen::dateiundtag, "Datei konnte nicht kopiert werden!"},
      {"gone, file without tag", false, RErsetzen::dateiohnetag,
       "Datei konnte nicht kopiert werden!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    forcefolder(media.file("B"));
    const std::string target = mp3("B/x.mp3", "T", RTag::present, RTag::present);
    const std::string bytes = test::readfile(target);
    const std::string source = media.file("A/x.mp3");
    forcefolder(ordnervon(source));
    ::unlink(source.c_str());
    if (c.linked) {
      ASSERT_EQ(::symlink(target.c_str(), source.c_str()), 0);
    }
    recorder->clear();
    ersetze(target, source, c.art, true);
    EXPECT_EQ(test::readfile(target), bytes);
    ASSERT_FALSE(recorder->warnings().empty());
    EXPECT_NE(recorder->warnings().back().find(c.warning), std::string::npos)
        << recorder->warnings().back();
  }
}

}  // namespace
}  // namespace kb
