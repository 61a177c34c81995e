#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <set>

#include "foundation/texts.h"
#include "gui/organisesupport.h"
#include "pages/schemaseite.h"
#include "tags/filetags.h"

// The page that edits file names or a tag field by a scheme of steps, driven as the user drives
// it: its controls, the test box on a sample name, runs with preview and undo, a refused start.
namespace kb::gui {
namespace {

constexpr const char* seite = "TDI_funktion_dateinamentagsbearbeiten";
constexpr const char* start = "Dateinamenbearbeiten_start";
constexpr const char* beispiel = "(01) - [Testartist] _ (02) _ Testtitel - 03{}";

using Seite = TDI_funktion_dateinamentagsbearbeiten;

// The steps in the order they apply: the left column from top to bottom, then the right.
constexpr int links[] = {1, 2, 3, 17, 4, 6, 5, 16, 7};
constexpr int rechts[] = {8, 9, 10, 11, 13, 12, 14, 15};

QCheckBox* schritt(QWidget& page, int n) {
  return page.findChild<QCheckBox*>(QString("DUE_%1").arg(n));
}

// Ticks step `n` with a click on its box.
void ticke(QWidget& page, int n) {
  QCheckBox* box = schritt(page, n);
  ASSERT_NE(box, nullptr) << n;
  boxklick(box);
  ASSERT_TRUE(box->isChecked()) << n;
}

void liste(QWidget& page, const char* name, int index) {
  auto* list = page.findChild<QComboBox*>(name);
  ASSERT_NE(list, nullptr) << name;
  waehle(list, index);
  ASSERT_EQ(list->currentIndex(), index) << name;
}

// Types a number into a spin box as the user does.
void zahl(QWidget& page, const char* name, int wert) {
  auto* box = page.findChild<QSpinBox*>(name);
  ASSERT_NE(box, nullptr) << name;
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, QString::number(wert));
  ASSERT_EQ(box->value(), wert) << name;
}

void tippe(QWidget& page, const char* name, const QString& text) {
  auto* edit = page.findChild<QLineEdit*>(name);
  if (edit == nullptr) {
    auto* list = page.findChild<QComboBox*>(name);
    ASSERT_NE(list, nullptr) << name;
    edit = list->lineEdit();
  }
  ASSERT_NE(edit, nullptr) << name;
  eintippen(edit, text);
}

class SchemePage : public TOrganisierTest {
 protected:
  Seite* seite_(TMainform& main, const std::function<void(TDI_Verzeichniswahl&)>& vorher = {}) {
    return organisierseite<Seite>(main, seite, start, vorher);
  }
  // " Testen": the input box's caption, prompt and suggested text; `eingabe` typed over the
  // suggestion unless empty; OK, or Cancel when `ok` is false.
  struct RTestbox {
    QString caption, prompt, vorschlag;
  };
  RTestbox testen(QWidget* page, const QString& eingabe, bool ok = true) {
    RTestbox box;
    TModal<QInputDialog> input([&](QInputDialog& dialog) {
      box = {dialog.windowTitle(), dialog.labelText(), dialog.textValue()};
      auto* edit = dialog.findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      if (!eingabe.isEmpty()) eintippen(edit, eingabe);
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      ASSERT_NE(buttons, nullptr);
      QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                        Qt::LeftButton);
    });
    klick(page, "Dateinamenbearbeiten_test");
    EXPECT_TRUE(input.done());
    return box;
  }
};

