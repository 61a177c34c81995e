#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <set>

#include "app/rueckgaengig.h"
#include "dialogs/vorgangsliste.h"
#include "foundation/settings.h"
#include "functions/organise/undo.h"
#include "gui/organisesupport.h"
#include "pages/namenaustags.h"
#include "pages/tagsausnamen.h"
#include "tags/filetags.h"
#include "tags/tagdefinitions.h"

// The pages of file names from tags and tags from file names, driven as the user drives them:
// their controls and how they depend on each other, the start checks, runs with preview and undo.
namespace kb::gui {
namespace {

constexpr const char* namensseite = "TDI_funktion_dateinamenaustags";
constexpr const char* namensstart = "dateinamennachtragen_start";
constexpr const char* tagsseite = "TDI_funktion_tagsausdateinamen";
constexpr const char* tagsstart = "id3nachtragen_start";

const QStringList felder = {"", "Track", "Titel", "Artist", "Album", "Jahr", "Genre", "Kommentar"};

// Disabled in the colour of the window, as a field that does not count.
bool grau(const QWidget* feld) {
  return !feld->isEnabled() &&
         feld->palette().color(QPalette::Base) == feld->palette().color(QPalette::Window);
}
// Enabled in the colour of an edit.
bool normal(const QWidget* feld) {
  return feld->isEnabled() &&
         feld->palette().color(QPalette::Base) != feld->palette().color(QPalette::Window);
}

class NamingPages : public TOrganisierTest {
 protected:
  TDI_funktion_dateinamenaustags* namensseite_(TMainform& main) {
    return organisierseite<TDI_funktion_dateinamenaustags>(main, namensseite, namensstart);
  }
  TDI_funktion_tagsausdateinamen* tagsseite_(TMainform& main) {
    return organisierseite<TDI_funktion_tagsausdateinamen>(main, tagsseite, tagsstart);
  }
};

// ---- File names from tags ----

TEST_F(NamingPages, NamePageDefaultsAndTexts) {
  make("a/one.mp3", mitid3v1("Waterloo", "ABBA"));
  TMainform main;
  auto* page = namensseite_(main);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(pollfor([&] {
    return main.findChild<QGroupBox*>("grpMain")->title() == "Ändern von Dateinamen aus den Tags";
  }));
  EXPECT_TRUE(zeigt(page,
                    "Diese Funktion gibt allen Dateien einheitliche Dateinamen (benennt sie um) "
                    "sofern die Mediendateien Tags beinhalten."));
  EXPECT_TRUE(zeigt(page,
                    "(ist keiner der oben gewählten Einträge vorhanden, wird die Datei "
                    "übersprungen)"));
  auto* aufbau = page->findChild<QGroupBox*>();
  ASSERT_NE(aufbau, nullptr);
  EXPECT_EQ(aufbau->title(), "Aufbau der neuen Dateinamen:");

  const int vorgaben[] = {3, 2, 0, 0};
  for (int k = 0; k < 4; ++k) {
    auto* list = kind<QComboBox>(page, ("n_wahl" + std::to_string(k + 1)).c_str());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentIndex(), vorgaben[k]) << k;
    EXPECT_EQ(eintraege(list), felder) << k;
  }
  for (int k = 1; k <= 3; ++k) {
    auto* edit = kind<QLineEdit>(page, ("n_separator" + std::to_string(k)).c_str());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "-") << k;
    EXPECT_EQ(edit->maxLength(), 1) << k;
    // The first separator serves the default second field; the others wait, greyed.
    EXPECT_EQ(k == 1 ? normal(edit) : grau(edit), true) << k;
  }
  EXPECT_TRUE(kind<QLineEdit>(page, "n_starttext")->text().isEmpty());
  EXPECT_TRUE(kind<QLineEdit>(page, "n_stoptext")->text().isEmpty());
  for (const auto& [name, text] :
       {std::pair{"cbTrennermitLeerzeichen",
                  "Trenner mit Leerzeichen umschließen (davor und dahinter)"},
        std::pair{"cbauchwennnichtalle",
                  "Datei auch dann umbenennen, wenn nicht alle gewählten Informationen in den "
                  "Mediendateien vorhanden sind"}}) {
    auto* box = kind<QCheckBox>(page, name);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked()) << name;
    // The long texts wrap beside their box, and a click on them clicks it.
    auto* label = kind<QLabel>(page, (std::string(name) + "_text").c_str());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), text);
    EXPECT_TRUE(label->wordWrap());
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    EXPECT_TRUE(box->isChecked()) << name;
  }
  auto* nur = kind<QCheckBox>(page, "cbnurdateinamensrep");
  ASSERT_NE(nur, nullptr);
  EXPECT_FALSE(nur->isChecked());
  EXPECT_EQ(nur->text(), "Funktion nur ausführen wenn folgendes Zeichen im Dateinamen existiert:");
  EXPECT_EQ(kind<QLineEdit>(page, "nur_dateinamensrep_zeichen")->text(), "~");
  EXPECT_EQ(kind<QPushButton>(page, namensstart)->text(), "Beginnen");
  EXPECT_EQ(kind<QPushButton>(page, "vorschau")->text(), "Vorschau");
  // The page fits the main window: nothing of it is cut at the right.
  EXPECT_LE(page->minimumSizeHint().width(), page->width());
  EXPECT_LE(page->minimumSizeHint().height(), page->height());
}

