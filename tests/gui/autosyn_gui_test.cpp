#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/texts.h"
#include "functions/organise/bestand.h"
#include "gui/organisesupport.h"
#include "pages/autosynseite.h"
#include "pages/dpaehnlich.h"
#include "tables/workinglists.h"

// The synchronisation page driven as the user drives it: inventories of two collections made
// through the folder selection, "Leer", the missing lists of both directions, the questions
// before a list is replaced, and the copy of a missing list browsed level by level.
namespace kb::gui {
namespace {

constexpr const char* seite = "TDI_funktion_autosyn";
constexpr const char* ersetzenfrage = "Die Datei %s gibt es schon. Ersetzen?";

// A plain file of `kib` KiB and a few bytes (names decide, there are no tags).
std::string inhalt(int kib, char fill = 'x') {
  return std::string(static_cast<std::size_t>(kib) * 1024 + 7, fill);
}

class AutosynPage : public TOrganisierTest {
 protected:
  using Seite = TDI_funktion_autosyn;

  // Collection a and collection b share "Song One" (another folder) and "Song Two" (another
  // folder, deeper); each has songs of its own; a's "Tiny" is below the 3 KiB limit.
  void sammlungen() {
    make("a/Rock/Song One.mp3", inhalt(4));
    make("a/Rock/Song Two.mp3", inhalt(5));
    make("a/Pop/Only A.mp3", inhalt(6));
    make("a/Pop/Tiny.mp3", inhalt(2));
    make("b/X/Song One.mp3", inhalt(4, 'y'));
    make("b/Y/Z/Song Two.mp3", inhalt(5, 'y'));
    make("b/Y/Only B.mp3", std::string(1677722, 'b'));  // 1.6 MiB
    make("b/W/Also B.mp3", inhalt(8, 'w'));
  }

  // The main window on the synchronisation page, chosen by its main button without a folder
  // selection in between.
  Seite* oeffnen(TMainform& main) {
    main.show();
    auto* knopf = pollfind<QPushButton>([&] { return main.findChild<QPushButton*>("btn_haupt4"); });
    EXPECT_NE(knopf, nullptr);
    if (knopf == nullptr) return nullptr;
    EXPECT_TRUE(pollfor([&] { return knopf->isVisible() && knopf->isEnabled(); }));
    QTest::mouseClick(knopf, Qt::LeftButton);
    return pollfind<Seite>([] { return dynamic_cast<Seite*>(pagehost::currentpage(seite)); });
  }

  // The input box of the next click: its caption, prompt and suggestion; `eingabe` typed over
  // the suggestion unless empty; OK, or Cancel when `ok` is false.
  struct RBox {
    QString caption, prompt, vorschlag;
  };
  // Answers the input boxes that come one after the other: each answer's text typed over the
  // suggestion unless empty, then OK (or Cancel). Records what each box showed.
  struct RAntwort {
    QString text;
    bool ok = true;
  };
  class TEingaben {
   public:
    explicit TEingaben(std::vector<RAntwort> antworten) : antworten_(std::move(antworten)) {
      QObject::connect(&poll_, &QTimer::timeout, [this] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || done()) return;
        const RAntwort antwort = antworten_[boxen.size()];
        boxen.push_back({dialog->windowTitle(), dialog->labelText(), dialog->textValue()});
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        if (!antwort.text.isEmpty()) eintippen(edit, antwort.text);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(
            buttons->button(antwort.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
            Qt::LeftButton);
      });
      poll_.start(10);
    }
    bool done() const { return boxen.size() == antworten_.size(); }
    RBox box(std::size_t k = 0) const { return k < boxen.size() ? boxen[k] : RBox{}; }
    std::vector<RBox> boxen;

   private:
    std::vector<RAntwort> antworten_;
    QTimer poll_;
  };

  // The file dialog of the next click: the path typed and Enter; the folder it started in.
  struct RDateidialog {
    explicit RDateidialog(const std::string& pfad)
        : modal([this, pfad](QFileDialog& dialog) {
            start = dialog.directory().absolutePath();
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setFocus();
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, qs(pfad), Qt::NoModifier);
            QTest::keyClick(name, Qt::Key_Return);
          }) {}
    QString start;
    TModal<QFileDialog> modal;
  };

  Seite* aktuelleseite() { return dynamic_cast<Seite*>(pagehost::currentpage(seite)); }

