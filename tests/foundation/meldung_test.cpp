/*
 * Tests meldungablauf. It builds an RMeldungDialog from text, type, button flags and message
 * number, shows it through the callback passed in, and remembers answers per number in a
 * TMeldungMemory. The callback gets the dialog and sets the checkbox through its bool reference.
 * Its return value becomes the result unless a remembered yes answers without showing. The last
 * test covers the per-program stored language code file.
 */
#include "foundation/meldung.h"

#include <gtest/gtest.h>

#include "foundation/languagecode.h"
#include "foundation/messages.h"
#include "support/testsupport.h"

namespace kb {
namespace {

TEST(Meldung, SuppressedYesIsNotAskedAgain) {
  TMeldungMemory memory;
  int shown = 0;
  // Builds a callback that counts showings, checks the checkbox offer and answers with the given
  // result and tick.
  auto answer = [&](int result, bool tick) {
    return [&shown, result, tick](const RMeldungDialog& d, bool& checked) {
      ++shown;
      EXPECT_TRUE(d.checkboxvisible);
      EXPECT_EQ(d.checkboxtext, "Bestätigung zukünftig nicht mehr anzeigen (Ja)");
      checked = tick;
      return result;
    };
  };
  EXPECT_EQ(
      meldungablauf("Datei löschen?", 3, mb::ja | mb::nein, 101, memory, answer(mr::yes, true)),
      mr::yes);
  // The ticked yes is remembered, so this call returns yes without showing the dialog and never
  // uses its no.
  EXPECT_EQ(
      meldungablauf("Datei löschen?", 3, mb::ja | mb::nein, 101, memory, answer(mr::no, true)),
      mr::yes);
  EXPECT_EQ(shown, 1);

  // "Nein" with the box ticked is remembered but suppresses nothing.
  EXPECT_EQ(meldungablauf("?", 3, mb::ja | mb::nein, 102, memory, answer(mr::no, true)), mr::no);
  EXPECT_EQ(memory.remembered(102), mr::no);
  EXPECT_EQ(meldungablauf("?", 3, mb::ja | mb::nein, 102, memory, answer(mr::no, false)), mr::no);
  // Both calls for 102 showed the dialog, making three showings in all.
  EXPECT_EQ(shown, 3);
}

TEST(Meldung, DialogLayout) {
  TMeldungMemory memory;
  RMeldungDialog seen;
  auto capture = [&](const RMeldungDialog& d, bool&) {
    seen = d;
    return mr::cancel;
  };
  // A short one-line text with only OK gives the smallest dialog, 350 by 200, and number 0 offers
  // no checkbox.
  meldungablauf("kurz", 7, mb::ok, 0, memory, capture);
  EXPECT_EQ(seen.title, "Meldung");
  EXPECT_EQ(seen.width, 350);
  EXPECT_EQ(seen.height, 200);
  EXPECT_FALSE(seen.checkboxvisible);

  meldungablauf("a\n\rb\rc\rd\re\rf", 0, mb::ok | mb::ja, 5, memory, capture);
  EXPECT_EQ(seen.title, "Warnung");
  EXPECT_EQ(seen.text, "a\nb\nc\nd\ne\nf");  // LF CR breaks once
  // Six lines raise the size to 450 by 280.
  EXPECT_EQ(seen.width, 450);
  EXPECT_EQ(seen.height, 280);
  EXPECT_EQ(seen.checkboxtext, "Warnung zukünftig nicht mehr anzeigen");  // OK wins
  // Buttons come in the fixed order ja, nein, ok, abbrechen, whatever flags are set.
  EXPECT_EQ(seen.buttons, (std::vector<int>{mb::ja, mb::ok}));

  meldungablauf(std::string(51, 'x'), 1, mb::ok, 0, memory, capture);
  // 51 characters on one line are enough to widen the dialog to 450.
  EXPECT_EQ(seen.width, 450);
  meldungablauf("x", 2, mb::ja | mb::nein | mb::ok | mb::abbrechen, 0, memory, capture);
  // Four buttons also need the wide dialog.
  EXPECT_EQ(seen.width, 450);
  EXPECT_EQ(seen.buttons, (std::vector<int>{mb::ja, mb::nein, mb::ok, mb::abbrechen}));
  EXPECT_EQ(meldungablauf("x", 2, mb::ok, 9999, memory, capture), mr::cancel);  // out of range
}

TEST(Languagecode, StoredPerProgramFile) {
  test::TTempDir dir;
  test::TEnvVar config("XDG_CONFIG_HOME", dir.path().c_str());
  EXPECT_EQ(leseSprachcode("/opt/kb/kestrelbox"), "");
  // normsprachcode trims and upper-cases, so " fr " is stored as FR.
  setzeSprachcode("/opt/kb/kestrelbox", normsprachcode(" fr "));
  setzeSprachcode("/opt/kb/kestrelbox-tageditor", normsprachcode("eng"));
  EXPECT_EQ(leseSprachcode("/opt/kb/kestrelbox"), "FR");
  EXPECT_EQ(leseSprachcode("/opt/kb/kestrelbox-tageditor"), "ENG");
  loescheSprachcode("/opt/kb/kestrelbox");
  EXPECT_EQ(leseSprachcode("/opt/kb/kestrelbox"), "");
  // Codes are kept per program path, so deleting one program's code leaves the other's.
  EXPECT_EQ(leseSprachcode("/opt/kb/kestrelbox-tageditor"), "ENG");
  // Every program shares one file, sprache.ini, below XDG_CONFIG_HOME.
  EXPECT_EQ(sprachdatei(), dir.file("Kestrelbox/sprache.ini"));
}

}  // namespace
}  // namespace kb