// A field only follows a field; choosing one takes its separator into use with "-", emptying a
// list ends the scheme there.
TEST_F(NamingPages, NamePageChainsTheFieldsAndSeparators) {
  make("a/one.mp3", mitid3v1("Waterloo", "ABBA"));
  TMainform main;
  auto* page = namensseite_(main);
  ASSERT_NE(page, nullptr);
  QComboBox* wahl[4];
  QLineEdit* trenner[3];
  for (int k = 0; k < 4; ++k) {
    wahl[k] = kind<QComboBox>(page, ("n_wahl" + std::to_string(k + 1)).c_str());
    ASSERT_NE(wahl[k], nullptr);
  }
  for (int k = 0; k < 3; ++k) {
    trenner[k] = kind<QLineEdit>(page, ("n_separator" + std::to_string(k + 1)).c_str());
    ASSERT_NE(trenner[k], nullptr);
  }

  // The fourth list without a third field: taken back.
  waehle(wahl[3], 4);
  EXPECT_EQ(wahl[3]->currentIndex(), 0);
  EXPECT_TRUE(grau(trenner[2]));

  // A separator typed by the user, then a third field: its own separator comes with "-".
  eintippen(trenner[0], "+");
  waehle(wahl[2], 4);
  ASSERT_EQ(wahl[2]->currentIndex(), 4);
  EXPECT_TRUE(normal(trenner[1]));
  EXPECT_EQ(trenner[1]->text(), "-");
  EXPECT_EQ(trenner[0]->text(), "+");
  waehle(wahl[3], 5);
  ASSERT_EQ(wahl[3]->currentIndex(), 5);
  EXPECT_TRUE(normal(trenner[2]));

  // Emptying the second list ends the scheme after the first field.
  waehle(wahl[1], 0);
  EXPECT_EQ(wahl[0]->currentIndex(), 3);
  EXPECT_EQ(wahl[2]->currentIndex(), 0);
  EXPECT_EQ(wahl[3]->currentIndex(), 0);
  for (QLineEdit* edit : trenner) EXPECT_TRUE(grau(edit)) << ss(edit->objectName());
  // The third list cannot follow an empty second one.
  waehle(wahl[2], 2);
  EXPECT_EQ(wahl[2]->currentIndex(), 0);
  EXPECT_TRUE(grau(trenner[1]));

  // The second field again: its separator is "-", whatever was typed before.
  waehle(wahl[1], 2);
  EXPECT_TRUE(normal(trenner[0]));
  EXPECT_EQ(trenner[0]->text(), "-");
  EXPECT_TRUE(grau(trenner[1]));
}

// What the user sets on the page is what the run does: each case sets controls with clicks and
// keys and names the files the folder then holds.
struct RNamensfall {
  const char* name;
  std::function<void(QWidget& page)> einstellen;
  std::set<std::string> danach;
};

void PrintTo(const RNamensfall& c, std::ostream* out) {
  *out << c.name;
}

class NameRuns : public NamingPages, public ::testing::WithParamInterface<RNamensfall> {};

TEST_P(NameRuns, RenameAsSet) {
  const RNamensfall& c = GetParam();
  make("a/one.mp3", mitid3v1("Waterloo", "ABBA", 3));
  make("a/two~.mp3", mitid3v1("", "ABBA"));
  TMainform main;
  auto* page = namensseite_(main);
  ASSERT_NE(page, nullptr);
  c.einstellen(*page);
  ASSERT_TRUE(beginnen(page, namensstart));
  EXPECT_EQ(texte(RKind::confirmation).back(), "Wollen Sie jetzt wirklich beginnen?");
  EXPECT_EQ(namen(media.file("a")), c.danach);
}

void box(QWidget& page, const char* name) {
  boxklick(page.findChild<QCheckBox*>(name));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameRuns,
    ::testing::Values(
        // The file without title keeps its name.
        RNamensfall{"Defaults", [](QWidget&) {}, {"ABBA-Waterloo.mp3", "two~.mp3"}},
        RNamensfall{"Spaced",
                    [](QWidget& page) { box(page, "cbTrennermitLeerzeichen"); },
                    {"ABBA - Waterloo.mp3", "two~.mp3"}},
        RNamensfall{"AlsoIncomplete",
                    [](QWidget& page) { box(page, "cbauchwennnichtalle"); },
                    {"ABBA-Waterloo.mp3", "ABBA.mp3"}},
        RNamensfall{"OnlyWithCharacter",
                    [](QWidget& page) {
                      box(page, "cbauchwennnichtalle");
                      box(page, "cbnurdateinamensrep");
                    },
                    {"one.mp3", "ABBA.mp3"}},
        RNamensfall{"TextsAndTrack",
                    [](QWidget& page) {
                      eintippen(page.findChild<QLineEdit*>("n_starttext"), "CD ");
                      eintippen(page.findChild<QLineEdit*>("n_stoptext"), " (live)");
                      waehle(page.findChild<QComboBox*>("n_wahl1"), 1);
                      waehle(page.findChild<QComboBox*>("n_wahl3"), 3);
                      eintippen(page.findChild<QLineEdit*>("n_separator2"), "_");
                    },
                    {"CD 03-Waterloo_ABBA (live).mp3", "two~.mp3"}}),
    [](const ::testing::TestParamInfo<RNamensfall>& info) { return std::string(info.param.name); });