  // "Erstellen" of inventory n: the selection page with `ordner`, "Weiter", the name box (the
  // suggestion checked, `name` typed); the page shown afterwards once the run has ended.
  Seite* bestandmachen(Seite* page, int n, const std::string& ordner, const QString& name) {
    klick(page, n == 1 ? "bestand1_erstellen" : "bestand2_erstellen");
    auto* wahl = pollfind<TDI_Verzeichniswahl>([] {
      return dynamic_cast<TDI_Verzeichniswahl*>(pagehost::currentpage("TDI_Verzeichniswahl"));
    });
    EXPECT_NE(wahl, nullptr);
    if (wahl == nullptr) return nullptr;
    EXPECT_EQ(assistant::getpagevalue(seite, "autosyn_aktion"), std::to_string(n));
    EXPECT_EQ(assistant::chosenfunction(), seite);
    wahl->verzeichnishinzufuegen(qs(ordner));
    TEingaben eingabe({{name}});
    QTest::mouseClick(wahl->findChild<QPushButton*>("btn_weiter"), Qt::LeftButton);
    EXPECT_TRUE(pollfor([&] { return eingabe.done(); }));
    EXPECT_EQ(eingabe.box().caption, "Bestand einlesen");
    EXPECT_EQ(eingabe.box().prompt, "Bitte Namen für Bestandsliste eingeben:");
    EXPECT_EQ(eingabe.box().vorschlag, QString("Bestand_%1").arg(n));
    EXPECT_EQ(assistant::getpagevalue(seite, "autosyn_aktion"), "");
    EXPECT_TRUE(pollfor([] { return !pagehost::functionactive(); }, 20000));
    QTest::qWait(50);
    return aktuelleseite();
  }

  // "Erstellen" of missing list `richtung`, the name box answered with `name` (OK) or cancelled.
  RBox fehlbestandmachen(Seite* page, int richtung, const QString& name, bool ok = true) {
    TEingaben eingabe({{name, ok}});
    klick(page, richtung == 1 ? "fehlbestand1_erstellen" : "fehlbestand2_erstellen");
    EXPECT_TRUE(eingabe.done());
    EXPECT_TRUE(pollfor([] { return !pagehost::functionactive(); }, 20000));
    return eingabe.box();
  }

  // The paths of a list file.
  static std::vector<std::string> pfade(const std::string& datei) {
    TdynGrid liste("liste");
    liste.setcolcount(4);
    EXPECT_TRUE(liste.loadfromfile(datei, fehlbestandkennung));
    std::vector<std::string> result;
    for (std::int32_t r = 0; r < liste.rowcount(); ++r)
      if (!liste.getcellRaw(bestand::pfad, r).empty())
        result.emplace_back(liste.getcellRaw(bestand::pfad, r));
    return result;
  }

  QLineEdit* feld(QWidget* page, const char* name) { return kind<QLineEdit>(page, name); }
  QString label(QWidget* page, const char* name) { return kind<QLabel>(page, name)->text(); }
  QTableWidget* raster(QWidget* page) { return kind<QTableWidget>(page, "ar_copywahl"); }

  // The texts the grid shows.
  static QStringList eintraege(const QTableWidget* grid) {
    QStringList result;
    for (int r = 0; r < grid->rowCount(); ++r) result << grid->item(r, 0)->text();
    return result;
  }
  // Clicks row r (with `modifier` for a range or another row).
  static void zeileklicken(QTableWidget* grid, int r, Qt::KeyboardModifiers modifier = {}) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifier,
                      grid->visualItemRect(grid->item(r, 0)).center());
  }
  // A double click as the user makes it: the first click chooses the row.
  static void doppelklick(QTableWidget* grid, int r) {
    zeileklicken(grid, r);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                       grid->visualItemRect(grid->item(r, 0)).center());
  }
  static int zeilevon(const QTableWidget* grid, const QString& text) {
    for (int r = 0; r < grid->rowCount(); ++r)
      if (grid->item(r, 0)->text() == text) return r;
    return -1;
  }
  // Down to the level `ziel`, one folder after the other: by double click, or by a click and
  // Enter.
  void bisebene(Seite* page, const std::string& ziel, bool enter) {
    QTableWidget* grid = raster(page);
    for (int schritt = 0; schritt < 30 && page->ebene() != ziel; ++schritt) {
      int zeile = -1;
      for (int r = 0; r < grid->rowCount(); ++r) {
        const std::string ordner = ss(grid->item(r, 0)->data(Qt::UserRole).toString());
        if (ordner != ".." && (ziel == ordner || ziel.rfind(ordner + "/", 0) == 0)) zeile = r;
      }
      ASSERT_GE(zeile, 0) << page->ebene();
      if (enter) {
        zeileklicken(grid, zeile);
        QTest::keyClick(grid, Qt::Key_Return);
      } else {
        doppelklick(grid, zeile);
      }
    }
    ASSERT_EQ(page->ebene(), ziel);
  }

  // "Öffnen" with the list `datei`.
  void listeoeffnen(Seite* page, const std::string& datei) {
    RDateidialog dialog(datei);
    klick(page, "fehlbestand_ladenzumkopieren");
    EXPECT_TRUE(dialog.modal.done());
    EXPECT_EQ(dialog.start, QDir(qs(programvalues().datafolder)).absolutePath());
  }

  // "Wählen" of the target, the folder typed and Enter.
  void zielwaehlen(Seite* page, const std::string& ordner) {
    RDateidialog dialog(ordner);
    klick(page, "btnwaehlen");
    EXPECT_TRUE(dialog.modal.done());
    EXPECT_EQ(feld(page, "edtZielpfad")->text(), qs(ordner + "/"));
  }

  // "Dateien kopieren", "Ja": the lines of the copy's log, the dialog closed again.
  QStringList kopieren(Seite* page) {
    const std::size_t asked = texte(RKind::confirmation).size();
    recorder->answer(mr::yes);
    klick(page, "fehlbestand_kopieren");
    EXPECT_EQ(texte(RKind::confirmation).size(), asked + 1);
    EXPECT_EQ(texte(RKind::confirmation).back(),
              "Wollen Sie die gewählten Fehlbestände jetzt kopieren?");
    EXPECT_FALSE(pagehost::functionactive());
    TStatusdlg* dialog = page->kopierdialog();
    EXPECT_NE(dialog, nullptr);
    if (dialog == nullptr) return {};
    EXPECT_TRUE(dialog->isVisible());
    QStringList lines = dialog->findChild<QPlainTextEdit*>("MemoObj")->toPlainText().split('\n');
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    return lines;
  }
};