TEST_F(SchemePage, DefaultsAndTexts) {
  make("a/one.mp3", mitid3v1("Waterloo", "ABBA"));
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(pollfor([&] {
    return main.findChild<QGroupBox*>("grpMain")->title() ==
           "Ändern von Dateinamen / Tags nach definiertem Schema";
  }));
  EXPECT_TRUE(zeigt(page,
                    "Diese Funktion ermöglicht das automatisierte Modifizieren von Dateinamen und "
                    "Tags nach festgelegtem Schema."));

  // Every step box starts cleared and has no caption of its own.
  for (int n = 1; n <= 17; ++n) {
    QCheckBox* box = schritt(*page, n);
    ASSERT_NE(box, nullptr) << n;
    EXPECT_FALSE(box->isChecked()) << n;
    EXPECT_TRUE(box->text().isEmpty()) << n;
  }
  // Two columns in the order the steps apply, their rows side by side.
  for (const auto& column : {std::vector<int>(std::begin(links), std::end(links)),
                             std::vector<int>(std::begin(rechts), std::end(rechts))}) {
    for (std::size_t k = 1; k < column.size(); ++k) {
      EXPECT_EQ(schritt(*page, column[k])->x(), schritt(*page, column[0])->x()) << column[k];
      EXPECT_GT(schritt(*page, column[k])->y(), schritt(*page, column[k - 1])->y()) << column[k];
    }
  }
  for (std::size_t k = 0; k < std::size(rechts); ++k) {
    EXPECT_GT(schritt(*page, rechts[k])->x(), schritt(*page, links[k])->x() + 100) << rechts[k];
    EXPECT_EQ(schritt(*page, rechts[k])->y(), schritt(*page, links[k])->y()) << rechts[k];
  }
  // The first words of a row tick its box, as a box's own text would.
  for (const int n : {1, 8, 14}) {
    auto* text = kind<QLabel>(page, ("DUE_" + std::to_string(n) + "_text").c_str());
    ASSERT_NE(text, nullptr);
    QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
    EXPECT_TRUE(schritt(*page, n)->isChecked()) << n;
    QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
    EXPECT_FALSE(schritt(*page, n)->isChecked()) << n;
  }
  for (const char* label : {"Ersetze",
                            "durch",
                            "Trenner (wenn erkannt) ersetzen durch",
                            "Entferne von",
                            "bis",
                            "Entferne",
                            "Nummer (wenn vorhanden)",
                            "Nummern",
                            "-stellig",
                            "Nummer",
                            "Entklammere",
                            "aufeinanderfolgende Leerzeichen entfernen",
                            "Füge vor jedem Großbuchstaben ein",
                            "Füge hinzu",
                            "Füge ein nach Zeichen Nr.",
                            "Lösche Zeichen Nr.",
                            "wenn",
                            "erstes und letztes Elemente tauschen (Trenner)",
                            "Werbung (Weblink) entfernen",
                            "Funktion ausführen, ",
                            "ändern wie eingestellt"})
    EXPECT_TRUE(zeigt(page, label)) << label;

  // The lists: fixed ones to choose from, and one-character edits with suggestions.
  struct RListe {
    const char* name;
    QStringList eintraege;
    QString vorgabe;
    bool zeichen;  // an edit for one character
  };
  const QStringList ersteletztejede = {"erste", "letzte", "jede"};
  for (const RListe& l : {
           RListe{"DUE_1a", {"erstes", "letztes", "jedes"}, "erstes", false},
           RListe{"DUE_1b", {"-", "_", ",", "."}, "_", true},
           RListe{"DUE_1c", {"-", "_", ",", "."}, "-", true},
           RListe{"DUE_3a", {"-", "_"}, "-", true},
           RListe{"DUE_4a", {"bis", "ab"}, "bis", false},
           RListe{"DUE_6a", ersteletztejede, "erste", false},
           RListe{"DUE_6c", {"addiere", "subtr."}, "addiere", false},
           RListe{"DUE_5a", ersteletztejede, "erste", false},
           RListe{"DUE_16a", ersteletztejede, "erste", false},
           RListe{"DUE_7a", {"Nummern", "leere Klammern", "alles"}, "Nummern", false},
           RListe{"DUE_7b", {"vorn", "generell"}, "vorn", false},
           RListe{"DUE_9a", {" ", "-", "_", ",", "."}, "-", true},
           RListe{"DUE_10a",
                  {"erstes Wort groß beginnen", "jedes Wort groß beginnen", "alles großschreiben",
                   "alles kleinschreiben"},
                  "erstes Wort groß beginnen",
                  false},
           RListe{"DUE_11a", {"vorn", "hinten"}, "vorn", false},
           RListe{"DUE_auswahl",
                  {"Dateiname", "Tag \"Titel\"", "Tag \"Artist\"", "Tag \"Album\"",
                   "Tag \"Kommentar\""},
                  "Dateiname",
                  false},
       }) {
    auto* list = kind<QComboBox>(page, l.name);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(eintraege(list), l.eintraege) << l.name;
    EXPECT_EQ(list->currentText(), l.vorgabe) << l.name;
    EXPECT_EQ(list->isEditable(), l.zeichen) << l.name;
    if (l.zeichen) {
      // Typed by the user: one character at most.
      eintippen(list->lineEdit(), "xy");
      EXPECT_EQ(list->currentText(), "x") << l.name;
    }
  }
  // The free texts start empty; the character of DUE_12 is one at most.
  for (const char* name : {"DUE_2a", "DUE_2b", "DUE_17a", "DUE_17b", "DUE_11b", "DUE_13b"}) {
    auto* edit = kind<QLineEdit>(page, name);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->text().isEmpty()) << name;
  }
  auto* wenn = kind<QLineEdit>(page, "DUE_12b");
  ASSERT_NE(wenn, nullptr);
  EXPECT_TRUE(wenn->text().isEmpty());
  eintippen(wenn, "ab");
  EXPECT_EQ(wenn->text(), "a");

  struct RZahl {
    const char* name;
    int von, bis, vorgabe;
  };
  for (const RZahl& z : {RZahl{"DUE_6b", 1, 65000, 1}, RZahl{"DUE_5b", 1, 9, 2},
                         RZahl{"DUE_13a", 0, 99, 1}, RZahl{"DUE_12a", 1, 99, 1}}) {
    auto* box = kind<QSpinBox>(page, z.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->minimum(), z.von) << z.name;
    EXPECT_EQ(box->maximum(), z.bis) << z.name;
    EXPECT_EQ(box->value(), z.vorgabe) << z.name;
  }
  for (const char* name : {"DUE_1d", "DUE_2c"}) {
    auto* box = kind<QCheckBox>(page, name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "A<>a") << name;
    EXPECT_EQ(box->toolTip(), "Groß- Kleinschreibung ignorieren") << name;
    EXPECT_TRUE(box->isChecked()) << name;
  }

  auto* immer = kind<QCheckBox>(page, "c_immerrueckschreiben");
  ASSERT_NE(immer, nullptr);
  EXPECT_EQ(immer->text(), "auch unveränderte Tags rückschreiben");
  EXPECT_FALSE(immer->isChecked());
  EXPECT_FALSE(immer->isEnabled());
  EXPECT_EQ(kind<QPushButton>(page, start)->text(), "Beginnen");
  EXPECT_EQ(kind<QPushButton>(page, "Dateinamenbearbeiten_test")->text(), " Testen");
  EXPECT_EQ(kind<QPushButton>(page, "vorschau")->text(), "Vorschau");
  // The page fits the main window at its default size.
  EXPECT_LE(page->minimumSizeHint().width(), page->width());
  EXPECT_LE(page->minimumSizeHint().height(), page->height());
}

