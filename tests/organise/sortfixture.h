#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/toolbox.h"
#include "functions/organise/organiserun.h"
#include "functions/organise/sortfolders.h"
#include "organisetestsupport.h"
#include "processing/statusmodel.h"
#include "support/testsupport.h"
#include "tables/dyngrid.h"
#include "tables/workinglists.h"
#include "tags/advancedtag.h"
#include "tags/simpletag.h"

// A collection in a temporary folder for the tests of the organising engines: MP3 files with
// tags, the file list the engines read, runs for real and as dry runs, and the tree afterwards.
namespace kb::test::sortfixture {

// Fields of the advanced (ID3v2) tag; `v1artist` fills a simple tag's artist as well.
struct RFelder {
  std::string artist = {}, album = {}, titel = {}, track = {}, jahr = {}, genre = {},
              kommentar = {};
  std::optional<std::string> v1artist = {};
};

class TSammlung : public ::testing::Test {
 protected:
  void SetUp() override { ar_sortlist_init(); }

  std::string pfad(const std::string& relativ) const { return dir.file(relativ); }

  // An MP3 at `relativ` (folders made as needed) with the fields in its ID3v2 tag; its frames
  // carry `relativ`, so that every file's content is its own.
  std::string mp3(const std::string& relativ, const RFelder& felder) {
    const std::string p = pfad(relativ);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    writefile(p, relativ + mpegframes(3, 'a'));
    TAdvancedTag tag;
    EXPECT_TRUE(tag.loadfromfile(p, true)) << tag.error();
    RAdvancedTags& t = tag.supportedtags();
    t.Artist = felder.artist;
    t.Album = felder.album;
    t.Title = felder.titel;
    t.Track = felder.track;
    t.Year = felder.jahr;
    t.genre = felder.genre;
    t.comment = felder.kommentar;
    EXPECT_TRUE(tag.savetofile(p, nullptr, true)) << tag.error();
    if (felder.v1artist) {
      TSimpleTag simple;
      EXPECT_TRUE(simple.loadfromfile(p)) << simple.error();
      simple.supportedtags().Artist = *felder.v1artist;
      EXPECT_TRUE(simple.savetofile(p)) << simple.error();
    }
    return p;
  }

  // A plain file for the sort by names.
  std::string datei(const std::string& relativ) {
    const std::string p = pfad(relativ);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    writefile(p, relativ);
    return p;
  }

  static std::unique_ptr<TdynGrid> liste(const std::vector<std::string>& pfade) {
    auto grid = std::make_unique<TdynGrid>("test");
    grid->setcolcount(dateien::spalten);
    grid->setrowcount(static_cast<std::int32_t>(std::max<std::size_t>(pfade.size(), 1)));
    for (std::size_t r = 0; r < pfade.size(); ++r)
      grid->setcell(0, static_cast<std::int32_t>(r), pfade[r]);
    return grid;
  }

  // Every file below the collection folder and every folder.
  std::map<std::string, std::string> baum() const { return test::baum(dir.path()); }

  // The files of the collection now, as the selection page would list them (sorted).
  std::vector<std::string> allefiles() const {
    std::vector<std::string> result;
    namespace fs = std::filesystem;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      if (e.is_regular_file()) result.push_back(e.path().string());
    std::sort(result.begin(), result.end());
    return result;
  }

  // A run of an engine over the files, for real or dry: `engine(list, ops, status)`; the status
  // of the run stays in `status`.
  template <typename Engine>
  RLaufergebnis lauf(std::string_view funktion, const std::vector<RLaufeinstellung>& einstellungen,
                     const std::vector<std::string>& pfade, bool probelauf, Engine engine) {
    const auto grid = liste(pfade);
    status = std::make_unique<TStatusModel>([] { return 0.0; });
    return organisieren(funktion, einstellungen, probelauf,
                        [&](iDateioperationen& ops) { return engine(*grid, ops, *status); });
  }

  RLaufergebnis tags(const std::vector<std::string>& pfade, const RSortTagsOptionen& o,
                     bool probelauf) {
    return lauf("sort tags", einstellungen(o), pfade, probelauf,
                [&](const TdynGrid& grid, iDateioperationen& ops, TStatusModel& st) {
                  return sortierenachtags(grid, o, ops, st);
                });
  }
  RLaufergebnis namen(const std::vector<std::string>& pfade, const RSortNamenOptionen& o,
                      bool probelauf) {
    return lauf("sort names", einstellungen(o), pfade, probelauf,
                [&](const TdynGrid& grid, iDateioperationen& ops, TStatusModel& st) {
                  return sortierenachnamen(grid, o, ops, st);
                });
  }

  // Runs dry, then for real: the two lists must be equal, operation for operation, and the dry
  // run must have left the tree as it was.
  template <typename Lauf>
  RLaufergebnis probeundecht(Lauf lauf) {
    const auto vorher = baum();
    const RLaufergebnis probe = lauf(true);
    EXPECT_EQ(baum(), vorher) << "the dry run changed the disk";
    const std::vector<std::string> problog = status->texts().log;
    const RLaufergebnis echt = lauf(false);
    EXPECT_TRUE(echt.gestartet()) << echt.fehlertext;
    EXPECT_EQ(zeilen(probe), zeilen(echt));
    EXPECT_EQ(probe.fehler, echt.fehler);
    EXPECT_EQ(problog, status->texts().log);
    return echt;
  }

  static std::vector<std::string> zeilen(const RLaufergebnis& r) {
    std::vector<std::string> zeilen;
    for (const ROperation& op : r.operationen) zeilen.push_back(zeile(op));
    return zeilen;
  }
  static std::string zeile(const ROperation& op) {
    std::string z = std::string(opname(op.art)) + " " + op.von;
    if (!op.nach.empty()) z += " -> " + op.nach;
    if (!op.ok) z += " FAILED " + op.grund;
    return z;
  }
  // The list with the collection folder cut from the paths and without the reasons of defer and
  // skip, for tests that state a whole run.
  std::vector<std::string> kurz(const RLaufergebnis& r) const {
    std::vector<std::string> zeilen;
    const auto ab = [&](std::string p) {
      const std::string kopf = dir.path() + "/";
      if (p.rfind(kopf, 0) == 0) p = p.substr(kopf.size());
      return p;
    };
    for (const ROperation& op : r.operationen) {
      std::string z = std::string(opname(op.art)) + " " + ab(op.von);
      if (!op.nach.empty()) z += " -> " + ab(op.nach);
      if (!op.ok) z += " FAILED";
      zeilen.push_back(z);
    }
    return zeilen;
  }

  TJournalUmgebung journal;
  TTempDir dir;
  std::unique_ptr<TStatusModel> status;
};

}  // namespace kb::test::sortfixture