// The whole way: the preview lists the renames and changes nothing; the run does exactly those;
// the menu entry names the run and takes it back, byte for byte.
TEST_F(NamingPages, NameRunWithPreviewThenUndo) {
  make("a/one.mp3", mitid3v1("Waterloo", "ABBA"));
  make("a/two.mp3", mitid3v1("Waterloo", "ABBA"));
  make("a/three.mp3", mitid3v1("SOS", "ABBA"));
  const auto before = baum(media.path());
  TMainform main;
  auto* page = namensseite_(main);
  ASSERT_NE(page, nullptr);

  const auto preview = vorschau(page);
  EXPECT_TRUE(texte(RKind::confirmation).empty());
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_TRUE(laeufe().empty());
  EXPECT_EQ(pagehost::currentpage(namensseite), page);
  // The two files of the same tags: the second gets a counter, whichever comes first.
  std::set<QString> ziele;
  for (const RZeile& row : geplant(preview)) {
    EXPECT_EQ(row.vorgang, "Umbenennen");
    if (row.von == qs(media.file("a/three.mp3"))) {
      EXPECT_EQ(row.nach, qs(media.file("a/ABBA-SOS.mp3")));
    }
    ziele.insert(row.nach);
  }
  EXPECT_EQ(ziele, (std::set<QString>{qs(media.file("a/ABBA-Waterloo.mp3")),
                                      qs(media.file("a/ABBA-Waterloo(1).mp3")),
                                      qs(media.file("a/ABBA-SOS.mp3"))}));

  ASSERT_TRUE(beginnen(page, namensstart));
  EXPECT_TRUE(texte(RKind::warning).empty());
  EXPECT_FALSE(pagehost::functionactive());
  EXPECT_TRUE(pollfor([] { return pagehost::currentpage(namensseite) == nullptr; }));
  EXPECT_EQ(namen(media.file("a")),
            (std::set<std::string>{"ABBA-Waterloo.mp3", "ABBA-Waterloo(1).mp3", "ABBA-SOS.mp3"}));
  EXPECT_EQ(test::readfile(media.file("a/ABBA-SOS.mp3")), mitid3v1("SOS", "ABBA"));
  EXPECT_EQ(durchgefuehrt(), geplant(preview));

  EXPECT_TRUE(rueckgaengig(main).contains("Ändern von Dateinamen aus den Tags"));
  EXPECT_EQ(baum(media.path()), before);
}

// The replacement character of the settings stands for what no file name may hold.
TEST_F(NamingPages, NameRunReplacesWithTheSettingsCharacter) {
  make("a/one.mp3", mitid3v1("Who?", "ABBA"));
  settings().replacefilechar = "_";
  TMainform main;
  auto* page = namensseite_(main);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(beginnen(page, namensstart));
  settings().replacefilechar = " ";
  EXPECT_EQ(namen(media.file("a")), (std::set<std::string>{"ABBA-Who_.mp3"}));
}

// ---- Tags from file names ----