// Writing unchanged tags back is a choice only for the tag targets; the file name clears it.
TEST_F(SchemePage, TheTargetDecidesOnWritingBack) {
  make("a/one.mp3", mitid3v1("Waterloo", "ABBA"));
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  auto* immer = kind<QCheckBox>(page, "c_immerrueckschreiben");
  ASSERT_NE(immer, nullptr);
  for (int ziel = 1; ziel <= 4; ++ziel) {
    liste(*page, "DUE_auswahl", ziel);
    EXPECT_TRUE(immer->isEnabled()) << ziel;
    boxklick(immer);
    EXPECT_TRUE(immer->isChecked()) << ziel;
    liste(*page, "DUE_auswahl", 0);
    EXPECT_FALSE(immer->isEnabled()) << ziel;
    EXPECT_FALSE(immer->isChecked()) << ziel;
    boxklick(immer);
    EXPECT_FALSE(immer->isChecked()) << ziel;
  }
  // From one tag to the next ones the choice stays.
  liste(*page, "DUE_auswahl", 2);
  boxklick(immer);
  auto* auswahl = kind<QComboBox>(page, "DUE_auswahl");
  QTest::keyClick(auswahl, Qt::Key_Down);
  QTest::keyClick(auswahl, Qt::Key_Down);
  EXPECT_EQ(auswahl->currentText(), "Tag \"Kommentar\"");
  EXPECT_TRUE(immer->isEnabled());
  EXPECT_TRUE(immer->isChecked());
}

// " Testen" applies the scheme as the page sets it to the text the user enters: each case ticks
// steps and sets their parameters with clicks and keys, enters a text (empty: the suggestion)
// and names the message that follows.
struct RTestfall {
  const char* name;
  std::function<void(QWidget& page)> einstellen;
  const char* eingabe;  // empty: the suggested text as it stands
  TRecordingMessages::RKind art;
  const char* ergebnis;  // the result the information shows; for a warning its text
};

void PrintTo(const RTestfall& c, std::ostream* out) {
  *out << c.name;
}

class SchemeTestBox : public SchemePage, public ::testing::WithParamInterface<RTestfall> {};