// The whole way: both inventories through the folder selection, both missing lists, and the
// copy of one of them; the target ends up with every song once.
TEST_F(AutosynPage, InventoriesMissingListsAndCopy) {
  sammlungen();
  TMainform main;
  Seite* page = oeffnen(main);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(pollfor([&] {
    return main.findChild<QGroupBox*>("grpMain")->title() ==
           "automatisches Synchronisieren zweier Bestände ohne doppelte Dateien zu kopieren";
  }));
  // The page as it opens.
  EXPECT_TRUE(zeigt(page,
                    "Diese Funktion ermöglicht das Abgleichen von Medienbeständen ohne "
                    "Duplikate."));
  for (const char* name : {"bestand_server1", "bestand_server2", "fehlbestand_work"})
    EXPECT_TRUE(feld(page, name)->text().isEmpty()) << name;
  for (const char* name : {"glabel1", "glabel2", "mlabel1", "mlabel2"})
    EXPECT_EQ(label(page, name), "--") << name;
  EXPECT_TRUE(kind<QCheckBox>(page, "c_autosyn_komplex")->isChecked());
  EXPECT_EQ(kind<QCheckBox>(page, "c_autosyn_komplex")->toolTip(),
            "komplexer Vergleich zum kopieren ohne doppelte Mediendateien");
  EXPECT_TRUE(kind<QCheckBox>(page, "erzeugeverz")->isChecked());
  EXPECT_EQ(raster(page)->rowCount(), 0);

  // A missing list needs both inventories first.
  klick(page, "fehlbestand1_erstellen");
  EXPECT_EQ(texte(RKind::warning),
            std::vector<std::string>{"Bitte zunächst beide Bestandsdateien erstellen oder laden!"});

  page = bestandmachen(page, 1, media.file("a"), "A");
  ASSERT_NE(page, nullptr);
  const std::string bestand1 = bestandspfad("A");
  EXPECT_EQ(texte(RKind::information).back(),
            "Bestandsdatei erstellt und gespeichert als A in " + bestand1);
  EXPECT_TRUE(fileexists(bestand1));
  EXPECT_EQ(feld(page, "bestand_server1")->text(), qs(bestand1));
  EXPECT_EQ(assistant::getpagevalue(seite, "autosyn_bestand1"), bestand1);
  // The inventory lists every file of a with its text and size.
  TdynGrid inventar("inventar");
  inventar.setcolcount(dateien::spalten);
  ASSERT_TRUE(inventar.loadfromfile(bestand1, bestandkennung));
  ASSERT_EQ(inventar.rowcount(), 4);
  for (std::int32_t r = 0; r < 4; ++r)
    EXPECT_EQ(inventar.getcell(bestand::text, r),
              filenamenoext(inventar.getcell(bestand::pfad, r)));

  page = bestandmachen(page, 2, media.file("b"), "B");
  ASSERT_NE(page, nullptr);
  const std::string bestand2 = bestandspfad("B");
  // Both edits come back with the new page: the first from its page value.
  EXPECT_EQ(feld(page, "bestand_server1")->text(), qs(bestand1));
  EXPECT_EQ(feld(page, "bestand_server2")->text(), qs(bestand2));

  // Direction 1: what b has and a lacks; direction 2 the other way. "Tiny" stays below the limit.
  const RBox box1 = fehlbestandmachen(page, 1, "");
  EXPECT_EQ(box1.caption, "Fehlbestand einlesen");
  EXPECT_EQ(box1.prompt, "Bitte Namen für Fehlbestandsliste eingeben:");
  EXPECT_EQ(box1.vorschlag, "Fehlbestand_A_zu_B");
  const std::string liste1 = fehlbestandspfad("Fehlbestand_A_zu_B");
  EXPECT_EQ(pfade(liste1),
            (std::vector<std::string>{media.file("b/W/Also B.mp3"), media.file("b/Y/Only B.mp3")}));
  EXPECT_EQ(fehlbestandmachen(page, 2, "").vorschlag, "Fehlbestand_B_zu_A");
  EXPECT_EQ(pfade(fehlbestandspfad("Fehlbestand_B_zu_A")),
            std::vector<std::string>{media.file("a/Pop/Only A.mp3")});

  // The list opened: totals, and the top level.
  ASSERT_EQ(aktuelleseite(), page);
  listeoeffnen(page, liste1);
  EXPECT_EQ(feld(page, "fehlbestand_work")->text(), qs(liste1));
  EXPECT_EQ(label(page, "glabel1"), "2 MB");
  EXPECT_EQ(label(page, "glabel2"), "2 Dateien");
  QTableWidget* grid = raster(page);
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(page->ebene(), "");
  // Down by double click to b; there the two folders in list order, each with its totals.
  bisebene(page, media.file("b"), false);
  EXPECT_EQ(eintraege(grid), (QStringList{"<--", "[W]", "[Y]"}));
  EXPECT_EQ(label(page, "mlabel1"), "0 MB");  // the back entry is chosen
  EXPECT_EQ(label(page, "mlabel2"), "0 Dateien");
  zeileklicken(grid, 1);
  EXPECT_EQ(label(page, "mlabel1"), "0 MB");
  EXPECT_EQ(label(page, "mlabel2"), "1 Dateien");
  zeileklicken(grid, 2, Qt::ControlModifier);
  EXPECT_EQ(label(page, "mlabel1"), "2 MB");
  EXPECT_EQ(label(page, "mlabel2"), "2 Dateien");
  zeileklicken(grid, 2);
  EXPECT_EQ(label(page, "mlabel1"), "2 MB");
  EXPECT_EQ(label(page, "mlabel2"), "1 Dateien");

  // Into Y with Enter: no folders there, only the way back, and the warning; back with Enter.
  const std::size_t warned = texte(RKind::warning).size();
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(page->ebene(), media.file("b/Y"));
  EXPECT_EQ(eintraege(grid), QStringList{"<--"});
  ASSERT_EQ(texte(RKind::warning).size(), warned + 1);
  EXPECT_EQ(texte(RKind::warning).back(),
            "Im gewählten Ordner gibt es keine Unterordner mehr, die Sie wählen können. Bitte "
            "gehen Sie eine Ebene zurück!");
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(page->ebene(), media.file("b"));
  // Up once more by double click on "<--", and down again.
  doppelklick(grid, 0);
  EXPECT_EQ(page->ebene(), ordnervon(media.file("b")));
  bisebene(page, media.file("b"), true);

  // Both folders chosen, the copy with the folders below the level: "Only B" is at its target
  // already and stays as it is.
  forcefolder(target.file("Y"));
  test::writefile(target.file("Y/Only B.mp3"), "alt");
  zielwaehlen(page, target.path());
  zeileklicken(grid, 1);
  zeileklicken(grid, 2, Qt::ShiftModifier);
  const QStringList log = kopieren(page);
  EXPECT_EQ(test::readfile(target.file("Y/Only B.mp3")), "alt");
  EXPECT_EQ(test::readfile(target.file("W/Also B.mp3")), inhalt(8, 'w'));
  EXPECT_TRUE(log.contains(qs("Kopiere Fehlbestand nach " + target.path() + "/")));
  EXPECT_TRUE(log.contains("Verzeichnisstuktur des Quelllaufwerks wird erzeugt"));
  EXPECT_TRUE(log.contains(qs("Zieldatei existiert schon: " + target.file("Y/Only B.mp3"))));
  EXPECT_TRUE(log.contains(qs("Verzeichnis anlegen: " + target.file("W") + "/")));
  EXPECT_EQ(log.back(), "abgeschlossen");

  // Without the structure every file goes straight into the target; the copy again finds the
  // first one there and leaves it.
  test::TTempDir flach;
  boxklick(kind<QCheckBox>(page, "erzeugeverz"));
  EXPECT_FALSE(kind<QCheckBox>(page, "erzeugeverz")->isChecked());
  zielwaehlen(page, flach.path());
  zeileklicken(grid, 1);
  zeileklicken(grid, 2, Qt::ControlModifier);
  const QStringList flachlog = kopieren(page);
  EXPECT_FALSE(flachlog.contains("Verzeichnisstuktur des Quelllaufwerks wird erzeugt"));
  EXPECT_EQ(namen(flach.path()), (std::set<std::string>{"Only B.mp3", "Also B.mp3"}));
  EXPECT_EQ(test::readfile(flach.file("Only B.mp3")), std::string(1677722, 'b'));
  const QStringList nochmal = kopieren(page);
  EXPECT_TRUE(nochmal.contains(qs("Zieldatei existiert schon: " + flach.file("Also B.mp3"))));
  EXPECT_EQ(test::readfile(flach.file("Also B.mp3")), inhalt(8, 'w'));

  // Every song once: a's songs and the copied missing files of b.
  test::TTempDir alles;
  std::filesystem::copy(media.file("a"), alles.path(), std::filesystem::copy_options::recursive);
  for (const auto& entry : std::filesystem::directory_iterator(flach.path()))
    std::filesystem::copy(entry.path(), alles.file(entry.path().filename().string()));
  std::multiset<std::string> songs;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(alles.path()))
    if (entry.is_regular_file()) songs.insert(entry.path().stem().string());
  EXPECT_EQ(songs, (std::multiset<std::string>{"Song One", "Song Two", "Only A", "Tiny", "Only B",
                                               "Also B"}));
}

