/*
 * Tests logloeschen, which carries out a selection log only after checking it against the saved
 * duplicate-search result. It also tests how autoauswahl writes that log and the origin record
 * that states which kind of search made the result. Helpers write media files, save groups with
 * ar_doppelt_addpair and savedoppelt after merkeergebnisart, rewrite the log in dpautowahlfile,
 * and collect the erledigt and nichterledigt reports. The cases cover per-line checks, content
 * confirmation for copy searches, refusal of size-only or unknown results, a missing result,
 * translated markers, and the origin record's life cycle.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "foundation/texts.h"
#include "functions/duplicates/autoselect.h"
#include "functions/organise/realops.h"
#include "functions/searchfixture.h"
#include "tables/textfile.h"

// Carrying out a selection log checks every line against the saved result before it acts.
namespace kb {
namespace {

// The real disk without a journal: these tests are about what the evaluation decides.
TEchteOperationen platte;

// Reads the whole log into lines until EndOfFile, so tests can compare it with what should remain.
std::vector<std::string> loglines() {
  std::vector<std::string> lines;
  TTextFileReader reader(dpautowahlfile());
  while (!reader.EndOfFile()) lines.push_back(reader.ReadLine());
  return lines;
}

void writelog(const std::vector<std::string>& lines) {
  // The log is overwritten with the given lines, and the writer is closed before return so
  // logloeschen reads the whole file.
  TTextFileWriter writer(dpautowahlfile(), false);
  for (const auto& line : lines) writer.WriteLine(line);
  writer.close();
}

std::string kept(const std::string& path) {
  // A block of the log lists files after an empty line and is closed by this marker naming the
  // file to keep.
  return "# Behaltene Datei: " + path;
}

// An ID3v1 tag with the title.
std::string v1(const std::string& title) {
  // The tag is padded with zeros to 127 bytes; the final 0xFF fills the genre byte, making 128
  // bytes.
  std::string tag = "TAG" + title;
  tag.resize(127, '\0');
  return tag + '\xFF';
}

// Installs a translator for the lifetime of the object; texts without an entry stay German.
class TTranslation {
 public:
  // The translator maps only exact source strings found in the map; every other text is returned
  // unchanged.
  explicit TTranslation(std::map<std::string, std::string> texts) {
    settranslator([texts = std::move(texts)](std::string_view source) {
      const auto it = texts.find(std::string(source));
      return it == texts.end() ? std::string(source) : it->second;
    });
  }
  // Clearing the translator on destruction keeps later cases untranslated.
  ~TTranslation() { settranslator(nullptr); }
};

struct RReports {
  std::vector<std::string> erledigt;
  std::vector<std::string> nichterledigt;
  PcbLogzeile melde() {
    // The callback files each report under erledigt or nichterledigt by its kind and ignores other
    // kinds.
    return [this](RLogmeldung art, const std::string& line) {
      if (art == RLogmeldung::erledigt) erledigt.push_back(line);
      if (art == RLogmeldung::nichterledigt) nichterledigt.push_back(line);
      return true;
    };
  }
};

class LogCheck : public test::TSearchFixture {
 protected:
  std::string make(const std::string& name, const std::string& content) {
    const std::string path = media.file(name);
    forcefolder(ordnervon(path));
    test::writefile(path, content);
    return path;
  }
  // Saves the groups as a search of the kind would, with the sizes the files have now.
  void result(const std::vector<std::vector<std::string>>& groups, RErgebnisart art) {
    // Each group becomes pairs of its first file with every other member, recorded with the sizes
    // the files have at this moment.
    ar_doppelt_clear();
    for (const auto& group : groups)
      for (std::size_t k = 1; k < group.size(); ++k)
        ar_doppelt_addpair(group[0], "", std::to_string(dateigroesse(group[0])), group[k], "",
                           std::to_string(dateigroesse(group[k])), "", "");
    // The kind must be set before savedoppelt, which uses it up; see the origin record test.
    merkeergebnisart(art);
    savedoppelt();
  }
};

TEST_F(LogCheck, OnlyMembersOfTheKeptFilesGroupAreCarriedOut) {
  const std::string same(4000, 'k');
  const auto k = make("k.mp3", same);
  const auto c1 = make("c1.mp3", same);
  const auto c2 = make("sub/c2.mp3", same);
  const auto grown = make("grown.mp3", same);
  const auto gone = make("gone.mp3", same);
  const auto outside = make("outside/x.mp3", same);
  const auto o1 = make("o1.mp3", std::string(10, 'o'));
  const auto o2 = make("o2.mp3", std::string(10, 'o'));
  // grown and gone are saved with their present size; afterwards grown gets four more bytes and
  // gone is deleted.
  result({{k, c1, c2, grown, gone}, {o1, o2}}, RErgebnisart::aehnlich);
  test::writefile(grown, same + "more");
  ::unlink(gone.c_str());

  const struct {
    std::string line;
    std::string skipped;  // empty: carried out
  } cases[] = {
      {c1, ""},
      {outside, "nicht in der Gruppe der behaltenen Datei im Ergebnis der Duplikatsuche"},
      {o1, "nicht in der Gruppe der behaltenen Datei im Ergebnis der Duplikatsuche"},
      {"sub/c2.mp3", "kein absoluter Pfad"},
      {k, "die behaltene Datei selbst"},
      {grown, "Größe weicht vom Ergebnis der Duplikatsuche ab"},
      {gone, "Datei existiert nicht"},
      {c2, ""},
  };
  // The log opens with a comment line and an empty line, which begins the first block; the header
  // stays in the rewritten log.
  std::vector<std::string> log = {"# ", ""};
  std::vector<std::string> expecteddone;
  std::vector<std::string> expectedskipped;
  std::vector<std::string> expectedlog = log;
  // Lines that are carried out leave the log; each skipped line stays in it with its reason
  // reported.
  for (const auto& c : cases) {
    log.push_back(c.line);
    if (c.skipped.empty()) {
      expecteddone.push_back(c.line);
    } else {
      expectedskipped.push_back("Übersprungen (" + c.skipped + "): " + c.line);
      expectedlog.push_back(c.line);
    }
  }
  // A block whose kept file is no member of the result, and a line after the last block.
  const std::vector<std::string> rest = {kept(k), "", o1, kept(outside), "", o2};
  log.insert(log.end(), rest.begin(), rest.end());
  expectedlog.insert(expectedlog.end(), rest.begin(), rest.end());
  // Both group-level skips are reported once per block, whatever lines the block lists.
  expectedskipped.push_back(
      "Gruppe übersprungen, die behaltene Datei ist nicht im Ergebnis der Duplikatsuche: " +
      outside);
  expectedskipped.push_back("Gruppe übersprungen, die behaltene Datei fehlt: -");
  writelog(log);

  RReports reports;
  const RLogergebnis done = logloeschen(platte, false, reports.melde());
  EXPECT_EQ(done.verweigert, "");
  EXPECT_EQ(reports.erledigt, expecteddone);
  EXPECT_EQ(reports.nichterledigt, expectedskipped);
  // The two carried-out lines are c1 and c2; the eight not done are six skipped lines plus the two
  // skipped blocks.
  EXPECT_EQ(done.erledigt, 2);
  EXPECT_EQ(done.nichterledigt, 8);
  EXPECT_FALSE(done.vollstaendig());
  for (const auto& path : {k, grown, outside, o1, o2}) EXPECT_TRUE(fileexists(path)) << path;
  EXPECT_FALSE(fileexists(c1));
  EXPECT_FALSE(fileexists(c2));
  // The rewritten log keeps exactly what was not done, so a later run can try it again.
  EXPECT_EQ(loglines(), expectedlog);  // what was not done stays for another run
}

// The copy search by content vouches for equal bytes (or equal audio without the tags), which are
// confirmed against the kept file before a line is carried out; other searches vouch for less.
TEST_F(LogCheck, ContentIsConfirmedForTheCopySearchByContent) {
  // The content search keeps a copy whose ID3v1 tag differs; the without-tags search deletes it;
  // only the similarity search deletes the file with other audio.
  const struct {
    RErgebnisart art;
    bool tagsdiffer;  // the copy has another ID3v1 tag
    bool othersound;  // the other file has other audio of the same length
  } cases[] = {
      {RErgebnisart::inhalt, true, false},
      {RErgebnisart::ohnetags, false, false},
      {RErgebnisart::aehnlich, false, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string folder = "case" + std::to_string(++n) + "/";
    const auto k = make(folder + "k.mp3", test::mpegframes(12) + v1("one"));
    const auto copy = make(folder + "copy.mp3", test::mpegframes(12) + v1("two"));
    const auto other = make(folder + "other.mp3", test::mpegframes(12, 'z') + v1("one"));
    result({{k, copy, other}}, c.art);
    // One block lists copy and other and keeps k.
    writelog({"", copy, other, kept(k)});
    RReports reports;
    logloeschen(platte, false, reports.melde());
    EXPECT_EQ(fileexists(copy), c.tagsdiffer) << n;
    EXPECT_EQ(fileexists(other), !c.othersound) << n;
    EXPECT_TRUE(fileexists(k)) << n;
    // For both copy searches, the file with other audio must be reported as differing from the
    // kept file.
    if (c.art != RErgebnisart::aehnlich) {
      EXPECT_NE(std::find(reports.nichterledigt.begin(), reports.nichterledigt.end(),
                          "Übersprungen (Inhalt weicht von der behaltenen Datei ab): " + other),
                reports.nichterledigt.end())
          << n;
    }
  }
}

TEST_F(LogCheck, AResultBySizeOnlyOrOfUnknownOriginNeedsTheExtraWord) {
  const std::string bysize =
      "Das Ergebnis der Duplikatsuche stammt aus der Suche nur nach gleicher Dateigröße (sehr "
      "unsicher): der Inhalt der Dateien wurde nicht verglichen, Dateien gleicher Größe können "
      "verschiedene Aufnahmen sein.";
  const std::string unknown =
      "Es ist nicht bekannt, mit welcher Suche das Ergebnis der Duplikatsuche erstellt wurde: es "
      "kann aus der Suche nur nach gleicher Dateigröße (sehr unsicher) stammen, dann wurde der "
      "Inhalt der Dateien nicht verglichen.";
  const struct {
    RErgebnisart art;
    std::function<void()> afterwards;
    std::string risk;
  } cases[] = {
      {RErgebnisart::groesse, [] {}, bysize},
      {RErgebnisart::inhalt, [] { ::unlink(dpherkunftfile().c_str()); }, unknown},
      {RErgebnisart::inhalt, [] {}, ""},
      // A process file replaced after its record was written.
      {RErgebnisart::inhalt,
       [] {
         // The process file gets its body appended a second time, so it no longer matches its
         // origin record and the kind reads as unknown.
         const std::string old = test::readfile(dpworkfile());
         test::writefile(dpworkfile(), old + old.substr(old.find('\n') + 1));
       },
       unknown},
      {RErgebnisart::aehnlich, [] {}, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string folder = "case" + std::to_string(++n) + "/";
    const auto k = make(folder + "k.mp3", std::string(100, 'a'));
    const auto copy = make(folder + "copy.mp3", std::string(100, 'a'));
    result({{k, copy}, {make(folder + "p.mp3", "p"), make(folder + "q.mp3", "q")}}, c.art);
    c.afterwards();
    // groessenrisiko gives the warning text for a size-only or unknown result and an empty string
    // otherwise.
    EXPECT_EQ(groessenrisiko(), c.risk) << n;
    writelog({"", copy, kept(k)});
    const std::string log = test::readfile(dpautowahlfile());
    RReports reports;
    const RLogergebnis refused = logloeschen(platte, false, reports.melde());
    // logloeschen refuses with the same text that groessenrisiko returned.
    EXPECT_EQ(refused.verweigert, c.risk) << n;
    if (c.risk.empty()) {
      EXPECT_FALSE(fileexists(copy)) << n;
      continue;
    }
    EXPECT_TRUE(reports.erledigt.empty()) << n;
    EXPECT_TRUE(fileexists(copy)) << n;
    // A refused run leaves the log byte for byte unchanged.
    EXPECT_EQ(test::readfile(dpautowahlfile()), log) << n;
    // Passing true as the fourth argument accepts the stated risk, and the same log then runs
    // completely.
    EXPECT_TRUE(logloeschen(platte, false, reports.melde(), true).vollstaendig()) << n;
    EXPECT_FALSE(fileexists(copy)) << n;
  }
}

TEST_F(LogCheck, WithoutTheSavedResultNothingIsDone) {
  const auto k = make("k.mp3", "same");
  const auto copy = make("copy.mp3", "same");
  writelog({"", copy, kept(k)});
  const RLogergebnis refused =
      logloeschen(platte, false, [](RLogmeldung, const std::string&) { return true; });
  // Without the saved result, no line can be checked, so nothing is deleted and the log stays.
  EXPECT_EQ(refused.verweigert, "Das Ergebnis der Duplikatsuche (" + dpworkfile() +
                                    ") fehlt, die Einträge des Logs können nicht geprüft "
                                    "werden. Es wurde nichts ausgeführt.");
  EXPECT_TRUE(fileexists(copy));
  EXPECT_TRUE(fileexists(dpautowahlfile()));
}

// The log is read back by whichever front end in whichever language carries it out.
TEST_F(LogCheck, ALogWrittenInEnglishIsCarriedOut) {
  // Only these three texts are translated; the marker text is among them, so a translated marker
  // can be tested.
  const std::map<std::string, std::string> english = {
      {"Behaltene Datei: %s", "Kept file: %s"},
      {"oder starten Sie die manuelle Auswahl.", "or start the manual selection."},
      {"Vorgang läuft ...", "Working ..."}};
  // A log is carried out in every combination of writing and reading language except one: an old
  // log whose marker was written in English, read without the translation.
  const struct {
    bool englishwhilewriting;
    bool englishwhilereading;
    bool oldenglishmarker;  // a log written while the marker was translated
    bool carriedout;
  } cases[] = {
      {true, true, false, true},   {true, false, false, true}, {false, true, false, true},
      {false, false, false, true}, {false, true, true, true},  {false, false, true, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string folder = "case" + std::to_string(++n) + "/";
    const auto k = make(folder + "k.mp3", std::string(100, 'a'));
    const auto copy = make(folder + "copy.mp3", std::string(50, 'a'));
    result({{k, copy}}, RErgebnisart::aehnlich);
    {
      std::optional<TTranslation> language;
      if (c.englishwhilewriting) language.emplace(english);
      std::int32_t groups = 0;
      // The translator lives only in this block, so it affects writing the log but not reading it.
      ASSERT_EQ(ladeprozess(groups), RLadestatus::ok);
      ASSERT_TRUE(autoauswahl({}, groups));
    }
    std::vector<std::string> lines = loglines();
    // The instruction line follows the writing language, while the marker is looked up below in
    // its German form even when writing in English.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        c.englishwhilewriting ? "# or start the manual selection."
                                              : "# oder starten Sie die manuelle Auswahl."),
              lines.end())
        << n;
    const auto marker = std::find(lines.begin(), lines.end(), kept(k));
    ASSERT_NE(marker, lines.end()) << n;
    if (c.oldenglishmarker) {
      *marker = "# Kept file: " + k;
      writelog(lines);
    }
    std::optional<TTranslation> language;
    if (c.englishwhilereading) language.emplace(english);
    RReports reports;
    const RLogergebnis done = logloeschen(platte, false, reports.melde());
    EXPECT_EQ(done.vollstaendig(), c.carriedout) << n;
    EXPECT_EQ(fileexists(copy), !c.carriedout) << n;
    EXPECT_TRUE(fileexists(k)) << n;
  }
}

TEST_F(LogCheck, TheSameFileUnderAnotherNameIsNeverDeleted) {
  const auto only = make("music/only_copy.mp3", std::string(3000, 's'));
  // The directory symlink and the hard link below make three paths that all name the same file.
  ASSERT_EQ(::symlink(media.file("music").c_str(), media.file("music_link").c_str()), 0);
  const std::string linked = media.file("music_link/only_copy.mp3");
  const std::string hard = media.file("music/hard.mp3");
  ASSERT_EQ(::link(only.c_str(), hard.c_str()), 0);
  result({{only, linked, hard}}, RErgebnisart::inhalt);

  std::int32_t groups = 0;
  ASSERT_EQ(ladeprozess(groups), RLadestatus::ok);
  ASSERT_TRUE(autoauswahl({}, groups));
  // autoauswahl writes no line to act on, since all three paths are one file, yet it still writes
  // a block with its marker.
  EXPECT_EQ(logzeilen(), 0);  // nothing to remove: all three are one file
  const std::vector<std::string> lines = loglines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), kept(only)), lines.end());

  // The first block keeps only and lists the two other names; the second block keeps linked and
  // lists only.
  writelog({"", linked, hard, kept(only), "", only, kept(linked)});
  RReports reports;
  const RLogergebnis done = logloeschen(platte, false, reports.melde());
  EXPECT_EQ(done.erledigt, 0);
  EXPECT_EQ(
      reports.nichterledigt,
      (std::vector<std::string>{"Übersprungen (dieselbe Datei wie die behaltene Datei): " + linked,
                                "Übersprungen (dieselbe Datei wie die behaltene Datei): " + hard,
                                "Übersprungen (dieselbe Datei wie die behaltene Datei): " + only}));
  // All three lines are skipped and the content is untouched.
  EXPECT_EQ(test::readfile(only), std::string(3000, 's'));
}

// A file that has changed since the search is not the file the search grouped: it is neither
// kept nor listed.
TEST_F(LogCheck, AChangedFileTakesNoPartInTheSelection) {
  const auto a = make("a.mp3", std::string(100, 'a'));
  const auto b = make("b.mp3", std::string(100, 'a'));
  const auto c = make("c.mp3", std::string(100, 'c'));
  const auto d = make("d.mp3", std::string(100, 'c'));
  const auto e = make("e.mp3", std::string(100, 'c'));
  result({{a, b}, {c, d, e}}, RErgebnisart::inhalt);
  // Rewriting b and e to 150 bytes drops them from the selection: a is left alone in its group,
  // and in the other group c is kept and only d is listed.
  test::writefile(b, std::string(150, 'b'));
  test::writefile(e, std::string(150, 'e'));
  std::int32_t groups = 0;
  ASSERT_EQ(ladeprozess(groups), RLadestatus::ok);
  ASSERT_TRUE(autoauswahl({}, groups));
  std::vector<std::string> files;
  for (const auto& line : loglines())
    if (!line.empty() && line[0] != '#') files.push_back(line);
  EXPECT_EQ(files, std::vector<std::string>{d});
}

// The origin record lives and goes with the process file.
TEST_F(LogCheck, TheOriginRecordGoesWithTheProcessFile) {
  const auto a = make("a.mp3", "same");
  const auto b = make("b.mp3", "same");
  // Saving a result also writes the origin record beside the process file.
  result({{a, b}}, RErgebnisart::groesse);
  EXPECT_TRUE(fileexists(dpherkunftfile()));
  EXPECT_EQ(ergebnisart(), RErgebnisart::groesse);
  std::int32_t groups = 0;
  EXPECT_EQ(ladeprozess(groups), RLadestatus::ok);  // the process file reads as before
  EXPECT_EQ(groups, 1);
  result({{a, b}}, RErgebnisart::inhalt);
  EXPECT_EQ(ergebnisart(), RErgebnisart::inhalt);
  result({{a, b}}, RErgebnisart::aehnlich);
  EXPECT_EQ(ergebnisart(), RErgebnisart::aehnlich);
  // Saving again without a new merkeergebnisart records the kind as sonstige.
  savedoppelt();  // the kind stated by a search is used up by its result
  EXPECT_EQ(ergebnisart(), RErgebnisart::sonstige);

  // Deleting the process files removes the origin record, and the kind then reads as unbekannt.
  EXPECT_TRUE(deleteprocessfiles());
  EXPECT_FALSE(fileexists(dpherkunftfile()));
  EXPECT_EQ(ergebnisart(), RErgebnisart::unbekannt);

  result({{a, b}}, RErgebnisart::groesse);
  // auswertungabschliessen removes the origin record from the data folder and leaves exactly one
  // file named with that prefix in the Backup folder.
  auswertungabschliessen();
  EXPECT_FALSE(fileexists(dpherkunftfile()));
  int archived = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(pfadplus(programvalues().datafolder, "Backup")))
    archived += entry.path().filename().string().rfind("dp_work_herkunft.tmp20", 0) == 0;
  EXPECT_EQ(archived, 1);
}

}  // namespace
}  // namespace kb
