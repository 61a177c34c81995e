/*
 * Tests how TOrdnernamen picks the spelling of a folder name, against TOrdnerliste, a fake file
 * system whose only folders are those put in its map and which counts how often each folder is
 * listed. The test fills two bases, asks for a spelling for each row of a case table on one shared
 * TOrdnernamen, and then checks the listing counts. So the class must remember a base's listing
 * between calls, and "/m" and "/m/" must count as the same base.
 */
#include "functions/organise/ordnernamen.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kb {
namespace {

// Folders that exist only here, and how often each was listed.
class TOrdnerliste final : public iDateioperationen {
 public:
  // Folder path, without a trailing slash, mapped to its subfolder names in the order they are
  // listed; ordnerexistiert answers from the keys alone, so "/new" and "/m/x" count as absent.
  std::map<std::string, std::vector<std::string>> ordner;
  // Calls to unterordner per path, compared at the end of the test.
  std::map<std::string, int> gelistet;

  bool dateiexistiert(const std::string&) override { return false; }
  bool ordnerexistiert(const std::string& p) override { return ordner.contains(p); }
  std::vector<std::string> unterordner(const std::string& o) override {
    ++gelistet[o];
    // at() throws std::out_of_range for a path that is not in the map, which fails the test.
    return ordner.at(o);
  }
  // Every changing call does nothing and returns false; the spelling lookup is only asked about
  // existing folders here.
  bool ordneranlegen(const std::string&, bool, std::string&) override { return false; }
  bool verschieben(const std::string&, const std::string&, std::string&) override { return false; }
  bool kopieren(const std::string&, const std::string&, std::string&) override { return false; }
  bool dateianlegen(const std::string&, const std::string&, const Tbytes&, const std::string&,
                    std::string&) override {
    return false;
  }
  bool tagsschreiben(const std::string&, TFileTags&, const RTagRegel&, bool, const std::string&,
                     std::string&) override {
    return false;
  }
  bool loeschen(const std::string&, bool, std::string&) override { return false; }
  void vermerken(ROpArt, const std::string&, const std::string&, const std::string&) override {}
};

// An existing folder's spelling wins (its exact name first, else the first by byte order,
// whatever order the folder lists in), then a name given before; each base is listed once.
TEST(Ordnernamen, ExistingSpellingWinsThenTheFirstGiven) {
  TOrdnerliste ops;
  ops.ordner["/m"] = {"queen", "ABBA", "Abba", "Muse"};
  ops.ordner["/n"] = {"Abba", "ABBA"};
  TOrdnernamen namen(ops);
  // Worked rows: "abba" matches no entry in "/m" exactly, so of "ABBA" and "Abba" the byte-smaller
  // "ABBA" wins ('B' 0x42 < 'b' 0x62); "PINK" exists nowhere, but "Pink" was given earlier for
  // "/m/"; " pink " is trimmed first; "/m/x/" is a separate base and keeps its own "pink"; "ÄRGER"
  // matches "ärger" beyond ASCII.
  const struct {
    const char* basis;
    const char* name;
    const char* schreibung;
  } cases[] = {
      {"/m/", "Abba", "Abba"},
      {"/m/", "ABBA", "ABBA"},
      {"/m/", "abba", "ABBA"},
      {"/m", "QUEEN", "queen"},
      {"/m/", "Muse", "Muse"},
      {"/m/", "Pink", "Pink"},
      {"/m/", "PINK", "Pink"},
      {"/m/", " pink ", "Pink"},
      {"/n/", "abba", "ABBA"},
      {"/new/", "Pink", "Pink"},
      {"/new/", "pINK", "Pink"},
      {"/m/x/", "pink", "pink"},
      {"/m/", "\xC3\xA4rger", "\xC3\xA4rger"},
      {"/m/", "\xC3\x84RGER", "\xC3\xA4rger"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(namen.schreibung(c.basis, c.name), c.schreibung) << c.basis << " " << c.name;
  // "/m" was listed once although it was asked for as both "/m/" and "/m"; "/new" and "/m/x" were
  // never listed.
  EXPECT_EQ(ops.gelistet, (std::map<std::string, int>{{"/m", 1}, {"/n", 1}}));
}

}  // namespace
}  // namespace kb
