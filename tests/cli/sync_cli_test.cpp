#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/organisetree.h"
#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "support/testsupport.h"

// Synchronising two collections through the command line: inventories and missing lists written
// into the data folder in the table file format, the comparison's rows, the folder levels of a
// list, the copy that never replaces and refuses paths that leave the target, and two generated
// collections brought into line from end to end.
namespace kb {
namespace {

using RRun = test::RCliRun;
using test::organise::contains;
using test::organise::lines;
using test::organise::RMp3Tags;
using test::organise::with;

const std::string sep = "\xC2\xA1";  // the table's separator, U+00A1
const std::string bom = "\xEF\xBB\xBF";

// A row of a list file as the test writes it: path, comparison text, size.
struct RZeile {
  std::string pfad;
  std::string text;
  std::string groesse;
};

// A tagged MP3 above the default size limit of 3 KiB: the small file of the organising tests with
// more frames before its ID3v1 tag.
std::string song(const std::string& artist, const std::string& title) {
  RMp3Tags tags;
  tags.artist = artist;
  tags.title = title;
  const std::string small = test::organise::mp3(tags);
  return small.substr(0, small.size() - 128) + test::mpegframes(8) +
         small.substr(small.size() - 128);
}

// The non-empty lines of a run's output.
std::vector<std::string> outputlines(const std::string& text) {
  std::vector<std::string> result;
  for (auto& line : lines(text))
    if (!line.empty()) result.push_back(line);
  return result;
}

// The "path" members of JSON lines (paths here hold no character JSON escapes).
std::vector<std::string> jsonpaths(const std::string& out) {
  std::vector<std::string> paths;
  for (const auto& line : outputlines(out)) {
    const auto at = line.find("\"path\":\"");
    if (at == std::string::npos) continue;
    const auto start = at + 8;
    paths.push_back(line.substr(start, line.find('"', start) - start));
  }
  return paths;
}

class SyncCli : public test::organise::TOrganiseTree {
 protected:
  std::string datafolder() const { return data.file("Kestrelbox"); }
  std::string indata(const std::string& name) const { return datafolder() + "/" + name; }

  // A list file of the data folder, written as the program writes one: `spalten` cells a row.
  std::string writelist(const std::string& name, const std::string& kennung,
                        const std::vector<RZeile>& zeilen, int spalten) {
    forcefolder(datafolder());
    std::string text = bom + kennung + "\r\n";
    for (const auto& z : zeilen) {
      text += z.pfad + sep + z.text + sep + z.groesse + sep;
      for (int c = 3; c < spalten; ++c) text += sep;
      text += "\r\n";
    }
    const std::string path = indata(name);
    test::writefile(path, text);
    return path;
  }
  std::string writeinventory(const std::string& name, const std::vector<RZeile>& zeilen) {
    return writelist(name + ".Bestand", "#BESTAND", zeilen, 5);
  }
  std::string writemissing(const std::string& name, const std::vector<RZeile>& zeilen) {
    return writelist(name + ".Fehlbestand", "#FEHLBESTAND", zeilen, 4);
  }

