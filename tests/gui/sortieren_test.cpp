#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <map>

#include "app/mainform.h"
#include "app/mainprogram.h"
#include "app/rueckgaengig.h"
#include "common/pagehost.h"
#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "common/statusframe.h"
#include "dialogs/vorgangsliste.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/toolbox.h"
#include "functions/organise/undo.h"
#include "gui/assistantsupport.h"
#include "gui/guisupport.h"
#include "gui/organisesupport.h"
#include "pages/sortseite.h"
#include "processing/programstart.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

// The two pages that sort files into folders, their preview and the menu entry that takes the
// last run back, driven as the user drives them.
namespace kb::gui {
namespace {

using RKind = TRecordingMessages::RKind;

constexpr const char* tagsseite = "TDI_funktion_sortierennachtags";
constexpr const char* namensseite = "TDI_funktion_sortierennachdateinamen";
constexpr const char* tagsstart = "nachalbensortieren_start";
constexpr const char* namensstart = "nachdateinamenvergleichen_start";

// A few MPEG frames with an ID3v1 tag naming the artist: what the tag sort reads.
std::string mitinterpret(const std::string& artist) {
  return mitid3v1("Title", artist);
}

class SortPages : public TOrganisierTest {
 protected:
  TSortseite* seite(TMainform& main, const char* funktion, const char* start) {
    return organisierseite<TSortseite>(main, funktion, start);
  }
  // The two files of the group "Abba" in folder "a", sorted by names through the page
  // ("Beginnen", then "Ja"): where the undo tests start. False unless it ended with "Fertig!".
  bool abbasortiert(TMainform& main) {
    make("a/Abba - One.mp3", "first");
    make("a/Abba - Two.mp3", "second");
    TSortseite* page = seite(main, namensseite, namensstart);
    if (page == nullptr) return false;
    recorder->answer(mr::yes);
    klick(page, namensstart);
    return !texte(RKind::information).empty() && texte(RKind::information).back() == "Fertig!";
  }
};

// What both pages share: the two choices of when to move, the target folder greyed while each
// file's own folder is used, and "Wählen" filling the edit from the folder chooser.
struct RSeite {
  const char* funktion;
  const char* start;
  const char* nummer;
  const char* titel;
};

void PrintTo(const RSeite& p, std::ostream* out) {
  *out << p.funktion;
}

class SortPageCommon : public SortPages, public ::testing::WithParamInterface<RSeite> {};

TEST_P(SortPageCommon, DefaultsAndTheTargetFolderControls) {
  const RSeite& p = GetParam();
  make("a/one.mp3", mitinterpret("Abba"));
  TMainform main;
  TSortseite* page = seite(main, p.funktion, p.start);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(pollfor([&] { return main.findChild<QGroupBox*>("grpMain")->title() == p.titel; }));

  auto* einzeln = kind<QRadioButton>(page, "c_einzeldateiensortieren");
  auto* warten = kind<QRadioButton>(page, "c_einzeldateiennichtsortieren");
  ASSERT_TRUE(einzeln && warten);
  EXPECT_FALSE(einzeln->isChecked());
  EXPECT_TRUE(warten->isChecked());
  EXPECT_EQ(kind<QLabel>(page, "c_einzeldateiensortieren_text")->text(),
            "auch einzelne Dateien verschieben (wenn nur eine  Datei des gewählten "
            "Sortierkriteriums vorhanden)");
  EXPECT_EQ(kind<QLabel>(page, "c_einzeldateiennichtsortieren_text")->text(),
            "erst sortieren wenn mehrere Dateien des gewählten Sortierkriteriums vorhanden sind "
            "oder das Zielverzeichnis bereits existiert.");
  // The wrapped text chooses its button like the button's own text would.
  QLabel* text = kind<QLabel>(page, "c_einzeldateiensortieren_text");
  QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
  EXPECT_TRUE(einzeln->isChecked());
  EXPECT_FALSE(warten->isChecked());

  auto* quelle = kind<QCheckBox>(page, (std::string("usequell_check") + p.nummer).c_str());
  auto* edit = kind<QLineEdit>(page, (std::string("zielverzeingabe_") + p.nummer).c_str());
  auto* waehlen = kind<QPushButton>(page, (std::string("zielpfadwaehlen") + p.nummer).c_str());
  ASSERT_TRUE(quelle && edit && waehlen);
  EXPECT_EQ(quelle->text(), "Quellverzeichnis der Mediendateien");
  EXPECT_EQ(waehlen->text(), "Wählen");
  EXPECT_TRUE(quelle->isChecked());
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_FALSE(waehlen->isEnabled());

  boxklick(quelle);
  EXPECT_FALSE(quelle->isChecked());
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_TRUE(waehlen->isEnabled());

  QStringList started;
  page->ordnerwaehlen = [&](QWidget*, const QString& start) {
    started << start;
    return started.size() == 1 ? qs(target.path() + "/") : QString();
  };
  eintippen(edit, "/nowhere");
  QTest::mouseClick(waehlen, Qt::LeftButton);
  EXPECT_EQ(edit->text(), qs(target.path() + "/"));
  // Cancelled: the edit keeps its folder; the chooser starts at the edit's text.
  QTest::mouseClick(waehlen, Qt::LeftButton);
  EXPECT_EQ(edit->text(), qs(target.path() + "/"));
  EXPECT_EQ(started, QStringList({"/nowhere", qs(target.path() + "/")}));

  boxklick(quelle);
  EXPECT_TRUE(quelle->isChecked());
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_FALSE(waehlen->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    BothPages, SortPageCommon,
    ::testing::Values(RSeite{tagsseite, tagsstart, "1",
                             "Mediendateien nach den Tags sortieren (Verzeichnisse erzeugen)"},
                      RSeite{namensseite, namensstart, "2",
                             "Mediendateien nach Teilen der Dateinamen sortieren (Verzeichnisse "
                             "erzeugen)"}),
    [](const ::testing::TestParamInfo<RSeite>& info) {
      return std::string(info.param.nummer) == "1" ? "Tags" : "Names";
    });

TEST_F(SortPages, TagPageOffersTheFieldsWithArtistFirst) {
  make("a/one.mp3", mitinterpret("Abba"));
  TMainform main;
  TSortseite* page = seite(main, tagsseite, tagsstart);
  ASSERT_NE(page, nullptr);
  const QStringList items = {"", "Track", "Titel", "Artist", "Album", "Jahr", "Genre", "Kommentar"};
  for (const auto& [name, vorgabe] :
       {std::pair{"ID3_sort1", 3}, std::pair{"ID3_sort2", 0}, std::pair{"ID3_sort_unterverz", 0}}) {
    auto* list = kind<QComboBox>(page, name);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentIndex(), vorgabe) << name;
    QStringList shown;
    for (int k = 0; k < list->count(); ++k) shown << list->itemText(k);
    EXPECT_EQ(shown, items) << name;
  }
  EXPECT_EQ(kind<QPushButton>(page, tagsstart)->text(), "Beginnen");
  EXPECT_EQ(kind<QPushButton>(page, "vorschau")->text(), "Vorschau");
}

TEST_F(SortPages, NamePageOffersTheSeparatorsAndTheMinimum) {
  make("a/one.mp3", "x");
  TMainform main;
  TSortseite* page = seite(main, namensseite, namensstart);
  ASSERT_NE(page, nullptr);
  const char* vorgaben[] = {"-", "_", "", ""};
  for (int k = 0; k < 4; ++k) {
    auto* edit = kind<QLineEdit>(page, ("trennzeichen" + std::to_string(k + 1)).c_str());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), vorgaben[k]);
    EXPECT_EQ(edit->maxLength(), 1);
  }
  auto* minimum = kind<QLineEdit>(page, "mindestanzzeichen");
  ASSERT_NE(minimum, nullptr);
  EXPECT_EQ(minimum->text(), "3");
  EXPECT_EQ(minimum->maxLength(), 1);
  auto* blanks = kind<QCheckBox>(page, "cbSeperatorennurgueltigwennLeerzeichen");
  ASSERT_NE(blanks, nullptr);
  EXPECT_FALSE(blanks->isChecked());
  EXPECT_EQ(blanks->text(), "Seperatoren nur gültig mit Leerzeichen davor und dahinter");
  EXPECT_EQ(kind<QPushButton>(page, namensstart)->text(), "Beginnen");
}