TEST_P(SchemeTestBox, ShowsTheResultOfTheScheme) {
  const RTestfall& c = GetParam();
  make("a/one.mp3", mitid3v1("Waterloo", "ABBA"));
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  c.einstellen(*page);
  const auto before = baum(media.path());
  const RTestbox box = testen(page, c.eingabe);
  EXPECT_EQ(box.caption, "Bitte neue Abfrageposition eingeben:");
  EXPECT_EQ(box.prompt, "Bitte Testdateiname eingeben (muss nicht existieren)");
  EXPECT_EQ(box.vorschlag, beispiel);
  const std::string eingabe = *c.eingabe != '\0' ? c.eingabe : beispiel;
  if (c.art == TRecordingMessages::RKind::information) {
    ASSERT_EQ(texte(RKind::information).size(), 1u);
    EXPECT_EQ(texte(RKind::information).back(),
              "Dateiname ändern von auf:\n\r" + eingabe + "\n\r" + c.ergebnis);
    EXPECT_TRUE(texte(RKind::warning).empty());
  } else {
    ASSERT_EQ(texte(RKind::warning).size(), 1u);
    EXPECT_EQ(texte(RKind::warning).back(), c.ergebnis);
    EXPECT_TRUE(texte(RKind::information).empty());
  }
  // A test touches no file and records no run.
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_TRUE(laeufe().empty());
  EXPECT_EQ(pagehost::currentpage(seite), page);
}

constexpr auto hinweis = TRecordingMessages::RKind::information;

INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeTestBox,
    ::testing::Values(
        RTestfall{"NothingTicked", [](QWidget&) {}, "", hinweis, beispiel},
        // Brackets around numbers anywhere lose their brackets; the others stay.
        RTestfall{"NumberBracketsEverywhere",
                  [](QWidget& page) {
                    ticke(page, 7);
                    liste(page, "DUE_7b", 1);
                  },
                  "", hinweis, "01 - [Testartist] _ 02 _ Testtitel - 03{}"},
        // Only within the first three characters.
        RTestfall{"NumberBracketsInFront", [](QWidget& page) { ticke(page, 7); }, "", hinweis,
                  "01 - [Testartist] _ (02) _ Testtitel - 03{}"},
        RTestfall{"SeparatorsToHyphens", [](QWidget& page) { ticke(page, 3); }, "", hinweis,
                  "(01) - [Testartist] - (02) - Testtitel - 03{}"},
        // A required text left empty leaves its step out.
        RTestfall{"EmptyTextLeavesTheStepOut",
                  [](QWidget& page) {
                    ticke(page, 2);
                    ticke(page, 11);
                    ticke(page, 17);
                    tippe(page, "DUE_17a", "(");
                  },
                  "", hinweis, beispiel},
        RTestfall{"TextReplacedIgnoringCase",
                  [](QWidget& page) {
                    ticke(page, 2);
                    tippe(page, "DUE_2a", "TEST");
                    tippe(page, "DUE_2b", "My");
                  },
                  "", hinweis, "(01) - [Myartist] _ (02) _ Mytitel - 03{}"},
        RTestfall{"TextReplacedWithCase",
                  [](QWidget& page) {
                    ticke(page, 2);
                    boxklick(page.findChild<QCheckBox*>("DUE_2c"));
                    tippe(page, "DUE_2a", "TEST");
                    tippe(page, "DUE_2b", "My");
                  },
                  "", hinweis, beispiel},
        RTestfall{"LastCharacterTyped",
                  [](QWidget& page) {
                    ticke(page, 1);
                    liste(page, "DUE_1a", 1);
                    tippe(page, "DUE_1b", " ");
                    tippe(page, "DUE_1c", "+");
                  },
                  "", hinweis, "(01) - [Testartist] _ (02) _ Testtitel -+03{}"},
        RTestfall{"Digits",
                  [](QWidget& page) {
                    ticke(page, 5);
                    zahl(page, "DUE_5b", 3);
                  },
                  "Track 7", hinweis, "Track 007"},
        RTestfall{"SubtractFromTheLastNumber",
                  [](QWidget& page) {
                    ticke(page, 6);
                    liste(page, "DUE_6a", 1);
                    liste(page, "DUE_6c", 1);
                    zahl(page, "DUE_6b", 5);
                  },
                  "CD1 - 03", hinweis, "CD1 - -2"},
        RTestfall{"BeforeCapitals", [](QWidget& page) { ticke(page, 9); }, "MyFavouriteSong",
                  hinweis, "-My-Favourite-Song"},
        RTestfall{"EveryWordCapital",
                  [](QWidget& page) {
                    ticke(page, 10);
                    liste(page, "DUE_10a", 1);
                  },
                  "über den wolken", hinweis, "Über Den Wolken"},
        RTestfall{"InsertAndDeleteByPosition",
                  [](QWidget& page) {
                    ticke(page, 13);
                    zahl(page, "DUE_13a", 0);
                    tippe(page, "DUE_13b", "x");
                    ticke(page, 12);
                    zahl(page, "DUE_12a", 3);
                  },
                  "Größe", hinweis, "xGöße"},
        RTestfall{"AddAtTheEndSwapAndLinks",
                  [](QWidget& page) {
                    ticke(page, 11);
                    liste(page, "DUE_11a", 1);
                    tippe(page, "DUE_11b", " - www.example.com");
                    ticke(page, 14);
                    ticke(page, 15);
                  },
                  "Artist - Title", hinweis, "- Title - Artist"},
        // A number beyond 32 bits fails the scheme: a warning, with no result to show.
        RTestfall{"NumberTooLarge", [](QWidget& page) { ticke(page, 6); }, "Track 99999999999",
                  TRecordingMessages::RKind::warning, "Fehler beim Ändern des Dateinamens! ()"}),
    [](const ::testing::TestParamInfo<RTestfall>& info) { return std::string(info.param.name); });