  // The files of the data folder with their bytes.
  std::map<std::string, std::string> datafiles() const {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(datafolder())) return files;
    for (const auto& entry : std::filesystem::directory_iterator(datafolder()))
      if (entry.is_regular_file())
        files[entry.path().filename().string()] = test::readfile(entry.path().string());
    return files;
  }
};

// ---- wrong usage -------------------------------------------------------------------------

// Wrong invocations are refused with 2 and a message naming the problem, before the folders are
// read or the data folder is made; nothing on stdout, nothing changed.
TEST_F(SyncCli, WrongUsageIsRefusedBeforeAnythingIsRead) {
  put("a/song.mp3", song("A", "B"));
  const std::string dir = media.file("a");
  refused({"sync", "inventory"},
          {{{dir}, "--name is needed"},
           {{"--name", "X"}, "at least one folder is needed"},
           {{"--name", "X", media.file("nothere")}, "not a folder: "},
           {{"--name", "X", "--min-kb", "0", dir}, "--min-kb needs a number from 1 to 2048"},
           {{"--name", "X", "--threads", "x", dir}, "--threads needs a number from 1 to 128"},
           {{"--name", "X", "--direction", "1", dir}, "unknown option: --direction"}},
          true);
  refused({"sync", "missing"},
          {{{"A", "B"}, "--direction 1 or --direction 2 is needed"},
           {{"A", "B", "--direction", "3"}, "--direction 1 or --direction 2 is needed"},
           {{"A", "--direction", "1"}, "INV1 and INV2 (or INV1 and --empty) are needed"},
           {{"A", "B", "--empty", "--direction", "1"}, "--empty takes the place of INV2"},
           {{"A", "B", "--direction", "1", "--percent", "74"},
            "--percent needs a number from 75 to 100"},
           {{"A", "B", "--direction", "1", "--percent", "101"},
            "--percent needs a number from 75 to 100"},
           {{"A", "B", "--direction", "2", "--min-kb", "2049"},
            "--min-kb needs a number from 1 to 2048"}},
          true);
  refused({"sync", "levels"},
          {{{}, "one missing list (LIST) is needed"},
           {{"L1", "L2"}, "one missing list (LIST) is needed"},
           {{"L", "--map", "=/x"}, "--map takes OLD=NEW"},
           {{"L", "--map", "D:/x"}, "--map takes OLD=NEW"}},
          true);
  refused({"sync", "copy"},
          {{{"L"}, "--to DIR is needed"},
           {{"L", "--to", media.file("nothere")}, "--to: not a folder: "},
           {{"L", "--to", dir, "--map", "nomap"}, "--map takes OLD=NEW"}},
          true);
  // Named files that are not there, and a choice that is no entry of the level: refused once the
  // data folder is known.
  writeinventory("Eins", {{"/m/a.mp3", "A", "5000"}});
  writemissing("Liste", {{"/m/Music/a.mp3", "A", "5000"}});
  refused({"sync"},
          {{{"missing", "Eins", "Zwei", "--direction", "1"}, "no such inventory: "},
           {{"missing", "Zwei", "--empty", "--direction", "1"}, "no such inventory: "},
           {{"missing", "Eins", indata("Eins.Bestand"), "--direction", "1"},
            "Bitte wählen Sie zwei unterschiedliche Bestandsdateien aus!"},
           {{"levels", "Keine"}, "no such missing list: "},
           {{"copy", "Liste", "--to", dir, "--select", "/m/Mus"},
            "--select /m/Mus: not a folder entry of the top level"},
           {{"copy", "Liste", "--to", dir, "--level", "/m", "--select", "/m"},
            "--select /m: not a folder entry of the level /m"}},
          false);
  EXPECT_EQ(datafiles().count("Fehlbestand_Eins_zu_Zwei.Fehlbestand"), 0u);
}

// ---- inventories -------------------------------------------------------------------------

// An inventory is written into the data folder as NAME.Bestand in the table file format: byte
// order mark, "#BESTAND", one line per media file with path, comparison text (artist and title
// as read, or the file name), size and two empty cells, each cell followed by U+00A1, CR LF.
TEST_F(SyncCli, AnInventoryIsWrittenInTheTableFormat) {
  const std::map<std::string, std::string> files = {
      {put("col/Rock/abba.mp3", song("ABBA", "Waterloo")), "ABBA Waterloo"},
      {put("col/Pop/no tags.mp3", test::mpegframes(10)), "no tags"},
      {put("col/only title.mp3", song("", "Alone")), "Alone"},
  };
  put("col/readme.txt", "not a media file");
  const RRun run =
      test::runkbcli({"sync", "inventory", "--name", "Meine/Sammlung", media.file("col")});
  ASSERT_EQ(run.code, 0) << run.err;
  // The "/" a file name cannot hold became the replacement character of the settings (a blank).
  const std::string path = indata("Meine Sammlung.Bestand");
  EXPECT_EQ(run.out, path + "\n");

  for (const bool tags : {true, false}) {
    SCOPED_TRACE(tags ? "with tags" : "--no-tags");
    if (!tags) {
      const RRun again = test::runkbcli({"sync", "inventory", "--name", "Meine Sammlung",
                                         "--no-tags", "--yes", media.file("col")});
      ASSERT_EQ(again.code, 0) << again.err;
    }
    const std::string text = test::readfile(path);
    const std::string head = bom + "#BESTAND\r\n";
    ASSERT_EQ(text.substr(0, head.size()), head);
    std::set<std::string> expected;
    for (const auto& [file, comparison] : files) {
      const std::string shown = tags ? comparison : std::filesystem::path(file).stem().string();
      expected.insert(file + sep + shown + sep + std::to_string(std::filesystem::file_size(file)) +
                      sep + sep + sep);
    }
    // Every line ends in CR LF; split on it, the lines are the expected ones, each once.
    std::multiset<std::string> got;
    std::string_view rest = std::string_view(text).substr(head.size());
    while (!rest.empty()) {
      const auto end = rest.find("\r\n");
      ASSERT_NE(end, std::string_view::npos) << "a line without CR LF";
      got.insert(std::string(rest.substr(0, end)));
      rest.remove_prefix(end + 2);
    }
    EXPECT_EQ(got, std::multiset<std::string>(expected.begin(), expected.end()));
  }
}

// An inventory of the same name is not replaced without --yes: the command names it, exits with
// 2 before reading a folder, and the file keeps its bytes; with --yes it is written anew.
TEST_F(SyncCli, AnExistingInventoryIsReplacedOnlyWithYes) {
  put("col/a.mp3", song("A", "One"));
  ASSERT_EQ(test::runkbcli({"sync", "inventory", "--name", "Bestand_1", media.file("col")}).code,
            0);
  const std::string path = indata("Bestand_1.Bestand");
  const std::string before = test::readfile(path);
  put("col/b.mp3", song("B", "Two"));

  const RRun refusedrun =
      test::runkbcli({"sync", "inventory", "--name", "Bestand_1", media.file("col")});
  EXPECT_EQ(refusedrun.code, 2) << refusedrun.err;
  EXPECT_TRUE(contains(refusedrun.err, path + " exists; --yes replaces it")) << refusedrun.err;
  EXPECT_FALSE(contains(refusedrun.err, "Daten einlesen")) << refusedrun.err;
  EXPECT_EQ(refusedrun.out, "");
  EXPECT_EQ(test::readfile(path), before);

  const RRun replaced =
      test::runkbcli({"sync", "inventory", "--name", "Bestand_1", "--yes", media.file("col")});
  ASSERT_EQ(replaced.code, 0) << replaced.err;
  EXPECT_TRUE(contains(test::readfile(path), media.file("col/b.mp3") + sep + "B Two" + sep));
  // Written through a temporary file: nothing else is left in the data folder.
  for (const auto& [name, bytes] : datafiles())
    EXPECT_TRUE(name == "Bestand_1.Bestand" || name == "Kestrelbox.ini") << name;
}

// ---- missing lists -----------------------------------------------------------------------

// The rows of the source inventory that the other one lacks, each exactly once and in the
// source's order, whatever the threads; the list file holds path, upper-cased text and size.
TEST_F(SyncCli, EachMissingRowOnceInSourceOrder) {
  std::vector<RZeile> quelle;
  std::vector<RZeile> ziel;
  std::vector<std::string> expected;
  // Texts of three made-up words each, far from one another for the similarity comparison.
  std::uint32_t seed = 12345;
  const auto word = [&] {
    std::string w;
    for (int i = 0; i < 6; ++i) {
      seed = seed * 1103515245u + 12345u;
      w += static_cast<char>('a' + (seed >> 16) % 26);
    }
    return w;
  };
  for (int k = 0; k < 60; ++k) {
    const std::string text = word() + " " + word() + " " + word();
    const std::string path = "/src/" + std::to_string(59 - k) + ".mp3";
    quelle.push_back({path, text, std::to_string(4000 + k)});
    // Every third song is held by the target, under another path and in its own letter case.
    if (k % 3 == 0)
      ziel.push_back({"/dst/x" + std::to_string(k) + ".mp3", text, "4000"});
    else
      expected.push_back(path);
  }
  // The same song twice in the source is listed twice, as two files.
  quelle.push_back({"/src/again.mp3", quelle[1].text, "5000"});
  expected.push_back("/src/again.mp3");
  writeinventory("Ziel", ziel);
  writeinventory("Quelle", quelle);
  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{"--simple"}, std::vector<std::string>{}}) {
    SCOPED_TRACE(mode.empty() ? "complex" : "simple");
    const RRun run = test::runkbcli(
        with({"sync", "missing", "Ziel", "Quelle", "--direction", "1", "--json", "--yes"}, mode));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(jsonpaths(run.out), expected);
    const std::vector<std::string> out = outputlines(run.out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], "{\"path\":\"/src/58.mp3\",\"text\":\"" + uppercaseascii(quelle[1].text) +
                          "\",\"size\":4001}");
    // The default name: inventory 1 "zu" inventory 2, the file as the list.
    const std::string list = test::readfile(indata("Fehlbestand_Ziel_zu_Quelle.Fehlbestand"));
    EXPECT_EQ(list.substr(0, bom.size() + 14), bom + "#FEHLBESTAND\r\n");
    EXPECT_TRUE(contains(list, "\r\n/src/58.mp3" + sep + uppercaseascii(quelle[1].text) + sep +
                                   "4001" + sep + sep + "\r\n/src/57.mp3" + sep));
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'),
              static_cast<std::ptrdiff_t>(expected.size() + 1));
  }
  // Direction 2 swaps the roles and the names.
  const RRun other = test::runkbcli({"sync", "missing", "Ziel", "Quelle", "--direction", "2"});
  ASSERT_EQ(other.code, 0) << other.err;
  EXPECT_EQ(other.out, indata("Fehlbestand_Quelle_zu_Ziel.Fehlbestand") + "\n");
}

