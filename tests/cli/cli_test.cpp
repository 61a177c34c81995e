/*
 * Runs the built command-line program as a child process through test::runkbcli and checks its
 * stdout, stderr and exit status for version and help, wrong usage, scan, fingerprint, the dupes
 * searches, and autoselect followed by apply-log. Tests that touch program data point APPDATA at a
 * temporary folder, so backups and logs land there and vanish afterwards. A failed run's status is
 * read from the text "process exit code N" in stderr: 2 marks wrong usage, 1 a failed task. In
 * AutoselectAndApplyLog the calls must run in order, since autoselect gets no search folder and
 * apply-log no log path.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/clirun.h"
#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "platform/process.h"
#include "platform/sysinfo.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using RRun = test::RCliRun;

// Takes the arguments by value and moves them on; runkbcli puts the program path in front of them.
RRun runcli(std::vector<std::string> args) {
  return test::runkbcli(std::move(args));
}

TEST(Cli, VersionAndHelp) {
  const RRun version = runcli({"--version"});
  ASSERT_TRUE(version.ok) << version.err;
  // The version output is exactly one line: program name, version string, newline.
  EXPECT_EQ(version.out, "kestrelbox-cli " + GetAppVersionStr(true) + "\n");

  const RRun help = runcli({"--help"});
  ASSERT_TRUE(help.ok) << help.err;
  EXPECT_NE(help.out.find("--version"), std::string::npos);
}

TEST(Cli, WrongUsageExitsWithTwo) {
  const RRun none = runcli({});
  EXPECT_FALSE(none.ok);
  // With no arguments at all the program exits with status 2.
  EXPECT_NE(none.err.find("process exit code 2"), std::string::npos);
  const RRun unknown = runcli({"frobnicate"});
  EXPECT_FALSE(unknown.ok);
  EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);
  EXPECT_NE(unknown.err.find("process exit code 2"), std::string::npos);
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

TEST(Cli, ScanListsTheMediaFilesOfTheFolders) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  // Each file's folder is created first, so nested paths such as Album/CD2 exist before writing.
  for (const char* f : {"Album/01.mp3", "Album/cover.jpg", "Album/info.txt", "Album/CD2/02.flac",
                        "Recycled/old.mp3", "loose.wav"}) {
    ASSERT_TRUE(forcefolder(ordnervon(media.file(f))));
    test::writefile(media.file(f), "x");
  }
  RRun run = runcli({"scan", media.path()});
  ASSERT_TRUE(run.ok) << run.err;
  // Expected order: loose files at the top before Album's, and Album's own files before those in
  // CD2. cover.jpg is listed but info.txt is not, and Recycled/old.mp3 is absent.
  EXPECT_EQ(run.out, media.file("loose.wav") + "\n" + media.file("Album/01.mp3") + "\n" +
                         media.file("Album/cover.jpg") + "\n" + media.file("Album/CD2/02.flac") +
                         "\n");
  // Scanning also creates Kestrelbox/Backup under the APPDATA folder.
  EXPECT_TRUE(directoryexists(data.file("Kestrelbox/Backup")));

  // --flat leaves out CD2, and --all-types adds info.txt.
  run = runcli({"scan", "--flat", "--all-types", media.file("Album")});
  ASSERT_TRUE(run.ok) << run.err;
  EXPECT_EQ(run.out, media.file("Album/01.mp3") + "\n" + media.file("Album/cover.jpg") + "\n" +
                         media.file("Album/info.txt") + "\n");

  run = runcli({"scan", media.file("missing")});
  EXPECT_FALSE(run.ok);
  // A missing path is a failed task, status 1, not wrong usage.
  EXPECT_NE(run.err.find("Datei " + media.file("missing") + " existiert nicht!"),
            std::string::npos);
  EXPECT_NE(run.err.find("process exit code 1"), std::string::npos);

  run = runcli({"scan", "--deep", media.path()});
  EXPECT_NE(run.err.find("unknown option: --deep"), std::string::npos);
  EXPECT_NE(run.err.find("process exit code 2"), std::string::npos);
}

TEST(Cli, FingerprintAsJson) {
  test::TTempDir dir;
  // 30 s of mono 8 kHz PCM whose loudness changes every quarter second.
  std::string data;
  // 240000 samples are 30 s at 8 kHz. The amplitude steps every 2000 samples, a quarter second,
  // and the sign flips each sample; e.g. i=4001 gives 500+(2*37)%3000=574, negated since i is odd.
  for (int i = 0; i < 30 * 8000; ++i)
    data += test::le16((i % 2 == 0 ? 1 : -1) * (500 + (i / 2000) * 37 % 3000));
  // The quotes in the name check JSON escaping in the first output line.
  const std::string wav = dir.file("loud \"one\".wav");
  test::writefile(wav, test::pcmwav(1, 16, 8000, data));
  const std::string midi = dir.file("song.mid");
  test::writefile(midi, "MThd");
  const RRun run = runcli({"fingerprint", "--json", wav, midi, dir.file("missing.mp3")});
  EXPECT_FALSE(run.ok);  // the missing file fails
  std::vector<std::string> lines;
  // Splits stdout at each newline, one JSON line per input file in argument order; text after the
  // last newline is dropped.
  for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(run.out.substr(start, end - start));
  ASSERT_EQ(lines.size(), 3u) << run.out;
  // rfind at position 0 returning 0 is a prefix test.
  EXPECT_EQ(lines[0].rfind(
                "{\"path\":\"" + dir.path() + "/loud \\\"one\\\".wav\",\"type\":\"A\",\"p1\":[", 0),
            0u)
      << lines[0];
  EXPECT_NE(lines[0].find("\"error\":\"\"}"), std::string::npos);
  // The MIDI file gets an empty type and empty fingerprints, yet no error.
  EXPECT_NE(lines[1].find("\"type\":\"\",\"p1\":[],\"p2\":[],\"error\":\"\"}"), std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find("\"error\":\"Openstream"), std::string::npos) << lines[2];

  // An unknown --decoder value is refused with the usage text.
  const RRun wrong = runcli({"fingerprint", "--json", "--decoder", "magic", wav});
  EXPECT_FALSE(wrong.ok);
  EXPECT_NE(wrong.err.find("usage: fingerprint"), std::string::npos);
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

TEST(Cli, DupesSimilarAndContent) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  // Four files with identical 5000-byte content; only the two differing in case and separators are
  // expected as a similar-name group.
  for (const char* name : {"Like a Prayer.mp3", "like-a prayer.mp3", "Song 1.mp3", "Song 2.mp3"})
    test::writefile(media.file(name), std::string(5000, 'x'));
  // A recording and a copy of it with another header.
  const std::string samples = test::swellingnoise(100);
  test::writefile(media.file("noise.wav"), test::pcmwav(1, 16, 8000, samples));
  // The copy has two extra bytes after the same samples.
  test::writefile(media.file("noise copy.wav"), test::pcmwav(1, 16, 8000, samples + "\1\1"));

  const RRun similar = runcli({"dupes", "similar", "--json", "--no-tags", media.path()});
  ASSERT_TRUE(similar.ok) << similar.err;
  EXPECT_EQ(similar.out, "[{\"group\":1,\"files\":[{\"path\":\"" + media.file("Like a Prayer.mp3") +
                             "\",\"detail\":\"\"},{\"path\":\"" + media.file("like-a prayer.mp3") +
                             "\",\"detail\":\"\"}]}]\n");

  const RRun content = runcli({"dupes", "content", "--json", media.path()});
  ASSERT_TRUE(content.ok) << content.err;
  EXPECT_NE(content.out.find(media.file("noise copy.wav") +
                             "\",\"detail\":\"100% Übereinstimmung durch kleineren Datei"),
            std::string::npos)
      << content.out;
  // The byte-identical Song files are not reported by the content search.
  EXPECT_EQ(content.out.find("Song"), std::string::npos);

  // Each is wrong usage: percent above 100, an option content refuses, no folder, a minimum size
  // of 0.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"dupes", "similar", "--percent", "101", media.path()},
        std::vector<std::string>{"dupes", "content", "--pipe", media.path()},
        std::vector<std::string>{"dupes", "content"},
        std::vector<std::string>{"dupes", "similar", "--min-kb", "0", media.path()}}) {
    const RRun run = runcli(wrong);
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.err.find("process exit code 2"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

// Exact search, automatic selection with a never-delete folder, then the log carried out: one
// copy of each set is left, and the protected folder is untouched.
TEST(Cli, AutoselectAndApplyLog) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  const std::vector<std::string> names = {"keep/a.mp3", "one/a.mp3", "two/a.mp3",
                                          "one/b.mp3",  "two/b.mp3", "keep/c.mp3"};
  for (const auto& name : names) {
    forcefolder(ordnervon(media.file(name)));
    // Content is 4000 copies of the character five from the end, the file's letter: 'a' for
    // "keep/a.mp3". So three a.mp3 files match, two b.mp3 files match, and c.mp3 stands alone.
    test::writefile(media.file(name), std::string(4000, name[name.size() - 5]));
  }
  ASSERT_TRUE(runcli({"dupes", "exact", media.path()}).ok);
  const RRun select = runcli({"autoselect", "--never-delete", media.file("keep")});
  ASSERT_TRUE(select.ok) << select.err;
  // 3 files marked: one/a and two/a, since keep is protected, plus one of the two b copies.
  EXPECT_NE(select.out.find("dp_autowahl_log.txt\n3\n"), std::string::npos) << select.out;

  // Without --yes deletion is refused and nothing is removed.
  const RRun unconfirmed = runcli({"apply-log", "--delete"});
  EXPECT_FALSE(unconfirmed.ok);
  EXPECT_NE(unconfirmed.err.find("--yes"), std::string::npos);
  EXPECT_TRUE(fileexists(media.file("one/a.mp3")));

  const RRun applied = runcli({"apply-log", "--delete", "--yes"});
  ASSERT_TRUE(applied.ok) << applied.err;
  EXPECT_TRUE(fileexists(media.file("keep/a.mp3")));
  EXPECT_TRUE(fileexists(media.file("keep/c.mp3")));
  EXPECT_FALSE(fileexists(media.file("one/a.mp3")));
  EXPECT_FALSE(fileexists(media.file("two/a.mp3")));
  // Exactly one of the two b copies survives.
  EXPECT_NE(fileexists(media.file("one/b.mp3")), fileexists(media.file("two/b.mp3")));
}

}  // namespace
}  // namespace kb