// Cancelled, the test box shows nothing.
TEST_F(SchemePage, TestBoxCancelled) {
  make("a/one.mp3", mitid3v1("Waterloo", "ABBA"));
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  ticke(*page, 3);
  testen(page, "a_b", false);
  EXPECT_TRUE(texte(RKind::information).empty());
  EXPECT_TRUE(texte(RKind::warning).empty());
}

// The whole way for file names: only the name goes through the scheme; the preview lists the
// renames and changes nothing; the run does exactly those; undo takes them back.
TEST_F(SchemePage, NameRunWithPreviewThenUndo) {
  make("a/(01) intro_LIVE.flac", "flac bytes");
  // No extension, in a folder whose name has a dot: the name gains none.
  make("a/Disc.2/(02) outro", "plain bytes");
  make("a/03 Done.mp3", mitid3v1("Done", "ABBA"));
  const auto before = baum(media.path());
  TMainform main;
  // Every file type, so that the file without extension is in the list.
  auto* page = seite_(main, [](TDI_Verzeichniswahl& wahl) {
    boxklick(wahl.findChild<QCheckBox*>("cb_nurregistrierte"));
  });
  ASSERT_NE(page, nullptr);
  ticke(*page, 7);
  ticke(*page, 10);
  liste(*page, "DUE_10a", 1);

  const auto preview = vorschau(page);
  EXPECT_TRUE(texte(RKind::confirmation).empty());
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_TRUE(laeufe().empty());
  EXPECT_EQ(pagehost::currentpage(seite), page);
  const std::vector<RZeile> renames = {{"Umbenennen", qs(media.file("a/(01) intro_LIVE.flac")),
                                        qs(media.file("a/01 Intro_Live.flac")), ""},
                                       {"Umbenennen", qs(media.file("a/Disc.2/(02) outro")),
                                        qs(media.file("a/Disc.2/02 Outro")), ""}};
  auto planned = geplant(preview);
  std::sort(planned.begin(), planned.end(),
            [](const RZeile& a, const RZeile& b) { return a.von < b.von; });
  EXPECT_EQ(planned, renames);

  ASSERT_TRUE(beginnen(page, start));
  EXPECT_EQ(texte(RKind::confirmation).back(), "Wollen die gewählte Funktion jetzt starten?");
  EXPECT_TRUE(texte(RKind::warning).empty());
  EXPECT_TRUE(pollfor([] { return pagehost::currentpage(seite) == nullptr; }));
  EXPECT_EQ(namen(media.file("a")),
            (std::set<std::string>{"01 Intro_Live.flac", "Disc.2", "03 Done.mp3"}));
  EXPECT_EQ(namen(media.file("a/Disc.2")), (std::set<std::string>{"02 Outro"}));
  EXPECT_EQ(test::readfile(media.file("a/01 Intro_Live.flac")), "flac bytes");
  EXPECT_EQ(durchgefuehrt(), geplant(preview));

  EXPECT_TRUE(rueckgaengig(main).contains("Ändern von Dateinamen / Tags nach definiertem Schema"));
  EXPECT_EQ(baum(media.path()), before);
}