// Replacing a missing list of the same name needs --yes; the list keeps its bytes otherwise.
TEST_F(SyncCli, AnExistingMissingListIsReplacedOnlyWithYes) {
  writeinventory("A", {{"/a/1.mp3", "ONE", "5000"}});
  writeinventory("B", {{"/b/2.mp3", "TWO", "5000"}});
  const RRun first =
      test::runkbcli({"sync", "missing", "A", "B", "--direction", "1", "--name", "L"});
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string path = indata("L.Fehlbestand");
  EXPECT_EQ(first.out, path + "\n");
  const std::string before = test::readfile(path);
  writeinventory("B", {{"/b/3.mp3", "THREE", "5000"}});
  const RRun again =
      test::runkbcli({"sync", "missing", "A", "B", "--direction", "1", "--name", "L"});
  EXPECT_EQ(again.code, 2) << again.err;
  EXPECT_TRUE(contains(again.err, path + " exists; --yes replaces it")) << again.err;
  EXPECT_EQ(test::readfile(path), before);
  const RRun replaced = test::runkbcli(
      {"sync", "missing", "A", indata("B.Bestand"), "--direction", "1", "--name", "L", "--yes"});
  ASSERT_EQ(replaced.code, 0) << replaced.err;
  EXPECT_TRUE(contains(test::readfile(path), "/b/3.mp3"));
}

