#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "fingerprint/decoderconfig.h"
#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "support/testsupport.h"

namespace kb {
namespace {

std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// The file-mode test writes where nobody could have prepared a link: a link planted under the old
// fixed name in the working folder or in the temporary folder leaves its target untouched, and
// the test leaves no file behind.
TEST(DecoderTestOutput, PlantedLinkIsNotFollowedAndNothingStays) {
  for (const bool workingfolder : {true, false}) {
    test::TTempDir dir;
    test::TTempDir elsewhere;
    test::TRecorder recorder;
    test::TEnvVar tmpdir("TMPDIR", dir.path().c_str());
    const std::string victim = elsewhere.file("victim.txt");
    test::writefile(victim, "keep me");
    const std::string input = elsewhere.file("in.wav");
    test::writefile(input, test::pcmwav(1, 16, 8000, std::string(4000, '\1')));
    for (const char* name : {"TestOut.Wav", "TestOut.wav", "TestOut_000000.Wav"})
      ASSERT_EQ(::symlink(victim.c_str(), dir.file(name).c_str()), 0);
    const std::set<std::string> before = entries(dir.path());

    decodertestfile("cp %i %o", workingfolder ? includetrailingdelim(dir.path()) : "", input);
    ASSERT_EQ(recorder->entries().size(), 1u);
    EXPECT_NE(recorder->entries()[0].text.find("(Ausgabedaten sind PCM)"), std::string::npos)
        << recorder->entries()[0].text;
    EXPECT_EQ(test::readfile(victim), "keep me");
    EXPECT_EQ(entries(dir.path()), before);

    // The output name does not exist before the decoder runs: one that never overwrites works.
    recorder->clear();
    decodertestfile(R"(sh -c "set -C; cat \"$1\" > \"$2\"" sh %i %o)",
                    workingfolder ? includetrailingdelim(dir.path()) : "", input);
    ASSERT_EQ(recorder->entries().size(), 1u);
    EXPECT_NE(recorder->entries()[0].text.find("(Ausgabedaten sind PCM)"), std::string::npos)
        << recorder->entries()[0].text;
    EXPECT_EQ(entries(dir.path()), before);

    // A decoder that fails leaves nothing either.
    recorder->clear();
    decodertestfile("sh -c \"exit 3\" %i %o", workingfolder ? includetrailingdelim(dir.path()) : "",
                    input);
    EXPECT_EQ(entries(dir.path()), before);
    EXPECT_EQ(test::readfile(victim), "keep me");
  }
}

}  // namespace
}  // namespace kb