// A list of a name that exists is replaced only when the user says so, inventories ("Leer" and
// a made one) and missing lists alike; the inventory edit names a file only once it is written.
TEST_F(AutosynPage, ReplacingIsAskedAndRefusedByDefault) {
  sammlungen();
  TMainform main;
  Seite* page = oeffnen(main);
  ASSERT_NE(page, nullptr);
  page = bestandmachen(page, 1, media.file("a"), "A");
  ASSERT_NE(page, nullptr);
  const std::string bestand1 = bestandspfad("A");
  const std::string vorher = test::readfile(bestand1);

  // "Leer": its question first; No leaves everything.
  const std::string leerfrage =
      "Wenn Sie den zweiten Bestand leer lassen werden späster alle Dateien des Bestand 1 in den "
      "Fehlbestand übernommen!\n\r\n\rSind Sie sicher?";
  klick(page, "bestand2_leer");
  EXPECT_EQ(texte(RKind::confirmation), std::vector<std::string>{leerfrage});
  const std::string neu = bestandspfad("neu");
  EXPECT_FALSE(fileexists(neu));
  EXPECT_TRUE(feld(page, "bestand_server2")->text().isEmpty());
  recorder->answer(mr::yes);
  klick(page, "bestand2_leer");
  ASSERT_TRUE(fileexists(neu));
  EXPECT_EQ(feld(page, "bestand_server2")->text(), qs(neu));
  TdynGrid leer("leer");
  leer.setcolcount(dateien::spalten);
  ASSERT_TRUE(leer.loadfromfile(neu, bestandkennung));
  EXPECT_EQ(leer.rowcount(), 1);
  EXPECT_TRUE(leer.getcell(bestand::pfad, 0).empty());

  // An inventory named "neu" made by the user: "Leer" asks before it goes, No keeps it.
  test::writefile(neu, "\xEF\xBB\xBF#BESTAND\r\n/x/mein.mp3;MEIN;9999;;\r\n");
  const std::string eigenes = test::readfile(neu);
  recorder->clear();
  recorder->answer(mr::yes);
  klick(page, "bestand2_leer");
  EXPECT_EQ(texte(RKind::confirmation),
            (std::vector<std::string>{leerfrage, formattext(ersetzenfrage, {neu})}));
  EXPECT_EQ(test::readfile(neu), eigenes);
  recorder->clear();
  recorder->answer(mr::yes);
  recorder->answer(mr::yes);
  klick(page, "bestand2_leer");
  EXPECT_EQ(texte(RKind::confirmation).size(), 2u);
  EXPECT_NE(test::readfile(neu), eigenes);

  // Inventory 1 again under "A": asked, refused; nothing runs and the file stays.
  recorder->clear();
  page = bestandmachen(page, 1, media.file("b"), "A");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(texte(RKind::confirmation),
            std::vector<std::string>{formattext(ersetzenfrage, {bestand1})});
  EXPECT_TRUE(texte(RKind::information).empty());
  EXPECT_EQ(test::readfile(bestand1), vorher);
  EXPECT_EQ(feld(page, "bestand_server1")->text(), qs(bestand1));

  // A name whose file cannot be written (a folder holds it): the run ends without a file, and
  // neither the edit nor the page value names it.
  const std::string ordnerbestand = bestandspfad("Ordner");
  forcefolder(ordnerbestand);
  recorder->clear();
  recorder->answer(mr::yes);
  page = bestandmachen(page, 1, media.file("b"), "Ordner");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(texte(RKind::warning),
            std::vector<std::string>{"Fehler beim Speichern der Bestandsdatei"});
  EXPECT_EQ(feld(page, "bestand_server1")->text(), qs(bestand1));
  EXPECT_EQ(assistant::getpagevalue(seite, "autosyn_bestand1"), bestand1);
  EXPECT_TRUE(directoryexists(ordnerbestand));

  // Replaced when the user says so: now b's files.
  recorder->clear();
  recorder->answer(mr::yes);
  page = bestandmachen(page, 1, media.file("b"), "A");
  ASSERT_NE(page, nullptr);
  EXPECT_NE(test::readfile(bestand1), vorher);
  EXPECT_NE(test::readfile(bestand1).find(media.file("b/W/Also B.mp3")), std::string::npos);

  // Missing lists: a against the empty inventory. Direction 2 lists every file of inventory 1
  // above the limit; the name box cancelled names the list after the moment.
  page = bestandmachen(page, 1, media.file("a"), "A2");
  ASSERT_NE(page, nullptr);
  eintippen(feld(page, "bestand_server2"), qs(neu));
  recorder->clear();
  fehlbestandmachen(page, 2, "Gegenleer");
  const std::string gegenleer = fehlbestandspfad("Gegenleer");
  EXPECT_EQ(pfade(gegenleer), (std::vector<std::string>{media.file("a/Pop/Only A.mp3"),
                                                        media.file("a/Rock/Song One.mp3"),
                                                        media.file("a/Rock/Song Two.mp3")}));
  const std::string erste = test::readfile(gegenleer);
  // The same name again: asked, No keeps the list; Yes replaces it by direction 1's (empty).
  recorder->clear();
  TEingaben wieder({{"Gegenleer"}});
  klick(page, "fehlbestand1_erstellen");
  EXPECT_TRUE(wieder.done());
  EXPECT_EQ(texte(RKind::confirmation),
            std::vector<std::string>{formattext(ersetzenfrage, {gegenleer})});
  EXPECT_FALSE(pagehost::functionactive());
  EXPECT_EQ(test::readfile(gegenleer), erste);
  recorder->answer(mr::yes);
  fehlbestandmachen(page, 1, "Gegenleer");
  EXPECT_TRUE(pfade(gegenleer).empty());
  // That empty list opened: the warning, nothing shown.
  recorder->clear();
  listeoeffnen(page, gegenleer);
  EXPECT_EQ(texte(RKind::warning),
            std::vector<std::string>{"Die Fehlbestandsdatei scheint leer zu sein, möglicherweise "
                                     "wurde kein Fehlbestand ermittelt!"});
  EXPECT_EQ(raster(page)->rowCount(), 0);
  EXPECT_EQ(label(page, "glabel2"), "--");

  // The name box cancelled: "Fehlbestand" and the moment.
  fehlbestandmachen(page, 2, "", false);
  int gefunden = 0;
  for (const auto& entry : std::filesystem::directory_iterator(programvalues().datafolder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Fehlbestand2", 0) == 0 &&
        name.size() == std::string("Fehlbestand").size() + 15 + std::string(".Fehlbestand").size())
      ++gefunden;
  }
  EXPECT_EQ(gefunden, 1);
}