// A tag target: the field in both tags goes through the scheme; a file whose field does not
// change is not written (its bytes and time stay); the preview lists the same writes; undo gives
// the files back byte for byte.
TEST_F(SchemePage, TagRunWithPreviewThenUndo) {
  const std::string anders = make("a/one.mp3", mitid3v1("waterloo", "ABBA"));
  const std::string gleich = make("a/two.mp3", mitid3v1("SOS", "ABBA"));
  for (const std::string& datei : {anders, gleich}) {
    TFileTags tags;
    ASSERT_TRUE(tags.loadfromfile(datei, true));
    tags.advanced().supportedtags().Title = tags.simple().supportedtags().Title;
    tags.advanced().supportedtags().Artist = "ABBA";
    ASSERT_TRUE(tags.savetofile(datei, RTagRegel{}, true));
  }
  std::filesystem::last_write_time(
      gleich, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
  const auto alt = std::filesystem::last_write_time(gleich);
  const auto before = baum(media.path());
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  liste(*page, "DUE_auswahl", 1);
  ticke(*page, 10);
  liste(*page, "DUE_10a", 2);

  const auto preview = vorschau(page);
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_TRUE(laeufe().empty());
  ASSERT_EQ(geplant(preview).size(), 1u);
  EXPECT_EQ(geplant(preview).front().vorgang, vorgangstext(ROpArt::tags));
  EXPECT_EQ(geplant(preview).front().von, qs(anders));

  ASSERT_TRUE(beginnen(page, start));
  EXPECT_TRUE(texte(RKind::warning).empty());
  EXPECT_EQ(durchgefuehrt(), geplant(preview));
  TFileTags tags;
  ASSERT_TRUE(tags.loadfromfile(anders, true));
  EXPECT_EQ(tags.simple().supportedtags().Title, "WATERLOO");
  EXPECT_EQ(tags.advanced().supportedtags().Title, "WATERLOO");
  EXPECT_EQ(tags.advanced().supportedtags().Artist, "ABBA");
  EXPECT_EQ(test::readfile(gleich), before.at(gleich));
  EXPECT_EQ(std::filesystem::last_write_time(gleich), alt);

  EXPECT_TRUE(rueckgaengig(main).contains("Ändern von Dateinamen / Tags nach definiertem Schema"));
  EXPECT_EQ(baum(media.path()), before);
}

// With "auch unveränderte Tags rückschreiben" the unchanged field is written too; a field the
// scheme fails on keeps its value and its file is not written.
TEST_F(SchemePage, TagRunWritesUnchangedFieldsWhenAsked) {
  const std::string gleich = make("a/two.mp3", mitid3v1("SOS", "ABBA"));
  const std::string gross = make("a/three.mp3", mitid3v1("Song 99999999999", "ABBA"));
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  liste(*page, "DUE_auswahl", 1);
  boxklick(kind<QCheckBox>(page, "c_immerrueckschreiben"));
  ticke(*page, 6);
  const std::string vorher = test::readfile(gross);

  const auto preview = vorschau(page);
  const auto planned = geplant(preview);
  ASSERT_EQ(planned.size(), 1u);
  EXPECT_EQ(planned.front().vorgang, vorgangstext(ROpArt::tags));
  EXPECT_EQ(planned.front().von, qs(gleich));

  ASSERT_TRUE(beginnen(page, start));
  EXPECT_EQ(durchgefuehrt(), planned);
  EXPECT_EQ(test::readfile(gross), vorher);
  // The failure is logged in the status frame.
  auto* log = statusframewindow().findChild<QPlainTextEdit*>("log_memo");
  ASSERT_NE(log, nullptr);
  const QString protokoll = log->toPlainText();
  EXPECT_TRUE(protokoll.contains(qs(gross))) << ss(protokoll);
  EXPECT_TRUE(protokoll.contains("Fehler beim Ändern des Tags! (Song 99999999999)"))
      << ss(protokoll);
  EXPECT_FALSE(protokoll.contains(qs(gleich))) << ss(protokoll);
  TFileTags tags;
  ASSERT_TRUE(tags.loadfromfile(gross, true));
  EXPECT_EQ(tags.simple().supportedtags().Title, "Song 99999999999");
}

// Without files the start is refused before the question, for "Beginnen" and "Vorschau" alike.
TEST_F(SchemePage, RefusedWithoutFiles) {
  make("a/readme.txt", "no media");
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  ticke(*page, 8);
  abgelehnt(page, seite, start, RKind::information,
            "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!");
}

}  // namespace
}  // namespace kb::gui