TEST_F(NamingPages, TagPageDefaultsAndTexts) {
  make("a/one.mp3", mitid3v1("", ""));
  TMainform main;
  auto* page = tagsseite_(main);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(pollfor([&] {
    return main.findChild<QGroupBox*>("grpMain")->title() ==
           "Eintragen von ID3-Tags / aus Dateinamen";
  }));
  EXPECT_TRUE(zeigt(page,
                    "Diese Funktion ermöglicht es den Dateinamen zu zerlegen und in die Tags "
                    "einzutragen. Zusätzlich können weitere Tags mit festgelegten Werden bestückt "
                    "werden."));
  const int vorgaben[] = {2, 3, 0, 0};
  for (int k = 0; k < 4; ++k) {
    auto* list = kind<QComboBox>(page, ("wahl" + std::to_string(k + 1)).c_str());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentIndex(), vorgaben[k]) << k;
    EXPECT_EQ(eintraege(list), felder) << k;
  }
  for (const char* name : {"Separator1", "separator2", "separator3"}) {
    auto* edit = kind<QLineEdit>(page, name);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "-") << name;
    EXPECT_EQ(edit->maxLength(), 1) << name;
  }
  auto* sonst = kind<QComboBox>(page, "wahlsonst");
  ASSERT_NE(sonst, nullptr);
  EXPECT_EQ(sonst->currentText(), "Titel");
  EXPECT_TRUE(
      zeigt(page, "Wenn überhaupt kein Separator gefunden werden kann, Ergebniss speichern in "));

  struct RBox {
    const char* name;
    const char* text;
    bool an;
  };
  for (const RBox& b : {
           RBox{"id3ausdateiname",
                "Dateinamen nach folgendem Schema zerlegten Dateinamen und in Tag eintragen:",
                false},
           RBox{"cbSeperatorennurgueltigwennLeerzeichen",
                "Seperatoren nur gültig mit Leerzeichen davor und dahinter", false},
           RBox{"verzalsalbumeintragen",
                "letzte Verzeichnisebene als Album eintragen (wenn CDxx / DISCxx dann vorletzte "
                "Ebene)",
                false},
           RBox{"tagmerge",
                "neue Informationen mit vorhandenen Tags zusammenführen (nur neue Felder "
                "überschreiben)",
                true},
           RBox{"album_eintragen", "Album eintragen", false},
           RBox{"genre_eintragen", "Genre eintragen", false},
           RBox{"Cover_eintragen", "Cover eintragen", false},
           RBox{"gruppewertung_eintragen", "Wertung", false},
           RBox{"Jahr_eintragen", "Jahr", false},
           RBox{"id3v2erstellen", "zusätzlich ID3v2 Tag erzeugen", true},
           RBox{"id3v2loeschen", "ggf. vorhandene ID3v2-Tags entfernen", false},
       }) {
    auto* box = kind<QCheckBox>(page, b.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isChecked(), b.an) << b.name;
    // A long text wraps in a label beside its box.
    auto* label = page->findChild<QLabel*>(QString(b.name) + "_text");
    EXPECT_EQ(label != nullptr ? label->text() : box->text(), b.text) << b.name;
  }
  EXPECT_TRUE(zeigt(page, "und Gruppe "));
  EXPECT_TRUE(zeigt(page, "eintragen"));

  // The fixed values wait greyed; the cover's source is already there.
  for (const char* name : {"E_album", "e_Cover", "e_gruppe", "e_jahr"})
    EXPECT_TRUE(grau(kind<QLineEdit>(page, name))) << name;
  EXPECT_TRUE(grau(kind<QComboBox>(page, "E_genre")));
  EXPECT_TRUE(grau(kind<QSpinBox>(page, "e_wertung")));
  EXPECT_EQ(kind<QLineEdit>(page, "e_Cover")->text(), "<firstimageinfolder>");
  auto* wertung = kind<QSpinBox>(page, "e_wertung");
  EXPECT_EQ(wertung->value(), 1);
  EXPECT_EQ(wertung->minimum(), 1);
  EXPECT_EQ(wertung->maximum(), 5);
  EXPECT_EQ(kind<QPushButton>(page, "btnCoverAuto")->text(), "erste im Ordner");
  EXPECT_EQ(kind<QPushButton>(page, "btnCoverwaehlen")->text(), "wählen");
  EXPECT_EQ(kind<QPushButton>(page, tagsstart)->text(), "Beginnen");

  // The genres: an empty item, then the genres of the simple tag in alphabetical order.
  auto* genre = kind<QComboBox>(page, "E_genre");
  ASSERT_NE(genre, nullptr);
  EXPECT_TRUE(genre->isEditable());
  EXPECT_TRUE(genre->currentText().isEmpty());
  const QStringList genres = eintraege(genre);
  ASSERT_EQ(genres.size(), 149);
  EXPECT_TRUE(genres.front().isEmpty());
  QStringList erwartet;
  for (std::string_view g : id3genres) erwartet << qs(std::string(g));
  QStringList gezeigt = genres.mid(1);
  EXPECT_TRUE(
      std::is_sorted(gezeigt.begin(), gezeigt.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
      }));
  erwartet.sort();
  gezeigt.sort();
  EXPECT_EQ(gezeigt, erwartet);
  EXPECT_LE(page->minimumSizeHint().height(), page->height());
  EXPECT_LE(page->minimumSizeHint().width(), page->width());
}