// Against the empty inventory ("Leer"): direction 2 lists every file of inventory 1 above the size
// limit, direction 1 a list with no entries (one row of empty cells, which levels calls empty).
// The empty inventory is written once and taken again; another inventory of its name is
// replaced only with --yes.
TEST_F(SyncCli, TheEmptyInventoryInBothDirections) {
  writeinventory(
      "Voll",
      {{"/c/a.mp3", "A", "4000"}, {"/c/klein.mp3", "KLEIN", "2048"}, {"/c/b.mp3", "B", "9000"}});
  const RRun two =
      test::runkbcli({"sync", "missing", "Voll", "--empty", "--direction", "2", "--json"});
  ASSERT_EQ(two.code, 0) << two.err;
  EXPECT_EQ(jsonpaths(two.out), (std::vector<std::string>{"/c/a.mp3", "/c/b.mp3"}));
  EXPECT_EQ(test::readfile(indata("neu.Bestand")),
            bom + "#BESTAND\r\n" + sep + sep + sep + sep + sep + "\r\n");

  const RRun one = test::runkbcli({"sync", "missing", "Voll", "--empty", "--direction", "1"});
  ASSERT_EQ(one.code, 0) << one.err;
  const std::string list = indata("Fehlbestand_Voll_zu_neu.Fehlbestand");
  EXPECT_EQ(one.out, list + "\n");
  EXPECT_EQ(test::readfile(list), bom + "#FEHLBESTAND\r\n" + sep + sep + sep + sep + "\r\n");
  const RRun levels = test::runkbcli({"sync", "levels", list});
  EXPECT_EQ(levels.code, 0) << levels.err;
  EXPECT_TRUE(contains(levels.err, "Die Fehlbestandsdatei scheint leer zu sein")) << levels.err;
  EXPECT_EQ(levels.out, "list: 0 MB, 0 files\n");

  // An inventory the user named "neu" is not overwritten by the empty one without --yes.
  writeinventory("neu", {{"/n/x.mp3", "X", "5000"}});
  const std::string own = test::readfile(indata("neu.Bestand"));
  const RRun refusedrun = test::runkbcli(
      {"sync", "missing", "Voll", "--empty", "--direction", "2", "--name", "Andere"});
  EXPECT_EQ(refusedrun.code, 2) << refusedrun.err;
  EXPECT_TRUE(contains(refusedrun.err, "is not empty; --yes replaces it")) << refusedrun.err;
  EXPECT_EQ(test::readfile(indata("neu.Bestand")), own);
  EXPECT_EQ(datafiles().count("Andere.Fehlbestand"), 0u);
}