// The comparison takes the settings of the similar search: a lower size limit lets the 2 KiB
// file count, and the simple comparison misses a song whose name differs slightly.
TEST_F(AutosynPage, ComparisonSettings) {
  make("a/Waterloo Sunset.mp3", inhalt(4));
  make("a/Tiny.mp3", inhalt(2));
  make("b/Other/Waterloo  Sunset.mp3", inhalt(4));
  TMainform main;
  Seite* page = oeffnen(main);
  ASSERT_NE(page, nullptr);
  page = bestandmachen(page, 1, media.file("a"), "A");
  ASSERT_NE(page, nullptr);
  page = bestandmachen(page, 2, media.file("b"), "B");
  ASSERT_NE(page, nullptr);

  fehlbestandmachen(page, 2, "komplex");
  EXPECT_TRUE(pfade(fehlbestandspfad("komplex")).empty());
  boxklick(kind<QCheckBox>(page, "c_autosyn_komplex"));
  fehlbestandmachen(page, 2, "einfach");
  EXPECT_EQ(pfade(fehlbestandspfad("einfach")),
            std::vector<std::string>{media.file("a/Waterloo Sunset.mp3")});

  // The limit down to 1 KiB in the settings dialog, reached from the page.
  TModal<TZusatzoptionen_doppeltesuchenaehnliche> einstellen(
      [](TZusatzoptionen_doppeltesuchenaehnliche& dialog) {
        auto* groesse = dialog.findChild<QSpinBox*>("e_mingr");
        ASSERT_NE(groesse, nullptr);
        groesse->setFocus();
        QTest::keyClick(groesse, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(groesse, "1");
        QTest::keyClick(&dialog, Qt::Key_Return);
      });
  klick(page, "autosyn_optionen");
  EXPECT_TRUE(einstellen.done());
  fehlbestandmachen(page, 2, "klein");
  aehnlichoptionen().preset();
  EXPECT_EQ(
      pfade(fehlbestandspfad("klein")),
      (std::vector<std::string>{media.file("a/Tiny.mp3"), media.file("a/Waterloo Sunset.mp3")}));
}

// "Wählen" takes an inventory file from the open dialog, which starts in the data folder; a file
// of another kind is refused with the warning of the check and the edit keeps its text. Two
// equal inventories are refused before any name is asked.
TEST_F(AutosynPage, ChoosingAnInventoryFile) {
  make("a/Song.mp3", inhalt(4));
  TMainform main;
  Seite* page = oeffnen(main);
  ASSERT_NE(page, nullptr);
  page = bestandmachen(page, 1, media.file("a"), "A");
  ASSERT_NE(page, nullptr);
  const std::string bestand1 = bestandspfad("A");
  {
    RDateidialog dialog(bestand1);
    klick(page, "bestand2_laden");
    EXPECT_TRUE(dialog.modal.done());
    EXPECT_EQ(dialog.start, QDir(qs(programvalues().datafolder)).absolutePath());
  }
  EXPECT_EQ(feld(page, "bestand_server2")->text(), qs(bestand1));
  EXPECT_EQ(feld(page, "bestand_server2")->cursorPosition(), static_cast<int>(qs(bestand1).size()));
  // The page value stays with the inventory made here.
  EXPECT_EQ(assistant::getpagevalue(seite, "autosyn_bestand2"), "");

  for (const int richtung : {1, 2}) {
    recorder->clear();
    klick(page, richtung == 1 ? "fehlbestand1_erstellen" : "fehlbestand2_erstellen");
    EXPECT_EQ(
        texte(RKind::warning),
        std::vector<std::string>{"Bitte wählen Sie zwei unterschiedliche Bestandsdateien aus!"})
        << richtung;
    EXPECT_FALSE(pagehost::functionactive());
  }

  // A missing list is no inventory.
  TdynGrid liste("liste");
  liste.setcolcount(4);
  liste.setrowcount(1);
  const std::string fremd = fehlbestandspfad("Fremd");
  ASSERT_TRUE(tabellesichern(liste, fremd, fehlbestandkennung, false));
  recorder->clear();
  {
    RDateidialog dialog(fremd);
    klick(page, "bestand1_laden");
    EXPECT_TRUE(dialog.modal.done());
  }
  EXPECT_EQ(texte(RKind::warning).size(), 1u);
  EXPECT_EQ(feld(page, "bestand_server1")->text(), qs(bestand1));
}

// A list made on Windows: browsed with "/", its old beginning mapped onto the folder where the
// files are now, then copied; a path with ".." is refused and logged; closing the dialog stops.
TEST_F(AutosynPage, WindowsListMappedAndCopied) {
  make("neu/Musik/Rock/a.mp3", inhalt(4, 'a'));
  make("neu/Musik/Rock/b.mp3", inhalt(4, 'b'));
  make("neu/Musik/Pop/c.mp3", inhalt(4, 'c'));
  make("neu/Musik/Pop/d.mp3", inhalt(4, 'd'));
  TdynGrid liste("liste");
  liste.setcolcount(4);
  const std::vector<std::string> windows = {"D:\\Musik\\Rock\\a.mp3", "D:\\Musik\\Rock\\b.mp3",
                                            "D:\\Musik\\Pop\\c.mp3", "D:\\Musik\\..\\d.mp3",
                                            "D:\\Musik\\Pop\\d.mp3"};
  liste.setrowcount(static_cast<std::int32_t>(windows.size()));
  for (std::size_t r = 0; r < windows.size(); ++r) {
    const auto row = static_cast<std::int32_t>(r);
    liste.setcell(bestand::pfad, row, windows[r]);
    liste.setcell(bestand::text, row, uppercasede(filenamenoext(windows[r])));
    liste.setcell(bestand::groesse, row, std::to_string(4 * 1024 + 7));
  }
  forcefolder(programvalues().datafolder);
  const std::string datei = fehlbestandspfad("Windows");
  ASSERT_TRUE(tabellesichern(liste, datei, fehlbestandkennung, false));

  TMainform main;
  Seite* page = oeffnen(main);
  ASSERT_NE(page, nullptr);
  // Nothing to map yet.
  klick(page, "quelllaufwerk_aendern");
  EXPECT_EQ(texte(RKind::information),
            std::vector<std::string>{"Keine Daten zum Konvertieren vorhanden, bitte Laden Sie "
                                     "zunächst eine Fehlbestandsdatei"});

  listeoeffnen(page, datei);
  QTableWidget* grid = raster(page);
  EXPECT_EQ(eintraege(grid), QStringList{"[D:]"});
  EXPECT_EQ(label(page, "glabel2"), "5 Dateien");
  bisebene(page, "D:/Musik", false);
  EXPECT_EQ(eintraege(grid), (QStringList{"<--", "[Rock]", "[Pop]", "[..]"}));

  // Cancelled at the first box: nothing changes.
  {
    TEingaben abbruch({{"", false}});
    klick(page, "quelllaufwerk_aendern");
    EXPECT_TRUE(abbruch.done());
    EXPECT_EQ(abbruch.box().caption, "Quelllaufwerk ändern");
    EXPECT_EQ(abbruch.box().vorschlag, "D:/Musik");
    EXPECT_EQ(page->ebene(), "D:/Musik");
  }
  // A beginning no entry has: told, nothing changes.
  {
    TEingaben eingaben({{"E:"}, {qs(media.file("neu"))}});
    klick(page, "quelllaufwerk_aendern");
    EXPECT_TRUE(eingaben.done());
    EXPECT_EQ(texte(RKind::warning).back(), "Kein Eintrag der Liste beginnt mit E:");
    EXPECT_EQ(page->fehlbestand().getcell(bestand::pfad, 0), "D:/Musik/Rock/a.mp3");
  }
  // "D:" (typed as Windows writes it) becomes the folder where the files are now; the level
  // starts again at the top.
  {
    TEingaben eingaben({{"D:\\"}, {qs(media.file("neu"))}});
    klick(page, "quelllaufwerk_aendern");
    EXPECT_TRUE(eingaben.done());
    EXPECT_EQ(eingaben.box(1).caption, "Quelllaufwerk ändern");
  }
  EXPECT_EQ(page->ebene(), "");
  EXPECT_EQ(page->fehlbestand().getcell(bestand::pfad, 0), media.file("neu/Musik/Rock/a.mp3"));
  EXPECT_EQ(page->fehlbestand().getcell(bestand::pfad, 3), media.file("neu/Musik/../d.mp3"));

  bisebene(page, media.file("neu/Musik"), true);
  EXPECT_EQ(eintraege(grid), (QStringList{"<--", "[Rock]", "[Pop]", "[..]"}));
  zielwaehlen(page, target.path());
  zeileklicken(grid, 1);
  zeileklicken(grid, 3, Qt::ShiftModifier);
  EXPECT_EQ(label(page, "mlabel2"), "5 Dateien");
  const QStringList log = kopieren(page);
  EXPECT_EQ(test::readfile(target.file("Rock/a.mp3")), inhalt(4, 'a'));
  EXPECT_EQ(test::readfile(target.file("Rock/b.mp3")), inhalt(4, 'b'));
  EXPECT_EQ(test::readfile(target.file("Pop/c.mp3")), inhalt(4, 'c'));
  EXPECT_EQ(test::readfile(target.file("Pop/d.mp3")), inhalt(4, 'd'));
  EXPECT_TRUE(log.contains(
      qs("Pfad mit \"..\" oder \".\" wird nicht kopiert: " + media.file("neu/Musik/../d.mp3"))));
  EXPECT_FALSE(fileexists(target.file("d.mp3")));
  EXPECT_FALSE(fileexists(ordnervon(target.path()) + "/d.mp3"));

  // Closing the dialog stops the copy after the file at hand.
  test::TTempDir zweites;
  zielwaehlen(page, zweites.path());
  zeileklicken(grid, 1);
  zeileklicken(grid, 2, Qt::ShiftModifier);
  TStatusdlg* dialog = page->kopierdialog();
  ASSERT_NE(dialog, nullptr);
  struct TSchliessen : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show && qobject_cast<TStatusdlg*>(watched) != nullptr) {
        auto* window = static_cast<QWidget*>(watched);
        QTimer::singleShot(0, window, [window] { QTest::keyClick(window, Qt::Key_Escape); });
      }
      return false;
    }
  } schliessen;
  dialog->installEventFilter(&schliessen);
  recorder->answer(mr::yes);
  klick(page, "fehlbestand_kopieren");
  dialog->removeEventFilter(&schliessen);
  EXPECT_FALSE(dialog->isVisible());
  const QStringList abgebrochen =
      dialog->findChild<QPlainTextEdit*>("MemoObj")->toPlainText().split('\n');
  EXPECT_EQ(abgebrochen.back(), "abgebrochen");
  EXPECT_EQ(namen(zweites.path()), std::set<std::string>{"Rock"});
  EXPECT_EQ(namen(zweites.file("Rock")), std::set<std::string>{"a.mp3"});
  EXPECT_FALSE(pagehost::functionactive());
}

}  // namespace
}  // namespace kb::gui