// Each box of a fixed value takes its edits into use; cleared, it greys and empties them.
TEST_F(NamingPages, TagPageBoxesTakeTheirEditsIntoUse) {
  make("a/one.mp3", mitid3v1("", ""));
  TMainform main;
  auto* page = tagsseite_(main);
  ASSERT_NE(page, nullptr);
  for (const auto& [boxname, editname] :
       {std::pair{"album_eintragen", "E_album"}, std::pair{"Cover_eintragen", "e_Cover"},
        std::pair{"Jahr_eintragen", "e_jahr"}, std::pair{"gruppewertung_eintragen", "e_gruppe"}}) {
    auto* b = kind<QCheckBox>(page, boxname);
    auto* edit = kind<QLineEdit>(page, editname);
    ASSERT_TRUE(b && edit);
    boxklick(b);
    ASSERT_TRUE(b->isChecked()) << boxname;
    EXPECT_TRUE(normal(edit)) << editname;
    eintippen(edit, "1999");
    boxklick(b);
    EXPECT_TRUE(grau(edit)) << editname;
    EXPECT_TRUE(edit->text().isEmpty()) << editname;
  }
  // The cover's buttons go with its edit.
  auto* cover = kind<QCheckBox>(page, "Cover_eintragen");
  EXPECT_FALSE(kind<QPushButton>(page, "btnCoverAuto")->isEnabled());
  EXPECT_FALSE(kind<QPushButton>(page, "btnCoverwaehlen")->isEnabled());
  boxklick(cover);
  EXPECT_TRUE(kind<QPushButton>(page, "btnCoverAuto")->isEnabled());
  EXPECT_TRUE(kind<QPushButton>(page, "btnCoverwaehlen")->isEnabled());

  // The genre: typed freely up to 25 characters; the box loses the choice either way.
  auto* genrebox = kind<QCheckBox>(page, "genre_eintragen");
  auto* genre = kind<QComboBox>(page, "E_genre");
  boxklick(genrebox);
  EXPECT_TRUE(normal(genre));
  eintippen(genre->lineEdit(), "A genre far longer than it may be");
  EXPECT_EQ(genre->currentText(), "A genre far longer than i");
  boxklick(genrebox);
  EXPECT_TRUE(grau(genre));
  EXPECT_TRUE(genre->currentText().isEmpty());
  boxklick(genrebox);
  EXPECT_TRUE(genre->currentText().isEmpty());

  // The rating returns to 1 when its box is cleared.
  auto* gruppe = kind<QCheckBox>(page, "gruppewertung_eintragen");
  auto* wertung = kind<QSpinBox>(page, "e_wertung");
  boxklick(gruppe);
  EXPECT_TRUE(normal(wertung));
  wertung->setFocus();
  QTest::keyClick(wertung, Qt::Key_Up);
  QTest::keyClick(wertung, Qt::Key_Up);
  EXPECT_EQ(wertung->value(), 3);
  boxklick(gruppe);
  EXPECT_EQ(wertung->value(), 1);
  EXPECT_TRUE(grau(wertung));
}

// Rating and group live only in the advanced tag; removing the advanced tag goes only without
// writing one.
TEST_F(NamingPages, TagPageAdvancedTagBoxes) {
  make("a/one.mp3", mitid3v1("", ""));
  TMainform main;
  auto* page = tagsseite_(main);
  ASSERT_NE(page, nullptr);
  auto* erstellen = kind<QCheckBox>(page, "id3v2erstellen");
  auto* loeschen = kind<QCheckBox>(page, "id3v2loeschen");
  auto* gruppe = kind<QCheckBox>(page, "gruppewertung_eintragen");
  ASSERT_TRUE(erstellen && loeschen && gruppe);

  // While the advanced tag is written, it is not removed.
  boxklick(loeschen);
  EXPECT_FALSE(loeschen->isChecked());

  boxklick(gruppe);
  ASSERT_TRUE(gruppe->isChecked());
  eintippen(kind<QLineEdit>(page, "e_gruppe"), "Pop");
  // No advanced tag: removing it is offered at once, rating and group are gone.
  boxklick(erstellen);
  EXPECT_FALSE(erstellen->isChecked());
  EXPECT_TRUE(loeschen->isChecked());
  EXPECT_FALSE(gruppe->isChecked());
  EXPECT_TRUE(kind<QLineEdit>(page, "e_gruppe")->text().isEmpty());
  EXPECT_TRUE(grau(kind<QLineEdit>(page, "e_gruppe")));
  boxklick(gruppe);
  EXPECT_FALSE(gruppe->isChecked());
  EXPECT_TRUE(grau(kind<QSpinBox>(page, "e_wertung")));
  // Without an advanced tag the removal is the user's choice.
  boxklick(loeschen);
  EXPECT_FALSE(loeschen->isChecked());
  boxklick(loeschen);
  EXPECT_TRUE(loeschen->isChecked());

  boxklick(erstellen);
  EXPECT_TRUE(erstellen->isChecked());
  EXPECT_FALSE(loeschen->isChecked());
  boxklick(gruppe);
  EXPECT_TRUE(gruppe->isChecked());
}

// "erste im Ordner" tells what it means; "wählen" offers pictures and takes the chosen one.
TEST_F(NamingPages, TagPageCoverButtons) {
  make("a/one.mp3", mitid3v1("", ""));
  TMainform main;
  auto* page = tagsseite_(main);
  ASSERT_NE(page, nullptr);
  boxklick(kind<QCheckBox>(page, "Cover_eintragen"));
  auto* edit = kind<QLineEdit>(page, "e_Cover");
  ASSERT_NE(edit, nullptr);

  QStringList filter;
  QString gewaehlt = "/pictures/front.png";
  page->coverwaehlen = [&](QWidget*, const QString& f) {
    filter << f;
    return gewaehlt;
  };
  klick(page, "btnCoverwaehlen");
  EXPECT_EQ(edit->text(), "/pictures/front.png");
  ASSERT_EQ(filter.size(), 1);
  EXPECT_EQ(filter.front(),
            "Coverbild (*.jpg *.jpeg *.png *.bmp);;JPEG-Grafikdatei (*.jpg) (*.jpg *.jpeg);;"
            "Portable Network Graphics (*.png) (*.png);;Bitmaps (*.bmp) (*.bmp)");
  // Cancelled: the edit keeps its picture.
  gewaehlt.clear();
  klick(page, "btnCoverwaehlen");
  EXPECT_EQ(edit->text(), "/pictures/front.png");

  klick(page, "btnCoverAuto");
  EXPECT_EQ(edit->text(), "<firstimageinfolder>");
  ASSERT_FALSE(texte(RKind::information).empty());
  EXPECT_EQ(texte(RKind::information).back(),
            "Die Autocover Funktion übernimmt die erste gefundene Bilddatei im Ordner der "
            "Mediendatei als Cover.\rAlternativ können Sie auch einen Dateinamen angeben (z.B. "
            "Cover.jpg)");
}