// The size limit: a file at or below it is never missing (2 KiB and exactly 3 KiB against the
// default 3 KiB), one byte more is; --min-kb 1 lets the 2 KiB file through; sizes beyond 4 GiB
// are compared with their full value.
TEST_F(SyncCli, TheSizeLimitDecidesBeforeTheTexts) {
  writeinventory("Leer1", {{"/x/none.mp3", "NONE", "9999"}});
  writeinventory("Quelle", {{"/s/2k.mp3", "ZWEI", "2048"},
                            {"/s/3k.mp3", "DREI", "3072"},
                            {"/s/3k1.mp3", "DREIEINS", "3073"},
                            {"/s/huge.mp3", "HUGE", "4294967296"},
                            {"/s/small4g.mp3", "WRAP", "4294967297"}});
  struct RCase {
    std::vector<std::string> extra;
    std::vector<std::string> missing;
  } const cases[] = {
      {{}, {"/s/3k1.mp3", "/s/huge.mp3", "/s/small4g.mp3"}},
      {{"--simple"}, {"/s/3k1.mp3", "/s/huge.mp3", "/s/small4g.mp3"}},
      {{"--min-kb", "1"},
       {"/s/2k.mp3", "/s/3k.mp3", "/s/3k1.mp3", "/s/huge.mp3", "/s/small4g.mp3"}},
      {{"--min-kb", "2048"}, {"/s/huge.mp3", "/s/small4g.mp3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.extra));
    const RRun run = test::runkbcli(with(
        {"sync", "missing", "Leer1", "Quelle", "--direction", "1", "--json", "--yes"}, c.extra));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(jsonpaths(run.out), c.missing);
  }
}

// The complex comparison: two songs that differ only in their number ("SONG 1", "SONG 2") are not
// each other's copy, whatever the threshold; a text alike above the threshold is present; the
// simple comparison wants the same text.
TEST_F(SyncCli, NumberedSongsAreNotEachOthersCopy) {
  writeinventory("Hier", {{"/h/a.mp3", "The Band Song 2", "5000"},
                          {"/h/b.mp3", "Somebody Wonderful Melody", "5000"}});
  writeinventory("Dort", {{"/d/a.mp3", "The Band Song 1", "5000"},
                          {"/d/b.mp3", "Somebody Wonderful Melodie", "5000"}});
  struct RCase {
    std::vector<std::string> extra;
    std::vector<std::string> missing;
  } const cases[] = {
      {{}, {"/d/a.mp3"}},
      {{"--percent", "75"}, {"/d/a.mp3"}},
      {{"--simple"}, {"/d/a.mp3", "/d/b.mp3"}},
      {{"--percent", "100"}, {"/d/a.mp3", "/d/b.mp3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.extra));
    const RRun run = test::runkbcli(
        with({"sync", "missing", "Hier", "Dort", "--direction", "1", "--json", "--yes"}, c.extra));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(jsonpaths(run.out), c.missing);
  }
}

// With the tags, a song under another file name in another folder is not missing, in either
// comparison; by file names (--no-tags) it is.
TEST_F(SyncCli, TheSameSongUnderAnotherNameIsNotMissingWithTags) {
  put("eins/Rock/abba_waterloo.mp3", song("ABBA", "Waterloo"));
  put("zwei/70er/Sammlung/01 - track.mp3", song("ABBA", "Waterloo"));
  put("zwei/neu.mp3", song("Nena", "Leuchtturm"));
  for (const char* name : {"eins", "zwei"}) {
    const RRun run = test::runkbcli({"sync", "inventory", "--name", name, media.file(name)});
    ASSERT_EQ(run.code, 0) << run.err;
  }
  for (const std::vector<std::string>& mode :
       {std::vector<std::string>{}, std::vector<std::string>{"--simple"}}) {
    const RRun run = test::runkbcli(
        with({"sync", "missing", "eins", "zwei", "--direction", "1", "--json", "--yes"}, mode));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(jsonpaths(run.out), std::vector<std::string>{media.file("zwei/neu.mp3")});
  }
  const RRun names = test::runkbcli(
      {"sync", "missing", "eins", "zwei", "--direction", "1", "--json", "--yes", "--no-tags"});
  ASSERT_EQ(names.code, 0) << names.err;
  // Without tags the keys are the file names; the order is the inventory's (the scanner puts a
  // folder's files before its subfolders).
  EXPECT_EQ(jsonpaths(names.out),
            (std::vector<std::string>{media.file("zwei/neu.mp3"),
                                      media.file("zwei/70er/Sammlung/01 - track.mp3")}));
}

// ---- levels ------------------------------------------------------------------------------

// The entries of a level, each folder once in the order of its first file, with the sum of its
// sizes (beyond 4 GiB) and files; "/m/Mus" does not hold "/m/Music/a.mp3"; going back level by
// level (the text before the last "/") shows what going down showed.
TEST_F(SyncCli, LevelsAreBrowsedDownAndBack) {
  writemissing("L", {{"/m/Music/a.mp3", "A", "1048576"},
                     {"/m/Mus/x.mp3", "X", "5000000000"},
                     {"/m/Music/b/c.mp3", "C", "3145728"},
                     {"/m/Mus/y/z.mp3", "Z", "1000"},
                     {"/n/q.mp3", "Q", "2097152"}});
  const auto levels = [](const std::string& level) {
    std::vector<std::string> args{"sync", "levels", "L"};
    if (!level.empty()) args.insert(args.end(), {"--level", level});
    const RRun run = test::runkbcli(args);
    EXPECT_EQ(run.code, 0) << run.err;
    return run;
  };
  const std::string total = "list: 4774 MB, 5 files\n";
  EXPECT_EQ(levels("").out, "[m]\t/m\t4772.372536\t4\n[n]\t/n\t2.000000\t1\n" + total);
  EXPECT_EQ(levels("/m").out,
            "[Music]\t/m/Music\t4.000000\t2\n[Mus]\t/m/Mus\t4768.372536\t2\n" + total);
  EXPECT_EQ(levels("/m/Music").out, "[b]\t/m/Music/b\t3.000000\t1\n" + total);
  EXPECT_EQ(levels("/m/Mus").out, "[y]\t/m/Mus/y\t0.000954\t1\n" + total);
  // A level of files only: no entry, and the page's warning.
  const RRun deepest = levels("/m/Music/b");
  EXPECT_EQ(deepest.out, total);
  EXPECT_TRUE(contains(deepest.err, "Im gewählten Ordner gibt es keine Unterordner mehr"))
      << deepest.err;
  // Back up: each level above, written with or without a trailing "/", as going down.
  std::string level = "/m/Music/b";
  std::vector<std::string> seen;
  while (!level.empty()) {
    level = level.substr(0, level.rfind('/'));
    seen.push_back(levels(level + "/").out);
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{levels("/m/Music").out, levels("/m").out, levels("").out}));

  const RRun json = test::runkbcli({"sync", "levels", "L", "--level", "/m", "--json"});
  ASSERT_EQ(json.code, 0) << json.err;
  EXPECT_EQ(json.out,
            "{\"name\":\"[Music]\",\"folder\":\"/m/Music\",\"bytes\":4194304,\"files\":2}\n"
            "{\"name\":\"[Mus]\",\"folder\":\"/m/Mus\",\"bytes\":5000001000,\"files\":2}\n"
            "{\"list\":\"" +
                indata("L.Fehlbestand") +
                "\",\"mb\":\"4774 MB\",\"bytes\":5006292456,\"files\":5}\n");
}

// ---- copying -----------------------------------------------------------------------------

// A file already at its target is never replaced: the dry run names it as skipped with the
// reason, the copy logs it and leaves its bytes; the others are copied with their bytes, mode
// and modification time, with their folders below the level (--keep-structure) or directly.
TEST_F(SyncCli, AnExistingTargetIsNeverReplaced) {
  const std::string a = put("src/Rock/a.mp3", song("A", "One"));
  const std::string b = put("src/Pop/b.mp3", song("B", "Two"));
  std::filesystem::permissions(a, std::filesystem::perms(0640));
  std::filesystem::last_write_time(
      a, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
  writemissing("L", {{a, "A ONE", "5000"}, {b, "B TWO", "5000"}});
  const std::string target = put("ziel/Pop/b.mp3", "the user's own file");
  const std::string to = media.file("ziel");
  const std::string level = media.file("src");

  const RRun plan = test::runkbcli({"sync", "copy", "L", "--to", to, "--level", level,
                                    "--keep-structure", "--dry-run", "--json"});
  ASSERT_EQ(plan.code, 0) << plan.err;
  EXPECT_EQ(outputlines(plan.out),
            (std::vector<std::string>{"{\"op\":\"copy\",\"from\":\"" + a + "\",\"to\":\"" + to +
                                          "/Rock/a.mp3\",\"reason\":\"\"}",
                                      "{\"op\":\"skip\",\"from\":\"" + b + "\",\"to\":\"" + target +
                                          "\",\"reason\":\"Zieldatei existiert schon: " + target +
                                          "\"}"}));
  EXPECT_FALSE(std::filesystem::exists(media.file("ziel/Rock")));

  const RRun run =
      test::runkbcli({"sync", "copy", "L", "--to", to, "--level", level, "--keep-structure"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "copied 1, skipped 1, failed 0\n");
  EXPECT_TRUE(contains(run.err, "Zieldatei existiert schon: " + target)) << run.err;
  EXPECT_EQ(test::readfile(target), "the user's own file");
  const std::string copied = media.file("ziel/Rock/a.mp3");
  EXPECT_EQ(test::readfile(copied), test::readfile(a));
  EXPECT_EQ(std::filesystem::status(copied).permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(std::filesystem::last_write_time(copied), std::filesystem::last_write_time(a));

  // Again: everything is there now, nothing is replaced; without the structure both go directly
  // into the target, where b.mp3 is free.
  const RRun again = test::runkbcli(
      {"sync", "copy", "L", "--to", to, "--level", level, "--keep-structure", "--json"});
  EXPECT_EQ(again.out, "{\"copied\":0,\"skipped\":2,\"failed\":0}\n");
  const RRun flat = test::runkbcli(
      {"sync", "copy", "L", "--to", to, "--level", level, "--select", level + "/Pop/"});
  ASSERT_EQ(flat.code, 0) << flat.err;
  EXPECT_EQ(flat.out, "copied 1, skipped 0, failed 0\n");
  EXPECT_EQ(test::readfile(media.file("ziel/b.mp3")), test::readfile(b));
  EXPECT_FALSE(std::filesystem::exists(media.file("ziel/a.mp3")));
}

// An inventory made on Windows: its paths are read with "/" ("D:\Musik\Rock" is browsed as
// "D:/Musik/Rock"), and --map puts the collection where it is reached now, so it can be copied.
TEST_F(SyncCli, AListWithWindowsPathsIsMappedAndCopied) {
  const std::string a = put("platte/Musik/Rock/a.mp3", song("A", "One"));
  const std::string b = put("platte/Musik/Pop/Neu/b.mp3", song("B", "Two"));
  writemissing("Win", {{"D:\\Musik\\Rock\\a.mp3", "A ONE", "5000"},
                       {"D:\\Musik\\Pop\\Neu\\b.mp3", "B TWO", "6000"}});
  const RRun top = test::runkbcli({"sync", "levels", "Win"});
  EXPECT_EQ(top.out, "[D:]\tD:\t0.010490\t2\nlist: 0 MB, 2 files\n");
  const RRun drive = test::runkbcli({"sync", "levels", "Win", "--level", "D:"});
  EXPECT_EQ(drive.out, "[Musik]\tD:/Musik\t0.010490\t2\nlist: 0 MB, 2 files\n");

  const std::string musik = media.file("platte/Musik");
  const std::string to = media.file("ziel");
  forcefolder(to);
  // Unmapped, a path of another system is never read here (it would be relative to the current
  // folder).
  const RRun unmapped =
      test::runkbcli({"sync", "copy", "Win", "--to", to, "--keep-structure", "--dry-run"});
  EXPECT_EQ(outputlines(unmapped.out),
            (std::vector<std::string>{"skip D:/Musik/Rock/a.mp3 (Pfad ist kein absoluter Pfad und "
                                      "wird nicht kopiert: D:/Musik/Rock/a.mp3)",
                                      "skip D:/Musik/Pop/Neu/b.mp3 (Pfad ist kein absoluter Pfad "
                                      "und wird nicht kopiert: D:/Musik/Pop/Neu/b.mp3)"}));

  const RRun levels =
      test::runkbcli({"sync", "levels", "Win", "--map", "D:\\Musik=" + musik, "--level", musik});
  EXPECT_EQ(levels.out, "[Rock]\t" + musik + "/Rock\t0.004768\t1\n[Pop]\t" + musik +
                            "/Pop\t0.005722\t1\nlist: 0 MB, 2 files\n");
  const RRun run = test::runkbcli({"sync", "copy", "Win", "--to", to, "--map", "D:\\Musik=" + musik,
                                   "--level", musik, "--keep-structure"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "copied 2, skipped 0, failed 0\n");
  EXPECT_EQ(test::readfile(to + "/Rock/a.mp3"), test::readfile(a));
  EXPECT_EQ(test::readfile(to + "/Pop/Neu/b.mp3"), test::readfile(b));
  EXPECT_TRUE(contains(run.err, "Verzeichnis anlegen: " + to + "/Pop/Neu/")) << run.err;
}

// A list from elsewhere whose path climbs out with ".." (or holds ".") is refused and logged; the
// others are copied; nothing is written outside the target.
TEST_F(SyncCli, AnEntryWithDotDotIsRefused) {
  const std::string good = put("src/ok/a.mp3", song("A", "One"));
  const std::string outside = put("src/ok/../../weg.mp3", song("W", "Weg"));
  const std::string dot = put("src/ok/./c.mp3", song("C", "Three"));
  const std::string climbing = media.file("src/ok/../../weg.mp3");
  writemissing("Boese", {{good, "A ONE", "5000"},
                         {climbing, "W WEG", "5000"},
                         {media.file("src/ok/./c.mp3"), "C THREE", "5000"}});
  const std::string to = media.file("ziel/innen");
  forcefolder(to);
  const auto before = tree();
  const RRun run = test::runkbcli(
      {"sync", "copy", "Boese", "--to", to, "--level", media.file("src"), "--keep-structure"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "copied 1, skipped 2, failed 0\n");
  EXPECT_TRUE(contains(run.err, "Pfad mit \"..\" oder \".\" wird nicht kopiert: " + climbing))
      << run.err;
  EXPECT_TRUE(contains(run.err, "wird nicht kopiert: " + media.file("src/ok/./c.mp3"))) << run.err;
  auto after = tree();
  EXPECT_EQ(after.erase("ziel/innen/ok"), 1u);
  EXPECT_EQ(after.erase("ziel/innen/ok/a.mp3"), 1u);
  EXPECT_EQ(after, before);
  (void)outside;
  (void)dot;
}

// A copy that fails is counted and makes the exit status 1.
TEST_F(SyncCli, AFailedCopyEndsWithStatusOne) {
  if (!std::filesystem::is_directory("/proc/self")) GTEST_SKIP() << "no /proc";
  const std::string a = put("src/x/a.mp3", song("A", "One"));
  writemissing("L", {{a, "A ONE", "5000"}});
  // No file can be created in a process's /proc folder, whoever runs the test.
  const RRun run =
      test::runkbcli({"sync", "copy", "L", "--to", "/proc/self", "--level", media.file("src")});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.out, "copied 0, skipped 0, failed 1\n");
  EXPECT_TRUE(contains(run.err, "Fehler beim kopieren der Datei " + a)) << run.err;
}

// ---- end to end --------------------------------------------------------------------------

// Two collections that share songs under other names and folders: after inventory, missing list
// and copy in both directions each collection holds every song exactly once.
TEST_F(SyncCli, TwoCollectionsEndWithEverySongOnce) {
  struct RSong {
    std::string artist;
    std::string title;
  };
  const std::vector<RSong> songs = {{"ABBA", "Waterloo"},         {"Queen", "Bohemian Rhapsody"},
                                    {"Toto", "Africa"},           {"Nena", "99 Luftballons"},
                                    {"Falco", "Rock Me Amadeus"}, {"Kraftwerk", "Das Model"}};
  // Where each collection holds a song; the shared ones under other names and folders.
  const std::map<std::string, std::vector<std::pair<int, std::string>>> collections = {
      {"eins",
       {{0, "Rock/abba_waterloo.mp3"},
        {1, "Rock/Queen/bohemian.mp3"},
        {2, "misc/track07.mp3"},
        {4, "80er/falco.mp3"}}},
      {"zwei",
       {{0, "Sammlung/70er/01 Waterloo.mp3"},
        {2, "live/Africa (live).mp3"},
        {3, "Deutsch/nena.mp3"},
        {5, "Elektro/Kraftwerk/model.mp3"}}},
  };
  std::map<std::string, int> songof;  // a file's bytes: which song it is
  for (const auto& [name, files] : collections)
    for (const auto& [k, file] : files) {
      // Each copy of a song has bytes of its own (another year), so a copied file tells where it
      // came from only through the song.
      RMp3Tags tags;
      tags.artist = songs[static_cast<std::size_t>(k)].artist;
      tags.title = songs[static_cast<std::size_t>(k)].title;
      tags.year = name == "eins" ? "1999" : "2005";
      const std::string small = test::organise::mp3(tags);
      const std::string bytes = small.substr(0, small.size() - 128) + test::mpegframes(8) +
                                small.substr(small.size() - 128);
      put(name + "/" + file, bytes);
      songof[bytes] = k;
    }
  for (const char* name : {"eins", "zwei"}) {
    const RRun run = test::runkbcli({"sync", "inventory", "--name", name, media.file(name)});
    ASSERT_EQ(run.code, 0) << run.err;
  }
  // Direction 1: what "zwei" has and "eins" lacks goes into "eins"; direction 2 the other way.
  for (const int direction : {1, 2}) {
    SCOPED_TRACE(direction);
    const std::string into = media.file(direction == 1 ? "eins" : "zwei");
    const std::string from = media.file(direction == 1 ? "zwei" : "eins");
    const RRun missing = test::runkbcli(
        {"sync", "missing", "eins", "zwei", "--direction", std::to_string(direction)});
    ASSERT_EQ(missing.code, 0) << missing.err;
    const std::string list = outputlines(missing.out).at(0);
    const RRun copy =
        test::runkbcli({"sync", "copy", list, "--to", into, "--level", from, "--keep-structure"});
    ASSERT_EQ(copy.code, 0) << copy.err;
    EXPECT_EQ(copy.out, "copied 2, skipped 0, failed 0\n");
  }
  for (const char* name : {"eins", "zwei"}) {
    SCOPED_TRACE(name);
    std::multiset<int> held;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(media.file(name)))
      if (entry.is_regular_file()) {
        const auto found = songof.find(test::readfile(entry.path().string()));
        ASSERT_NE(found, songof.end()) << entry.path();
        held.insert(found->second);
      }
    EXPECT_EQ(held, (std::multiset<int>{0, 1, 2, 3, 4, 5}));
  }
  // The copies kept their folders below the collection: "zwei"'s Nena is in eins/Deutsch.
  EXPECT_TRUE(std::filesystem::exists(media.file("eins/Deutsch/nena.mp3")));
  EXPECT_TRUE(std::filesystem::exists(media.file("zwei/80er/falco.mp3")));
}

}  // namespace
}  // namespace kb
