#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "foundation/fileprimitives.h"
#include "functions/organise/realops.h"
#include "functions/organise/simulation.h"
#include "organise/organisetestsupport.h"
#include "support/testsupport.h"

namespace kb {
namespace {

// A small tree: two files in the root, one occupied name, one existing folder.
void legeanbaum(const test::TTempDir& dir) {
  test::writefile(dir.file("a.mp3"), "aaa");
  test::writefile(dir.file("b.mp3"), "bbb");
  test::writefile(dir.file("c.mp3"), "ccc");
  ::mkdir(dir.file("da").c_str(), 0755);
}

// Every kind of change, accepted and refused, with questions in between whose answers depend on
// the changes before them. Returns the answers.
std::vector<std::string> ablauf(iDateioperationen& ops, const std::string& w) {
  std::vector<std::string> antworten;
  std::string fehler;
  auto frage = [&](const std::string& was, bool antwort) {
    antworten.push_back(was + (antwort ? " ja" : " nein"));
  };
  auto ordner = [&](const std::string& pfad) {
    std::vector<std::string> namen = ops.unterordner(pfad);
    std::sort(namen.begin(), namen.end());
    std::string text = "unter " + pfad.substr(w.size()) + ":";
    for (const auto& n : namen) text += " " + n;
    antworten.push_back(text);
  };
  frage("x/y", ops.ordnerexistiert(w + "/x/y"));
  frage("mkdir x/y", ops.ordneranlegen(w + "/x/y/", true, fehler));
  frage("x/y", ops.ordnerexistiert(w + "/x/y"));
  ordner(w);
  ordner(w + "/x");
  frage("mkdir p/q one level", ops.ordneranlegen(w + "/p/q", false, fehler));
  frage("mkdir da again", ops.ordneranlegen(w + "/da", true, fehler));
  frage("mkdir over a file", ops.ordneranlegen(w + "/c.mp3", true, fehler));
  frage("move a", ops.verschieben(w + "/a.mp3", w + "/x/y/a.mp3", fehler));
  frage("a at old place", ops.dateiexistiert(w + "/a.mp3"));
  frage("a at new place", ops.dateiexistiert(w + "/x/y/a.mp3"));
  frage("move a again", ops.verschieben(w + "/a.mp3", w + "/x/a.mp3", fehler));
  frage("rename b onto c", ops.verschieben(w + "/b.mp3", w + "/c.mp3", fehler));
  frage("rename b", ops.verschieben(w + "/b.mp3", w + "/b2.mp3", fehler));
  frage("copy b2", ops.kopieren(w + "/b2.mp3", w + "/x/b2.mp3", fehler));
  frage("copy b2 again", ops.kopieren(w + "/b2.mp3", w + "/x/b2.mp3", fehler));
  frage("move into a missing folder", ops.verschieben(w + "/c.mp3", w + "/nix/c.mp3", fehler));
  frage("move onto a folder", ops.verschieben(w + "/c.mp3", w + "/da", fehler));
  frage("move back to the freed name", ops.verschieben(w + "/x/y/a.mp3", w + "/a.mp3", fehler));
  frage("a at old place", ops.dateiexistiert(w + "/a.mp3"));
  frage("one level in a new folder", ops.ordneranlegen(w + "/x/y/z", false, fehler));
  ordner(w + "/x/y");
  ops.vermerken(ROpArt::defer, w + "/c.mp3", w + "/da/c.mp3", "waits");
  return antworten;
}

// The dry run answers every question and refuses every change exactly as the real run on the
// same tree, with the same texts, and leaves the disk as it was.
TEST(DryRun, RefusesAndAcceptsExactlyAsTheRealRun) {
  test::TTempDir dir;
  legeanbaum(dir);
  const auto vorher = test::baum(dir.path());

  TSimulation simulation;
  const std::vector<std::string> geplant = ablauf(simulation, dir.path());
  EXPECT_EQ(test::baum(dir.path()), vorher);

  TEchteOperationen echt;
  const std::vector<std::string> getan = ablauf(echt, dir.path());
  EXPECT_EQ(geplant, getan);
  EXPECT_EQ(simulation.protokoll(), echt.protokoll());
  EXPECT_EQ(simulation.fehlgeschlagen(), echt.fehlgeschlagen());

  // The list itself: what was created and what was refused, and why.
  const std::string w = dir.path();
  const std::vector<ROperation> erwartet{
      {ROpArt::mkdir, w + "/x", "", "", true},
      {ROpArt::mkdir, w + "/x/y", "", "", true},
      {ROpArt::mkdir, w + "/p/q", "", errortext(ENOENT), false},
      {ROpArt::mkdir, w + "/c.mp3", "", errortext(EEXIST), false},
      {ROpArt::move, w + "/a.mp3", w + "/x/y/a.mp3", "", true},
      {ROpArt::move, w + "/a.mp3", w + "/x/a.mp3", errortext(ENOENT), false},
      {ROpArt::rename, w + "/b.mp3", w + "/c.mp3", errortext(EEXIST), false},
      {ROpArt::rename, w + "/b.mp3", w + "/b2.mp3", "", true},
      {ROpArt::copy, w + "/b2.mp3", w + "/x/b2.mp3", "", true},
      {ROpArt::copy, w + "/b2.mp3", w + "/x/b2.mp3", errortext(EEXIST), false},
      {ROpArt::move, w + "/c.mp3", w + "/nix/c.mp3", errortext(ENOENT), false},
      {ROpArt::rename, w + "/c.mp3", w + "/da", errortext(EEXIST), false},
      {ROpArt::move, w + "/x/y/a.mp3", w + "/a.mp3", "", true},
      {ROpArt::mkdir, w + "/x/y/z", "", "", true},
      {ROpArt::defer, w + "/c.mp3", w + "/da/c.mp3", "waits", true},
  };
  EXPECT_EQ(echt.protokoll(), erwartet);
  EXPECT_EQ(echt.fehlgeschlagen(), 7);
  EXPECT_EQ(test::readfile(dir.file("a.mp3")), "aaa");
  EXPECT_EQ(test::readfile(dir.file("x/b2.mp3")), "bbb");
  EXPECT_EQ(test::readfile(dir.file("c.mp3")), "ccc");
  EXPECT_TRUE(directoryexists(dir.file("x/y/z")));
}

// What the file system itself refuses — a name longer than it allows, a folder the user may not
// write to — the dry run refuses as well, with the real run's text, instead of promising it.
TEST(DryRun, RefusesWhatTheFileSystemWouldRefuse) {
  test::TTempDir dir;
  test::writefile(dir.file("a.mp3"), "aaa");
  ::mkdir(dir.file("nur").c_str(), 0755);
  test::writefile(dir.file("nur/b.mp3"), "bbb");
  ::chmod(dir.file("nur").c_str(), 0555);
  const std::string lang(300, 'x');
  const std::string w = dir.path();
  auto ablauf = [&](iDateioperationen& ops) {
    std::string fehler;
    ops.ordneranlegen(w + "/" + lang, true, fehler);
    ops.verschieben(w + "/a.mp3", w + "/" + lang + ".mp3", fehler);
    ops.ordneranlegen(w + "/nur/Abba", true, fehler);
    ops.verschieben(w + "/nur/b.mp3", w + "/b.mp3", fehler);
    ops.verschieben(w + "/a.mp3", w + "/nur/a.mp3", fehler);
  };
  TSimulation simulation;
  ablauf(simulation);
  TEchteOperationen echt;
  ablauf(echt);
  ::chmod(dir.file("nur").c_str(), 0755);
  EXPECT_EQ(simulation.protokoll(), echt.protokoll());

  ASSERT_EQ(echt.protokoll().size(), 5u);
  for (std::size_t i : {0u, 1u}) {
    EXPECT_FALSE(echt.protokoll()[i].ok);
    EXPECT_EQ(echt.protokoll()[i].grund, errortext(ENAMETOOLONG));
  }
  // The superuser may write anywhere; anyone else is refused in the read-only folder.
  if (::geteuid() != 0) {
    for (std::size_t i : {2u, 3u, 4u}) {
      EXPECT_FALSE(echt.protokoll()[i].ok) << i;
      EXPECT_EQ(echt.protokoll()[i].grund, errortext(EACCES)) << i;
    }
  }
}

}  // namespace
}  // namespace kb