// The tags the page sets, read back from the file: the name cut by the scheme, a typed album,
// the year kept from the old tag, rating, group and a chosen cover; the preview lists the same
// writes; undo gives the file back byte for byte.
TEST_F(NamingPages, TagRunWithPreviewThenUndo) {
  const std::string datei = make("a/Waterloo - ABBA.mp3", mitid3v1("Old", "Someone"));
  const std::string bild = target.file("front.png");
  // A picture as the tag reader takes it: not too small to be one.
  std::string bytes;
  for (int k = 0; k < 300; ++k) bytes += static_cast<char>(k * 7);
  test::writefile(bild, bytes);
  const auto before = baum(media.path());
  TMainform main;
  auto* page = tagsseite_(main);
  ASSERT_NE(page, nullptr);
  boxklick(kind<QCheckBox>(page, "id3ausdateiname"));
  boxklick(kind<QCheckBox>(page, "album_eintragen"));
  eintippen(kind<QLineEdit>(page, "E_album"), "Gold");
  boxklick(kind<QCheckBox>(page, "gruppewertung_eintragen"));
  auto* wertung = kind<QSpinBox>(page, "e_wertung");
  wertung->setFocus();
  QTest::keyClick(wertung, Qt::Key_Up);
  eintippen(kind<QLineEdit>(page, "e_gruppe"), "Pop");
  boxklick(kind<QCheckBox>(page, "Cover_eintragen"));
  page->coverwaehlen = [&](QWidget*, const QString&) { return qs(bild); };
  klick(page, "btnCoverwaehlen");

  const auto preview = vorschau(page);
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_TRUE(laeufe().empty());
  ASSERT_EQ(geplant(preview).size(), 1u);
  EXPECT_EQ(geplant(preview).front().vorgang, vorgangstext(ROpArt::tags));
  EXPECT_EQ(geplant(preview).front().von, qs(datei));

  ASSERT_TRUE(beginnen(page, tagsstart));
  EXPECT_EQ(texte(RKind::confirmation).back(), "Wollen die gewählte Funktion jetzt starten?");
  EXPECT_TRUE(texte(RKind::warning).empty());
  EXPECT_TRUE(pollfor([] { return pagehost::currentpage(tagsseite) == nullptr; }));
  EXPECT_EQ(durchgefuehrt(), geplant(preview));

  TFileTags tags;
  ASSERT_TRUE(tags.loadfromfile(datei, true));
  ASSERT_TRUE(tags.present(RTagArt::einfach));
  ASSERT_TRUE(tags.present(RTagArt::erweitert));
  const RSimpleTags& v1 = tags.simple().supportedtags();
  const RAdvancedTags& v2 = tags.advanced().supportedtags();
  for (const auto& [feld, v1wert, v2wert] :
       {std::tuple{"title", v1.Title, v2.Title}, std::tuple{"artist", v1.Artist, v2.Artist},
        std::tuple{"album", v1.Album, v2.Album}}) {
    EXPECT_EQ(v1wert, v2wert) << feld;
  }
  EXPECT_EQ(v2.Title, "Waterloo");
  EXPECT_EQ(v2.Artist, "ABBA");
  EXPECT_EQ(v2.Album, "Gold");
  EXPECT_EQ(v1.Year, "2026");
  EXPECT_EQ(v2.v_rating, 2);
  EXPECT_EQ(v2.v_groups, "Pop");
  ASSERT_EQ(tags.advanced().Covers().size(), 1u);
  EXPECT_EQ(tags.advanced().Covers().front().CoverType, 3);
  const Tbytes& stream = *tags.advanced().Covers().front().CoverStream;
  EXPECT_EQ(std::string(stream.begin(), stream.end()), bytes);

  EXPECT_TRUE(rueckgaengig(main).contains("Eintragen von ID3-Tags / aus Dateinamen"));
  EXPECT_EQ(baum(media.path()), before);
}

// What the user sets on the tag page is what the run writes: each case sets controls with clicks
// and keys; the file in a disc folder of the album "Gold" has both tags (title "Old", artist
// "Someone", album "Album", year 2026) before.
struct RTagfall {
  const char* name;
  std::function<void(QWidget& page)> einstellen;
  // The fields as read back (the advanced tag's where it has them), and the simple tag's title.
  const char *titel, *artist, *album, *jahr, *genre, *v1titel;
  bool erweitert;  // an advanced tag is in the file
};