// A refused start: the message of the check in its kind, for "Beginnen" and "Vorschau" alike,
// before any question, and nothing changed.
struct RPruefung {
  const char* name;
  const char* funktion;
  const char* start;
  std::function<void(TSortseite&)> einstellen;
  RKind art;
  const char* text;
};

void PrintTo(const RPruefung& c, std::ostream* out) {
  *out << c.name;
}

class SortStartCheck : public SortPages, public ::testing::WithParamInterface<RPruefung> {};

TEST_P(SortStartCheck, RefusesWithTheMessageOfTheCheck) {
  const RPruefung& c = GetParam();
  make("a/Abba - One.mp3", mitinterpret("Abba"));
  make("a/Abba - Two.mp3", mitinterpret("Abba"));
  TMainform main;
  TSortseite* page = seite(main, c.funktion, c.start);
  ASSERT_NE(page, nullptr);
  c.einstellen(*page);
  abgelehnt(page, c.funktion, c.start, c.art, c.text);
}

void leere(TSortseite& page, const char* name) {
  eintippen(page.findChild<QLineEdit*>(name), "");
}

void anderesziel(TSortseite& page, const char* nummer, const QString& ordner) {
  boxklick(page.findChild<QCheckBox*>(QString("usequell_check") + nummer));
  eintippen(page.findChild<QLineEdit*>(QString("zielverzeingabe_") + nummer), ordner);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortStartCheck,
    ::testing::Values(
        RPruefung{"NoSortField", tagsseite, tagsstart,
                  [](TSortseite& page) {
                    auto* list = page.findChild<QComboBox*>("ID3_sort1");
                    list->setFocus();
                    QTest::keyClick(list, Qt::Key_Home);
                  },
                  RKind::information, "Es muss mindestens ein Sortierfeld angegeben werden!"},
        RPruefung{"TagTargetMissing", tagsseite, tagsstart,
                  [](TSortseite& page) { anderesziel(page, "1", "/no/such/folder"); },
                  RKind::warning, "Das von Ihnen angegebene Zielverzeichnis existiert nicht!"},
        RPruefung{"TagTargetEmpty", tagsseite, tagsstart,
                  [](TSortseite& page) { anderesziel(page, "1", ""); }, RKind::warning,
                  "Das von Ihnen angegebene Zielverzeichnis existiert nicht!"},
        RPruefung{"NameTargetEmpty", namensseite, namensstart,
                  [](TSortseite& page) { anderesziel(page, "2", ""); }, RKind::warning,
                  "Das von Ihnen angegebene Zielverzeichnis existiert nicht!"},
        RPruefung{"NoSeparator", namensseite, namensstart,
                  [](TSortseite& page) {
                    leere(page, "trennzeichen1");
                    leere(page, "trennzeichen2");
                  },
                  RKind::warning, "Es muss mindestens ein Trennzeichen eingegeben werden!"},
        RPruefung{"NoMinimum", namensseite, namensstart,
                  [](TSortseite& page) { leere(page, "mindestanzzeichen"); }, RKind::warning,
                  "Es muss die Mindestanzahl der Zeichen vor dem Trennzeichen angegeben werden !"},
        RPruefung{"NameTargetMissing", namensseite, namensstart,
                  [](TSortseite& page) { anderesziel(page, "2", "/no/such/folder"); },
                  RKind::warning, "Das von Ihnen angegebene Zielverzeichnis existiert nicht!"}),
    [](const ::testing::TestParamInfo<RPruefung>& info) { return std::string(info.param.name); });

