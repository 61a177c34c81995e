#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/clirun.h"
#include "foundation/fileprimitives.h"
#include "platform/process.h"
#include "support/filesizelimit.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using RRun = test::RCliRun;

RRun cli(std::vector<std::string> args) {
  return test::runkbcli(std::move(args));
}

// `tag set` without anything to set is wrong usage and leaves the file as it is, byte for byte
// and with its time stamp; a field given makes it write.
TEST(CliUsage, TagSetWithoutAFieldLeavesTheFileAlone) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  const std::string file = media.file("song.mp3");
  const std::string content = test::mpegframes(20);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"tag", "set", file},
        std::vector<std::string>{"tag", "set", file, "--no-unicode"}}) {
    test::writefile(file, content);
    const RRun run = cli(args);
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.err.find("process exit code 2"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("no field to set"), std::string::npos) << run.err;
    EXPECT_EQ(test::readfile(file), content);
  }
  const RRun written = cli({"tag", "set", file, "--title", "Song"});
  ASSERT_TRUE(written.ok) << written.err;
  EXPECT_NE(test::readfile(file), content);
  EXPECT_EQ(test::readfile(file).substr(0, 3), "ID3");
}

// A misspelt option is named, whatever the command and wherever it stands, and nothing runs.
TEST(CliUsage, AMisspeltOptionIsNamed) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  const std::string file = media.file("song.mp3");
  const std::string content = test::mpegframes(20);
  test::writefile(file, content);
  struct RCase {
    std::vector<std::string> args;
    const char* option;
  } const cases[] = {
      {{"tag", "set", file, "--titel", "Song"}, "--titel"},
      {{"tag", "set", "--titel", "Song", file}, "--titel"},
      {{"tag", "kill", file, "--force"}, "--force"},
      {{"info", "--jason", file}, "--jason"},
      {{"fingerprint", "--json", "--decoer", "pipe", file}, "--decoer"},
      {{"scan", "--recursive", media.path()}, "--recursive"},
      {{"dupes", "exact", "--mod", "size", media.path()}, "--mod"},
      {{"autoselect", "--never-delet", media.path()}, "--never-delet"},
      {{"apply-log", "--delete", "--yess"}, "--yess"},
      {{"--verison"}, "--verison"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    const RRun run = cli(c.args);
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.err.find(std::string("unknown option: ") + c.option), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("usage:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("process exit code 2"), std::string::npos) << run.err;
  }
  EXPECT_EQ(test::readfile(file), content);
}

// COMMAND --help shows that command's part of the help on stdout, wherever --help stands, and
// runs nothing.
TEST(CliUsage, EveryCommandHasItsHelp) {
  struct RCase {
    std::vector<std::string> args;
    std::vector<const char*> shown;
    const char* notshown;
  } const cases[] = {
      {{"dupes", "exact", "--help"}, {"dupes exact [--mode", "--threads"}, "dupes content"},
      {{"dupes", "--help"}, {"dupes exact [--mode", "dupes content", "--audio-percent"}, "tag set"},
      {{"tag", "set", "song.mp3", "--help"}, {"tag set FILE", "--clear-covers"}, "tag kill"},
      {{"info", "-h"}, {"info --json FILE..."}, "fingerprint"},
      {{"scan", "--help"}, {"scan [--flat]", "--json"}, "autoselect"},
      {{"autoselect", "--help"}, {"--never-delete DIR"}, "apply-log"},
      {{"apply-log", "--help", "--delete"}, {"--keep-structure"}, "scan"},
      {{"fingerprint", "--help"}, {"--decoder acm|file|pipe"}, "info --json"},
      {{"sort", "tags", "--help"},
       {"sort tags --by FIELD [--and FIELD] [--sub FIELD] [--single] [--into DIR]",
        "(--dry-run | --yes)", "FIELD: track, title, artist, album, year, genre, comment"},
       "sort names"},
      {{"sort", "--help"},
       {"sort names [--sep C]... [--min-chars N] [--spaced]", "sort tags"},
       "undo [--list]"},
      {{"undo", "--help"}, {"undo [--list] [--run ID] (--dry-run | --yes)"}, "sort tags"},
      {{"rename", "--help"},
       {"rename from-tags [--fields F1,F2[,F3,F4]]", "(--dry-run | --yes)"},
       "sort tags"},
      {{"tag", "from-names", "--help"},
       {"tag from-names [--split F1,F2[,F3,F4]]", "[--cover FILE|auto]", "(--dry-run | --yes)"},
       "tag set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    const RRun run = cli(c.args);
    EXPECT_TRUE(run.ok) << run.err;
    EXPECT_EQ(run.out.rfind("Usage: kestrelbox-cli", 0), 0u) << run.out;
    for (const char* text : c.shown) EXPECT_NE(run.out.find(text), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(c.notshown), std::string::npos) << run.out;
  }
}

// APPDATA naming a folder that does not exist yet: the command creates it and runs.
TEST(CliUsage, AMissingAppdataFolderIsCreated) {
  test::TTempDir data;
  test::TTempDir media;
  const std::string appdatafolder = data.file("new/appdata");
  test::TEnvVar appdata("APPDATA", appdatafolder.c_str());
  test::writefile(media.file("a.mp3"), "x");
  const RRun run = cli({"scan", media.path()});
  ASSERT_TRUE(run.ok) << run.err;
  EXPECT_EQ(run.out, media.file("a.mp3") + "\n");
  EXPECT_TRUE(directoryexists(appdatafolder + "/Kestrelbox/Backup"));
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

// A disk that fills up while the search result is saved: no shortened result file is left that
// would load as a valid result with groups missing, nothing is left beside it, and the command
// fails.
TEST(CliSave, AResultThatCannotBeSavedIsNoResult) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  const std::string longname(120, 'n');
  for (int k = 0; k < 300; ++k)
    for (const char* copy : {"a", "b"})
      test::writefile(media.file(std::string(copy) + longname + std::to_string(k) + ".mp3"),
                      "recording " + std::to_string(k));
  ASSERT_TRUE(cli({"scan", media.path()}).ok);  // the data folder and its settings exist
  RRun run;
  {
    test::TFileSizeLimit limit(32 * 1024);  // the result takes about 90 KB
    run = cli({"dupes", "exact", media.path()});
  }
  EXPECT_FALSE(run.ok);
  EXPECT_NE(run.err.find("process exit code 1"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Prozess konnte nicht gespeichert werden!"), std::string::npos) << run.err;
  EXPECT_FALSE(fileexists(data.file("Kestrelbox/dp_work.tmp")));
  for (const auto& entry : std::filesystem::directory_iterator(data.file("Kestrelbox")))
    EXPECT_TRUE(entry.is_directory() || entry.path().filename() == "Kestrelbox.ini")
        << entry.path();

  const RRun saved = cli({"dupes", "exact", media.path()});
  ASSERT_TRUE(saved.ok) << saved.err;
  EXPECT_GT(test::readfile(data.file("Kestrelbox/dp_work.tmp")).size(), 64u * 1024u);
}

}  // namespace
}  // namespace kb