void PrintTo(const RTagfall& c, std::ostream* out) {
  *out << c.name;
}

class TagRuns : public NamingPages, public ::testing::WithParamInterface<RTagfall> {};

TEST_P(TagRuns, WriteAsSet) {
  const RTagfall& c = GetParam();
  const std::string datei = make("a/Gold/CD2/Waterloo - ABBA-Live.mp3", mitid3v1("Old", "Someone"));
  {
    TFileTags tags;
    ASSERT_TRUE(tags.loadfromfile(datei, true));
    RAdvancedTags& v2 = tags.advanced().supportedtags();
    v2.Title = "Old";
    v2.Artist = "Someone";
    v2.Album = "Album";
    v2.Year = "2026";
    ASSERT_TRUE(tags.savetofile(datei, RTagRegel{}, true));
  }
  TMainform main;
  auto* page = tagsseite_(main);
  ASSERT_NE(page, nullptr);
  c.einstellen(*page);
  ASSERT_TRUE(beginnen(page, tagsstart));
  EXPECT_TRUE(texte(RKind::warning).empty());

  TFileTags tags;
  ASSERT_TRUE(tags.loadfromfile(datei, true));
  EXPECT_EQ(tags.wert(RTagFeld::titel), c.titel);
  EXPECT_EQ(tags.wert(RTagFeld::interpret), c.artist);
  EXPECT_EQ(tags.wert(RTagFeld::album), c.album);
  EXPECT_EQ(tags.wert(RTagFeld::jahr), c.jahr);
  EXPECT_EQ(tags.wert(RTagFeld::genre), c.genre);
  EXPECT_EQ(tags.simple().supportedtags().Title, c.v1titel);
  EXPECT_EQ(tags.present(RTagArt::erweitert), c.erweitert);
}