// "No" to the question changes nothing and keeps the page; the common folder as typed is written
// back trimmed and with its separator.
TEST_F(SortPages, NoToTheQuestionChangesNothing) {
  make("a/Abba - One.mp3", "1");
  make("a/Abba - Two.mp3", "2");
  const auto before = baum(media.path());
  TMainform main;
  TSortseite* page = seite(main, namensseite, namensstart);
  ASSERT_NE(page, nullptr);
  anderesziel(*page, "2", qs("  " + target.path() + " "));
  recorder->answer(mr::no);
  klick(page, namensstart);
  ASSERT_EQ(texte(RKind::confirmation).size(), 1u);
  EXPECT_EQ(texte(RKind::confirmation).back(), "Wollen die gewählte Funktion jetzt starten?");
  EXPECT_EQ(page->findChild<QLineEdit*>("zielverzeingabe_2")->text(), qs(target.path() + "/"));
  EXPECT_EQ(pagehost::currentpage(namensseite), page);
  EXPECT_FALSE(pagehost::functionactive());
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_TRUE(laeufe().empty());
}

// The whole way through the main window: the name sort moves the two files of one group into
// their folder and leaves the lone file; the menu entry shows the run and takes it back, and the
// tree is as before, byte for byte.
TEST_F(SortPages, NameSortRunThenUndoFromTheMenu) {
  make("a/Abba - One.mp3", "first");
  make("a/Abba - Two.mp3", "second");
  make("a/Solo - Lone.mp3", "lone");
  const auto before = baum(media.path());
  TMainform main;
  TSortseite* page = seite(main, namensseite, namensstart);
  ASSERT_NE(page, nullptr);
  recorder->answer(mr::yes);
  klick(page, namensstart);
  EXPECT_EQ(texte(RKind::confirmation).back(), "Wollen die gewählte Funktion jetzt starten?");
  ASSERT_FALSE(texte(RKind::information).empty());
  EXPECT_EQ(texte(RKind::information).back(), "Fertig!");
  EXPECT_TRUE(texte(RKind::warning).empty());
  EXPECT_FALSE(pagehost::functionactive());
  EXPECT_TRUE(pollfor([] { return pagehost::currentpage(namensseite) == nullptr; }));

  const std::string folder = media.file("a/Abba");
  EXPECT_EQ(test::readfile(folder + "/Abba - One.mp3"), "first");
  EXPECT_EQ(test::readfile(folder + "/Abba - Two.mp3"), "second");
  EXPECT_FALSE(fileexists(media.file("a/Abba - One.mp3")));
  EXPECT_TRUE(fileexists(media.file("a/Solo - Lone.mp3")));
  ASSERT_EQ(laeufe().size(), 1u);

  bool undone = false;
  TModal<TRueckgaengigdlg> undo([&](TRueckgaengigdlg& dialog) {
    EXPECT_TRUE(dialog.findChild<QLabel*>("lblLauf")->text().contains(
        "Mediendateien nach Teilen der Dateinamen sortieren"));
    const auto rows = zeilen(dialog.liste());
    const RZeile move{"Verschieben", qs(media.file("a/Abba - One.mp3")),
                      qs(folder + "/Abba - One.mp3"), "wird zurückgenommen"};
    EXPECT_NE(std::find(rows.begin(), rows.end(), move), rows.end());
    QTest::mouseClick(dialog.findChild<QPushButton*>("b_rueckgaengig"), Qt::LeftButton);
    EXPECT_TRUE(dialog.findChild<QLabel*>("lblStand")
                    ->text()
                    .startsWith("Der Vorgang wurde vollständig rückgängig gemacht"))
        << ss(dialog.findChild<QLabel*>("lblStand")->text());
    auto* close = dialog.findChild<QPushButton*>("b_abbrechen");
    EXPECT_EQ(close->text(), "Schließen");
    // Told in the past, and the result line sits just above the button, not in an empty window.
    const QString intro = dialog.findChild<QLabel*>("lblLauf")->text();
    EXPECT_TRUE(intro.contains("wurde rückgängig gemacht")) << ss(intro);
    EXPECT_FALSE(intro.contains("wird")) << ss(intro);
    QApplication::processEvents();
    auto* stand = dialog.findChild<QLabel*>("lblStand");
    const int abstand = close->mapTo(&dialog, QPoint(0, 0)).y() -
                        stand->mapTo(&dialog, QPoint(0, stand->height())).y();
    EXPECT_LT(abstand, 3 * stand->fontMetrics().height()) << abstand;
    for (QLabel* label : {dialog.findChild<QLabel*>("lblLauf"), stand})
      EXPECT_LE(label->height(), label->heightForWidth(label->width()) + 8)
          << ss(label->objectName());
    undone = true;
    QTest::mouseClick(close, Qt::LeftButton);
  });
  rueckgaengigmenue(main);
  ASSERT_TRUE(pollfor([&] { return undone && QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(baum(media.path()), before);

  // Taken back once: nothing is left to take back.
  rueckgaengigmenue(main);
  EXPECT_TRUE(pollfor([&] {
    const auto infos = texte(RKind::information);
    return infos.back() == "Es gibt keinen Vorgang, der rückgängig gemacht werden kann.";
  }));
}

// The replacement character of the settings, as the configuration menu sets it, names the
// folder of a group whose name holds a character no file name may hold.
struct RErsatz {
  bool unterstrich;  // "Nicht zulässige Zeichen ... durch Unterstrich ersetzen" clicked
  const char* ordner;
};

class SortReplacement : public SortPages, public ::testing::WithParamInterface<RErsatz> {};

TEST_P(SortReplacement, NamesTheFolder) {
  const RErsatz& c = GetParam();
  make("a/Who? - One.mp3", "1");
  make("a/Who? - Two.mp3", "2");
  ASSERT_EQ(settings().replacefilechar, " ");
  TMainform main;
  main.show();
  if (c.unterstrich) {
    QMenuBar* bar = main.menuBar();
    QAction* konfiguration = bar->actions().at(1);
    QMenu* menu = konfiguration->menu();
    QAction* entry = nullptr;
    for (QAction* action : menu->actions())
      if (action->text().remove('&').contains("durch Unterstrich ersetzen")) entry = action;
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(konfiguration).center());
    ASSERT_TRUE(pollfor([&] { return menu->isVisible(); }));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    ASSERT_TRUE(pollfor([&] { return settings().replacefilechar == "_"; }));
  }
  TSortseite* page = seite(main, namensseite, namensstart);
  ASSERT_NE(page, nullptr);
  recorder->answer(mr::yes);
  klick(page, namensstart);
  EXPECT_EQ(texte(RKind::information).back(), "Fertig!");
  EXPECT_EQ(test::readfile(media.file(std::string("a/") + c.ordner + "/Who? - One.mp3")), "1");
  EXPECT_EQ(test::readfile(media.file(std::string("a/") + c.ordner + "/Who? - Two.mp3")), "2");
  settings().replacefilechar = " ";
}

INSTANTIATE_TEST_SUITE_P(Settings, SortReplacement,
                         ::testing::Values(RErsatz{false, "Who"}, RErsatz{true, "Who_"}),
                         [](const ::testing::TestParamInfo<RErsatz>& info) {
                           return std::string(info.param.unterstrich ? "Underscore" : "Blank");
                         });

// "Vorschau" lists what the run will do and changes nothing; the run that follows does exactly
// that list.
TEST_F(SortPages, TagPreviewListsWhatTheRunThenDoes) {
  make("a/one.mp3", mitinterpret("Abba"));
  make("a/two.mp3", mitinterpret("Abba"));
  make("a/three.mp3", mitinterpret("Solo"));
  const auto before = baum(media.path());
  TMainform main;
  TSortseite* page = seite(main, tagsseite, tagsstart);
  ASSERT_NE(page, nullptr);

  std::vector<RZeile> preview;
  QString summary;
  TModal<TVorschaudlg> look([&](TVorschaudlg& dialog) {
    preview = zeilen(dialog.liste());
    summary = dialog.zusammenfassung();
    QTest::mouseClick(dialog.findChild<QPushButton*>("b_schliessen"), Qt::LeftButton);
  });
  klick(page, "vorschau");
  ASSERT_TRUE(look.done());
  EXPECT_TRUE(texte(RKind::confirmation).empty());
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_TRUE(laeufe().empty());
  EXPECT_FALSE(pagehost::functionactive());
  EXPECT_EQ(pagehost::currentpage(tagsseite), page);
  EXPECT_TRUE(summary.contains("Es wurde nichts verändert")) << ss(summary);

  const std::string folder = media.file("a/Abba");
  for (const char* name : {"one.mp3", "two.mp3"}) {
    const auto moved = std::find_if(preview.begin(), preview.end(), [&](const RZeile& row) {
      return row.vorgang == "Verschieben" && row.von == qs(media.file("a/") + name) &&
             row.nach == qs(folder + "/" + name);
    });
    EXPECT_NE(moved, preview.end()) << name;
  }
  EXPECT_TRUE(std::any_of(preview.begin(), preview.end(), [&](const RZeile& row) {
    return row.vorgang == "Verzeichnis anlegen" && row.von.startsWith(qs(folder));
  }));

  recorder->answer(mr::yes);
  klick(page, tagsstart);
  EXPECT_EQ(texte(RKind::confirmation).back(),
            "Achtung: Diese Funktion benötigt etwas Zeit, wollen Sie jetzt beginnen ?");
  EXPECT_EQ(texte(RKind::information).back(), "Fertig!");
  EXPECT_TRUE(fileexists(folder + "/one.mp3"));
  EXPECT_TRUE(fileexists(folder + "/two.mp3"));
  EXPECT_TRUE(fileexists(media.file("a/three.mp3")));

  // The journal of the run, in the run's order, against the changes the preview listed.
  const auto run = letzterlauf();
  ASSERT_TRUE(run.has_value());
  RRueckplan plan;
  std::string error;
  ASSERT_TRUE(rueckplan(run->id, plan, error)) << error;
  std::vector<RZeile> done;
  for (auto step = plan.schritte.rbegin(); step != plan.schritte.rend(); ++step)
    if (veraendert(step->op.art))
      done.push_back({vorgangstext(step->op.art), qs(step->op.von), qs(step->op.nach), ""});
  std::vector<RZeile> planned;
  for (const RZeile& row : preview)
    if (row.vorgang != vorgangstext(ROpArt::defer) && row.vorgang != vorgangstext(ROpArt::skip))
      planned.push_back({row.vorgang, row.von, row.nach, ""});
  EXPECT_FALSE(planned.empty());
  EXPECT_EQ(done, planned);
}

// Every cell of a working list, to see that nothing in it changed.
std::vector<std::string> zellen(const TdynGrid& grid) {
  std::vector<std::string> result;
  for (std::int32_t r = 0; r < grid.rowcount(); ++r)
    for (std::int32_t c = 0; c < grid.colcount(); ++c) result.push_back(grid.getcell(c, r));
  return result;
}

// The statuses of the five steps as the step menu shows them.
std::vector<int> schritte() {
  std::vector<int> result;
  TCWPage* menu = pagehost::currentmenupage();
  if (menu == nullptr) return result;
  for (int i = 1; i <= 5; ++i) {
    auto* image = menu->findChild<QLabel*>(QString("img_Status%1").arg(i));
    result.push_back(image != nullptr ? image->property("status").toInt() : -1);
  }
  return result;
}

// A preview is no run: the step menu does not tick steps 3 and 4, and the working lists of other
// functions (a duplicate result, the details of the chosen files) are kept.
TEST_F(SortPages, PreviewLeavesTheStepsAndTheWorkingListsAsTheyWere) {
  make("a/one.mp3", mitinterpret("Abba"));
  make("a/two.mp3", mitinterpret("Abba"));
  TMainform main;
  TSortseite* page = seite(main, tagsseite, tagsstart);
  ASSERT_NE(page, nullptr);
  ASSERT_GT(ar_Dateien().rowcount(), 0);
  ar_Dateien().setcell(dateien::info, 0, "Details of a former check");
  ar_doppelt_addpair(media.file("a/one.mp3"), "i1", "10", media.file("a/two.mp3"), "i2", "10", "d1",
                     "d2");
  const auto dateienvorher = zellen(ar_Dateien());
  const auto doppeltvorher = zellen(ar_doppelt());
  ASSERT_FALSE(doppeltvorher.empty());
  const auto schrittevorher = schritte();
  ASSERT_EQ(schrittevorher.size(), 5u);
  ASSERT_NE(schrittevorher[3], 3) << "step 4 already taken before the preview";

  TModal<TVorschaudlg> look([&](TVorschaudlg& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>("b_schliessen"), Qt::LeftButton);
  });
  klick(page, "vorschau");
  ASSERT_TRUE(look.done());
  EXPECT_FALSE(pagehost::functionactive());
  EXPECT_TRUE(page->isEnabled());
  EXPECT_TRUE(pagehost::currentmenupage()->isEnabled());
  EXPECT_EQ(schritte(), schrittevorher);
  EXPECT_EQ(zellen(ar_Dateien()), dateienvorher);
  EXPECT_EQ(zellen(ar_doppelt()), doppeltvorher);

  // The run itself still counts as step 4.
  recorder->answer(mr::yes);
  klick(page, tagsstart);
  EXPECT_EQ(texte(RKind::information).back(), "Fertig!");
  EXPECT_EQ(schritte().at(3), 3);
}

// A move onto a file that is already there fails: the preview marks its row as failing, counts it
// apart and not with the moves that will be done.
TEST_F(SortPages, PreviewMarksAChangeKnownToFail) {
  make("a/Abba - One.mp3", "new one");
  make("a/Abba - Two.mp3", "two");
  make("a/Abba/Abba - One.mp3", "the one already there");
  TMainform main;
  TSortseite* page = seite(main, namensseite, namensstart);
  ASSERT_NE(page, nullptr);

  std::vector<RZeile> preview;
  std::vector<QColor> farben;
  QString summary;
  TModal<TVorschaudlg> look([&](TVorschaudlg& dialog) {
    preview = zeilen(dialog.liste());
    for (int r = 0; r < dialog.liste()->rowCount(); ++r)
      farben.push_back(dialog.liste()->item(r, 0)->foreground().color());
    summary = dialog.zusammenfassung();
    QTest::mouseClick(dialog.findChild<QPushButton*>("b_schliessen"), Qt::LeftButton);
  });
  klick(page, "vorschau");
  ASSERT_TRUE(look.done());

  const QString folder = qs(media.file("a/Abba"));
  const auto row = [&](const char* name) {
    return std::find_if(preview.begin(), preview.end(), [&](const RZeile& z) {
      return z.von == qs(media.file("a/") + name) && z.nach == folder + "/" + name;
    });
  };
  const auto failing = row("Abba - One.mp3");
  const auto moving = row("Abba - Two.mp3");
  ASSERT_NE(failing, preview.end());
  ASSERT_NE(moving, preview.end());
  EXPECT_EQ(failing->vorgang, "Verschieben – scheitert");
  EXPECT_FALSE(failing->letzte.isEmpty());
  EXPECT_EQ(moving->vorgang, "Verschieben");
  EXPECT_EQ(farben[static_cast<std::size_t>(failing - preview.begin())], QColor(Qt::red));
  EXPECT_NE(farben[static_cast<std::size_t>(moving - preview.begin())], QColor(Qt::red));
  EXPECT_TRUE(summary.contains("Verschieben: 1")) << ss(summary);
  EXPECT_TRUE(summary.contains("Scheitern: 1")) << ss(summary);
  EXPECT_EQ(test::readfile(media.file("a/Abba/Abba - One.mp3")), "the one already there");
}

// A file put back by hand in the meantime: its step is skipped and named, before and after; the
// rest is taken back and nothing is replaced.
TEST_F(SortPages, UndoSkipsAStepWhoseFileWasTouched) {
  TMainform main;
  ASSERT_TRUE(abbasortiert(main));
  const std::string folder = media.file("a/Abba");
  ASSERT_TRUE(fileexists(folder + "/Abba - One.mp3"));
  // Something new where the first file came from.
  test::writefile(media.file("a/Abba - One.mp3"), "new here");

  std::vector<RZeile> planned;
  std::vector<RZeile> left;
  TModal<TRueckgaengigdlg> undo([&](TRueckgaengigdlg& dialog) {
    planned = zeilen(dialog.liste());
    QTest::mouseClick(dialog.findChild<QPushButton*>("b_rueckgaengig"), Qt::LeftButton);
    left = zeilen(dialog.liste());
    QTest::mouseClick(dialog.findChild<QPushButton*>("b_abbrechen"), Qt::LeftButton);
  });
  rueckgaengigmenue(main);
  ASSERT_TRUE(pollfor([&] { return undo.done() && QApplication::activeModalWidget() == nullptr; }));

  const auto skipped = [&](const std::vector<RZeile>& rows) {
    return std::find_if(rows.begin(), rows.end(), [&](const RZeile& row) {
             return row.vorgang == "Verschieben" && row.nach == qs(folder + "/Abba - One.mp3") &&
                    row.letzte.startsWith("übersprungen: ") && row.letzte.size() > 14;
           }) != rows.end();
  };
  EXPECT_TRUE(skipped(planned));
  EXPECT_TRUE(skipped(left));
  // The steps taken back are no longer listed.
  EXPECT_TRUE(std::none_of(left.begin(), left.end(), [&](const RZeile& row) {
    return row.von == qs(media.file("a/Abba - Two.mp3"));
  }));
  EXPECT_EQ(test::readfile(media.file("a/Abba - One.mp3")), "new here");
  EXPECT_EQ(test::readfile(folder + "/Abba - One.mp3"), "first");
  EXPECT_EQ(test::readfile(media.file("a/Abba - Two.mp3")), "second");
}

// Enter, the answer of a hurried user, takes nothing back: the dialog's default is "Abbrechen".
TEST_F(SortPages, EnterInTheUndoDialogTakesNothingBack) {
  TMainform main;
  ASSERT_TRUE(abbasortiert(main));
  const auto sorted = baum(media.path());

  TModal<TRueckgaengigdlg> undo([&](TRueckgaengigdlg& dialog) {
    QWidget* focus = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(focus, Qt::Key_Return);
    // Still open when Enter pressed another button: closed here so that the test goes on to fail.
    if (dialog.isVisible()) dialog.reject();
  });
  rueckgaengigmenue(main);
  ASSERT_TRUE(pollfor([&] { return undo.done() && QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(baum(media.path()), sorted);
  const auto run = letzterlauf();
  ASSERT_TRUE(run.has_value());
  EXPECT_FALSE(run->rueckgaengig);
}

// While a function runs the entry is refused like the steps of the assistant.
TEST_F(SortPages, UndoIsRefusedWhileAFunctionRuns) {
  TMainform main;
  main.show();
  ASSERT_TRUE(pollfor([] { return pagehost::currentmenupage() != nullptr; }));
  pagehost::functionstarted();
  bool shown = false;
  TModal<TRueckgaengigdlg> undo([&](TRueckgaengigdlg& dialog) {
    shown = true;
    dialog.reject();
  });
  rueckgaengigmenue(main);
  pagehost::functionended();
  ASSERT_FALSE(texte(RKind::information).empty());
  EXPECT_EQ(texte(RKind::information).back(),
            "Derzeit ist eine Funktion aktiv, daher kann die gewünschte Funktion nicht ausgeführt "
            "werden!\n\r");
  EXPECT_FALSE(shown);
}

// A journal that cannot be opened: the run does not start, the user is warned instead of told
// "Fertig!", and no file moves.
TEST_F(SortPages, AJournalThatCannotBeWrittenIsAWarning) {
  make("a/Abba - One.mp3", "first");
  make("a/Abba - Two.mp3", "second");
  const auto before = baum(media.path());
  // A file where the folder of the journals belongs.
  test::writefile(journalordner(), "in the way");
  TMainform main;
  TSortseite* page = seite(main, namensseite, namensstart);
  ASSERT_NE(page, nullptr);
  recorder->answer(mr::yes);
  klick(page, namensstart);
  ASSERT_EQ(texte(RKind::warning).size(), 1u);
  EXPECT_FALSE(texte(RKind::warning).back().empty());
  const auto infos = texte(RKind::information);
  EXPECT_EQ(std::count(infos.begin(), infos.end(), "Fertig!"), 0);
  EXPECT_FALSE(pagehost::functionactive());
  EXPECT_EQ(baum(media.path()), before);
}

}  // namespace
}  // namespace kb::gui