void zerlegen(QWidget& page) {
  boxklick(page.findChild<QCheckBox*>("id3ausdateiname"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TagRuns,
    ::testing::Values(
        // Text after the second separator goes to a field left empty, and is dropped.
        RTagfall{"Split", zerlegen, "Waterloo", "ABBA", "Album", "2026", "", "Waterloo", true},
        RTagfall{"BlankRule",
                 [](QWidget& page) {
                   zerlegen(page);
                   boxklick(page.findChild<QCheckBox*>("cbSeperatorennurgueltigwennLeerzeichen"));
                 },
                 "Waterloo", "ABBA-Live", "Album", "2026", "", "Waterloo", true},
        RTagfall{"NoSeparatorFallback",
                 [](QWidget& page) {
                   zerlegen(page);
                   eintippen(page.findChild<QLineEdit*>("Separator1"), "#");
                   waehle(page.findChild<QComboBox*>("wahlsonst"), 4);
                 },
                 "Old", "Someone", "Waterloo - ABBA-Live", "2026", "", "Old", true},
        RTagfall{
            "AlbumFromFolder",
            [](QWidget& page) { boxklick(page.findChild<QCheckBox*>("verzalsalbumeintragen")); },
            "Old", "Someone", "Gold", "2026", "", "Old", true},
        RTagfall{"TypedAlbumWinsGenreYear",
                 [](QWidget& page) {
                   boxklick(page.findChild<QCheckBox*>("verzalsalbumeintragen"));
                   boxklick(page.findChild<QCheckBox*>("album_eintragen"));
                   eintippen(page.findChild<QLineEdit*>("E_album"), "Arrival");
                   boxklick(page.findChild<QCheckBox*>("genre_eintragen"));
                   eintippen(page.findChild<QComboBox*>("E_genre")->lineEdit(), "Disco");
                   boxklick(page.findChild<QCheckBox*>("Jahr_eintragen"));
                   eintippen(page.findChild<QLineEdit*>("e_jahr"), "1974");
                 },
                 "Old", "Someone", "Arrival", "1974", "Disco", "Old", true},
        RTagfall{"NoMerge",
                 [](QWidget& page) {
                   zerlegen(page);
                   boxklick(page.findChild<QCheckBox*>("tagmerge"));
                 },
                 "Waterloo", "ABBA", "", "", "", "Waterloo", true},
        // Without an advanced tag written, the one there is removed, as the page offers.
        RTagfall{"NoAdvancedRemovesIt",
                 [](QWidget& page) {
                   zerlegen(page);
                   boxklick(page.findChild<QCheckBox*>("id3v2erstellen"));
                 },
                 "Waterloo", "ABBA", "Album", "2026", "", "Waterloo", false},
        RTagfall{"NoAdvancedKeepsIt",
                 [](QWidget& page) {
                   zerlegen(page);
                   boxklick(page.findChild<QCheckBox*>("id3v2erstellen"));
                   boxklick(page.findChild<QCheckBox*>("id3v2loeschen"));
                 },
                 "Old", "Someone", "Album", "2026", "", "Waterloo", true}),
    [](const ::testing::TestParamInfo<RTagfall>& info) { return std::string(info.param.name); });

// The text encoding of the advanced tag follows "UnicodeTagsErzeugen" of the settings.
struct RUnicode {
  bool unicode;
  char kodierung;  // the encoding byte of the title frame
};

void PrintTo(const RUnicode& c, std::ostream* out) {
  *out << (c.unicode ? "unicode" : "ansi");
}

class TagRunEncoding : public NamingPages, public ::testing::WithParamInterface<RUnicode> {};

TEST_P(TagRunEncoding, FollowsTheSetting) {
  const RUnicode& c = GetParam();
  const std::string datei = make("a/Wäterloo - ABBA.mp3", test::mpegframes(4));
  settings().unicodetagserzeugen = c.unicode;
  TMainform main;
  auto* page = tagsseite_(main);
  ASSERT_NE(page, nullptr);
  boxklick(kind<QCheckBox>(page, "id3ausdateiname"));
  const bool fertig = beginnen(page, tagsstart);
  settings().unicodetagserzeugen = true;
  ASSERT_TRUE(fertig);
  const std::string inhalt = test::readfile(datei);
  const std::size_t titel = inhalt.find("TIT2");
  ASSERT_NE(titel, std::string::npos);
  ASSERT_GT(inhalt.size(), titel + 10);
  EXPECT_EQ(inhalt[titel + 10], c.kodierung);
}

INSTANTIATE_TEST_SUITE_P(Settings, TagRunEncoding,
                         ::testing::Values(RUnicode{true, 1}, RUnicode{false, 0}),
                         [](const ::testing::TestParamInfo<RUnicode>& info) {
                           return std::string(info.param.unicode ? "Unicode" : "Ansi");
                         });

// ---- Both ----

// A refused start: the check's message in its kind for "Beginnen" and "Vorschau" alike, before
// any question, and nothing changed.
struct RPruefung {
  const char* name;
  const char* funktion;
  const char* start;
  std::function<void(QWidget&)> einstellen;
  TRecordingMessages::RKind art;
  const char* text;
};

void PrintTo(const RPruefung& c, std::ostream* out) {
  *out << c.name;
}

class NamingStartCheck : public NamingPages, public ::testing::WithParamInterface<RPruefung> {};

TEST_P(NamingStartCheck, RefusesWithTheMessageOfTheCheck) {
  const RPruefung& c = GetParam();
  make("a/Waterloo - ABBA.mp3", mitid3v1("Waterloo", "ABBA"));
  TMainform main;
  auto* page = organisierseite<TOrganisierseite>(main, c.funktion, c.start);
  ASSERT_NE(page, nullptr);
  c.einstellen(*page);
  abgelehnt(page, c.funktion, c.start, c.art, c.text);
}

void leere(QWidget& page, const char* name) {
  eintippen(page.findChild<QLineEdit*>(name), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamingStartCheck,
    ::testing::Values(
        RPruefung{"NameSeparatorMissing", namensseite, namensstart,
                  [](QWidget& page) { leere(page, "n_separator1"); },
                  TRecordingMessages::RKind::warning,
                  "Einer der benötigten Separatoren wurde nicht angegeben !"},
        RPruefung{"NameThirdSeparatorMissing", namensseite, namensstart,
                  [](QWidget& page) {
                    waehle(page.findChild<QComboBox*>("n_wahl3"), 4);
                    waehle(page.findChild<QComboBox*>("n_wahl4"), 5);
                    leere(page, "n_separator3");
                  },
                  TRecordingMessages::RKind::warning,
                  "Einer der benötigten Separatoren wurde nicht angegeben !"},
        RPruefung{"RepairCharacterTwo", namensseite, namensstart,
                  [](QWidget& page) {
                    boxklick(page.findChild<QCheckBox*>("cbnurdateinamensrep"));
                    eintippen(page.findChild<QLineEdit*>("nur_dateinamensrep_zeichen"), "~~");
                  },
                  TRecordingMessages::RKind::warning,
                  "Für die Option \"Nur Dateinamensreparatur\" müssen Sie genau ein Zeichen "
                  "wählen!"},
        RPruefung{"RepairCharacterNone", namensseite, namensstart,
                  [](QWidget& page) {
                    boxklick(page.findChild<QCheckBox*>("cbnurdateinamensrep"));
                    leere(page, "nur_dateinamensrep_zeichen");
                  },
                  TRecordingMessages::RKind::warning,
                  "Für die Option \"Nur Dateinamensreparatur\" müssen Sie genau ein Zeichen "
                  "wählen!"},
        RPruefung{"TagSeparatorMissing", tagsseite, tagsstart,
                  [](QWidget& page) { leere(page, "Separator1"); },
                  TRecordingMessages::RKind::warning,
                  "Einer der benötigten Separatoren wurde nicht angegeben !"},
        RPruefung{"TagThirdFieldWithoutSeparator", tagsseite, tagsstart,
                  [](QWidget& page) {
                    leere(page, "separator2");
                    waehle(page.findChild<QComboBox*>("wahl3"), 4);
                  },
                  TRecordingMessages::RKind::warning,
                  "Einer der benötigten Separatoren wurde nicht angegeben !"}),
    [](const ::testing::TestParamInfo<RPruefung>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kb::gui
