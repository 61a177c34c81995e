#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "foundation/meldung.h"
#include "foundation/settings.h"
#include "functions/duplicates/autoselect.h"
#include "functions/duplicates/resultbrowser.h"
#include "functions/duplicates/searchsupport.h"
#include "gui/browsersupport.h"
#include "gui/organisesupport.h"
#include "pages/dpauswerten.h"
#include "pages/functiontable.h"
#include "platform/papierkorb.h"
#include "resultbrowser/resultbrowser.h"
#include "tables/workinglists.h"

// The evaluation's deletions with the trash setting on and off, through the page, the result
// browser and the undo menu as the user reaches them.
namespace kb::gui {
namespace {

namespace fs = std::filesystem;

const std::string nichtpapierkorb =
    "ACHTUNG: Die Dateien werden NICHT in den Papierkorb geschoben!";
const std::string endgueltig =
    "Die Datei wurde endgültig gelöscht und kann nicht zurückgeholt werden.";

class PapierkorbGui : public TOrganisierTest {
 protected:
  void SetUp() override {
    TOrganisierTest::SetUp();
    fs::create_directories(home.path());
    ar_doppelt_init();
    meldungmemory().clear();
    settings().papierkorb = false;
  }
  void TearDown() override {
    // A global setting: the next test starts with the default again.
    settings().papierkorb = false;
    if (page) page->close();
    browser.close();
    TOrganisierTest::TearDown();
  }
  std::string trash() const { return home.file("Trash"); }
  // The main window once its start has settled: the start frees the lists of an earlier
  // evaluation, and must not do so under the browser.
  void hauptfenster(TMainform& main) {
    main.show();
    ASSERT_NE(pollfind<TCWPage>([] { return pagehost::currentpage("TDI_aktionsauswahl"); }),
              nullptr);
  }
  // Two groups of copies as a search by content leaves them.
  void result() {
    keep = make("a/keep.mp3", std::string(3000, 'k'));
    copy = make("b/copy.mp3", std::string(3000, 'k'));
    keep2 = make("a/keep2.mp3", std::string(2000, 'l'));
    copy2 = make("c/sub/copy2.mp3", std::string(2000, 'l'));
    ar_doppelt_clear();
    ar_doppelt_addpair(keep, "", "3000", copy, "", "3000", "", "");
    ar_doppelt_addpair(keep2, "", "2000", copy2, "", "2000", "", "");
    merkeergebnisart(RErgebnisart::inhalt);
    savedoppelt();
  }
  void seite() {
    page = std::make_unique<TDI_dpAuswerten>(nullptr);
    page->logzeigen = [](const QString&) {};
    page->show();
    ASSERT_TRUE(pollfor([this] { return page->isVisible(); }));
  }
  QCheckBox* papierkorbbox() { return kind<QCheckBox>(page.get(), "cbPapierkorb"); }
  // The automatic selection, then "Duplikate löschen" answered with "Ja"; the status dialog's text.
  std::string loeschen() {
    klick(page.get(), "auto_auswahlfortsetzen");
    std::string status;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<TStatusdlg*>(top);
        if (dialog == nullptr || !dialog->isVisible() || !dialog->isModal()) continue;
        status = dialog->findChild<QPlainTextEdit*>("MemoObj")->toPlainText().toStdString();
        dialog->accept();
      }
    });
    reader.start(20);
    recorder->answer(mr::yes);
    klick(page.get(), "auto_loeschen");
    EXPECT_TRUE(pollfor([&] { return !status.empty(); }));
    return status;
  }
  // What the trash holds: original path -> content, each info file read as a file manager does.
  std::map<std::string, std::string> imPapierkorb() {
    std::map<std::string, std::string> held;
    if (!fs::exists(trash() + "/files")) return held;
    for (const auto& entry : fs::directory_iterator(trash() + "/files")) {
      const std::string name = entry.path().filename().string();
      std::string original, zeit;
      EXPECT_TRUE(trashinfolesen(trash() + "/info/" + name + ".trashinfo", "/", original, zeit))
          << name;
      EXPECT_FALSE(zeit.empty()) << name;
      held[original] = test::readfile(entry.path().string());
    }
    return held;
  }
  // The browser on the group of `keep` and `partner` (`copy` unless named), `datei` chosen with
  // the mouse.
  void browserauf(const std::string& datei, const std::string& partner = {}) {
    ar_doppelt_clear();
    ar_doppelt_addpair(keep, "", "3000", partner.empty() ? copy : partner, "", "3000", "", "");
    ar_doppelt_removesparerow();
    browser.start(false, false);
    ASSERT_TRUE(pollfor([&] { return browser.isVisible() && browser.grid()->rowCount() > 1; }));
    // While the group loads nothing can be chosen; then the first file is.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    ASSERT_TRUE(pollfor([&] { return browser.gewaehltedatei() == keep; }));
    waehlemitmaus(browser, datei);
  }
  // The undo dialog of the last run, read and closed without taking anything back.
  struct RUndoAnsicht {
    QString lauf;
    std::vector<RZeile> zeilen;
    bool anbietbar = true;
    QString knopf;
  };
  RUndoAnsicht undoansicht(TMainform& main) {
    RUndoAnsicht ansicht;
    TModal<TRueckgaengigdlg> look([&](TRueckgaengigdlg& dialog) {
      ansicht.lauf = dialog.findChild<QLabel*>("lblLauf")->text();
      ansicht.zeilen = zeilen(dialog.findChild<QTableWidget*>("liste"));
      ansicht.anbietbar = dialog.findChild<QPushButton*>("b_rueckgaengig")->isEnabled();
      ansicht.knopf = dialog.findChild<QPushButton*>("b_rueckgaengig")->text();
      QTest::mouseClick(dialog.findChild<QPushButton*>("b_abbrechen"), Qt::LeftButton);
    });
    rueckgaengigmenue(main);
    EXPECT_TRUE(
        pollfor([&] { return look.done() && QApplication::activeModalWidget() == nullptr; }));
    return ansicht;
  }

  test::TTempDir home;
  test::TEnvVar xdg{"XDG_DATA_HOME", home.path().c_str()};
  std::unique_ptr<TDI_dpAuswerten> page;
  Tauswerten browser;
  std::string keep, copy, keep2, copy2;
};

// The check box is the setting: a click changes it, closing the main window writes it to the
// settings file, and the page shows what the file holds.
TEST_F(PapierkorbGui, TheCheckBoxIsTheSavedSetting) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    TMainform main;
    hauptfenster(main);
    seite();
    QCheckBox* box = papierkorbbox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Dateien in den Papierkorb verschieben statt löschen");
    EXPECT_EQ(box->isChecked(), !on);
    boxklick(box);
    EXPECT_EQ(box->isChecked(), on);
    EXPECT_EQ(settings().papierkorb, on);
    page.reset();
    ASSERT_TRUE(main.close());
    RSettings back;
    back.papierkorb = !on;
    loadsettings(back, settingsfilename(), programvalues().versiontext, heutetagnummer());
    EXPECT_EQ(back.papierkorb, on);
    // The next start takes the setting the file holds.
    settings().papierkorb = back.papierkorb;
    seite();
    EXPECT_EQ(papierkorbbox()->isChecked(), on);
    page.reset();
  }
}

// Setting on: the log's deletion says the files go into the trash, puts them there with their
// info files, and the undo menu brings the whole clean-up back byte for byte.
TEST_F(PapierkorbGui, TheLogIntoTheTrashAndBackFromTheMenu) {
  TMainform main;
  hauptfenster(main);
  result();
  const auto before = baum(media.path());
  seite();
  boxklick(papierkorbbox());
  ASSERT_TRUE(settings().papierkorb);
  const std::string status = loeschen();
  const std::string frage = texte(RKind::confirmation).front();
  EXPECT_EQ(frage.find(nichtpapierkorb), std::string::npos) << frage;
  EXPECT_NE(frage.find("Die Dateien werden in den Papierkorb verschoben"), std::string::npos)
      << frage;
  EXPECT_NE(status.find("*** Vorgang abgeschlossen"), std::string::npos) << status;
  EXPECT_FALSE(fileexists(copy));
  EXPECT_FALSE(fileexists(copy2));
  EXPECT_TRUE(fileexists(keep));
  EXPECT_EQ(imPapierkorb(), (std::map<std::string, std::string>{{copy, std::string(3000, 'k')},
                                                                {copy2, std::string(2000, 'l')}}));

  const RUndoAnsicht ansicht = undoansicht(main);
  EXPECT_TRUE(ansicht.lauf.contains(lauftitel(auswahllogfunktion))) << ss(ansicht.lauf);
  EXPECT_NE(lauftitel(auswahllogfunktion), QString(auswahllogfunktion));
  EXPECT_TRUE(ansicht.anbietbar);
  ASSERT_EQ(ansicht.zeilen.size(), 2u);
  for (const RZeile& zeile : ansicht.zeilen) {
    EXPECT_EQ(zeile.vorgang, "In den Papierkorb");
    EXPECT_EQ(zeile.letzte, "wird zurückgenommen");
  }
  rueckgaengig(main);
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_TRUE(imPapierkorb().empty());
  main.close();
}

// Setting on in the result browser: both deleting questions name the trash, the files go there,
// and undo brings them back.
TEST_F(PapierkorbGui, TheBrowsersDeletionsIntoTheTrashAndBack) {
  const struct {
    const char* knopf;
    const char* frage;
  } faelle[] = {
      {"btnloeschen", "wirklich in den Papierkorb verschieben?"},
      {"btnnurdiesesbehalten",
       "Wollen Sie wirklich nur diese Datei behalten und die anderen in den Papierkorb "
       "verschieben?"},
  };
  TMainform main;
  hauptfenster(main);
  result();
  const auto before = baum(media.path());
  settings().papierkorb = true;
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.knopf);
    // "Löschen" on the copy, "Behalten" on the kept file: the copy goes either way.
    browserauf(std::string(fall.knopf) == "btnloeschen" ? copy : keep);
    recorder->answer(mr::yes);
    klick(&browser, fall.knopf);
    ASSERT_TRUE(pollfor([&] { return !fileexists(copy); }));
    const std::string frage = texte(RKind::meldung).back();
    EXPECT_NE(frage.find(fall.frage), std::string::npos) << frage;
    EXPECT_EQ(frage.find("unwiederruflich"), std::string::npos) << frage;
    EXPECT_EQ(imPapierkorb(), (std::map<std::string, std::string>{{copy, std::string(3000, 'k')}}));
    browser.close();
    const RUndoAnsicht ansicht = undoansicht(main);
    EXPECT_TRUE(ansicht.lauf.contains(lauftitel(browserfunktion))) << ss(ansicht.lauf);
    rueckgaengig(main);
    EXPECT_EQ(baum(media.path()), before);
    EXPECT_TRUE(imPapierkorb().empty());
  }
  main.close();
}

// A deletion for good after a clean-up into the trash does not stand in its way: the menu shows it
// as not undoable, it is marked as dealt with, and the menu then brings the trashed file back.
TEST_F(PapierkorbGui, ARunThatCannotBeUndoneIsMarkedAndTheEarlierOneComesBack) {
  TMainform main;
  hauptfenster(main);
  result();
  settings().papierkorb = true;
  browserauf(copy);
  recorder->answer(mr::yes);
  klick(&browser, "btnloeschen");
  ASSERT_TRUE(pollfor([&] { return !fileexists(copy); }));
  browser.close();
  settings().papierkorb = false;
  const std::string copy3 = make("d/copy3.mp3", std::string(3000, 'k'));
  browserauf(copy3, copy3);
  recorder->answer(mr::yes);
  klick(&browser, "btnloeschen");
  ASSERT_TRUE(pollfor([&] { return !fileexists(copy3); }));
  browser.close();

  RUndoAnsicht ansicht = undoansicht(main);
  EXPECT_EQ(ansicht.knopf, "Als erledigt markieren");
  ASSERT_EQ(ansicht.zeilen.size(), 1u);
  EXPECT_EQ(ansicht.zeilen[0].vorgang, "Endgültig löschen");
  rueckgaengig(main);
  EXPECT_FALSE(fileexists(copy3));

  ansicht = undoansicht(main);
  EXPECT_EQ(ansicht.knopf, "Rückgängig machen");
  ASSERT_EQ(ansicht.zeilen.size(), 1u);
  EXPECT_EQ(ansicht.zeilen[0].vorgang, "In den Papierkorb");
  rueckgaengig(main);
  EXPECT_EQ(test::readfile(copy), std::string(3000, 'k'));
  EXPECT_TRUE(imPapierkorb().empty());
  main.close();
}

// A trash that cannot be made: the deletion fails with a message, and no file is deleted for
// good in its place.
TEST_F(PapierkorbGui, AnUnusableTrashDeletesNothing) {
  result();
  const auto before = baum(media.path());
  test::writefile(trash(), "a plain file");
  settings().papierkorb = true;
  seite();
  const std::string status = loeschen();
  EXPECT_NE(status.find("Papierkorb"), std::string::npos) << status;
  EXPECT_NE(status.find("Nicht ausgeführte Einträge: 2 (sie bleiben im Log)"), std::string::npos)
      << status;
  EXPECT_EQ(baum(media.path()), before);
  const std::string log = test::readfile(dpautowahlfile());
  EXPECT_NE(log.find("\r\n" + copy + "\r\n"), std::string::npos);

  browserauf(copy);
  recorder->answer(mr::yes);
  const std::size_t gewarnt = texte(RKind::warning).size();
  klick(&browser, "btnloeschen");
  ASSERT_TRUE(pollfor([&] { return texte(RKind::warning).size() > gewarnt; }));
  const std::string warnung = texte(RKind::warning).back();
  EXPECT_NE(warnung.find("Fehler beim Löschen der Datei " + copy), std::string::npos) << warnung;
  EXPECT_NE(warnung.find("Papierkorb"), std::string::npos) << warnung;
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_EQ(test::readfile(trash()), "a plain file");
}

// Setting off: the questions as they always were, the files deleted for good, and the undo
// dialog says they cannot be brought back.
TEST_F(PapierkorbGui, WithoutTheSettingTheFilesAreGoneForGood) {
  TMainform main;
  hauptfenster(main);
  result();
  seite();
  EXPECT_FALSE(papierkorbbox()->isChecked());
  loeschen();
  const std::string frage = texte(RKind::confirmation).front();
  EXPECT_NE(frage.find("\n\r" + nichtpapierkorb +
                       "\n\rWollen Sie jetzt diese Funktion jetzt "
                       "starten?"),
            std::string::npos)
      << frage;
  EXPECT_FALSE(fileexists(copy));
  EXPECT_FALSE(fileexists(copy2));
  EXPECT_FALSE(fs::exists(trash()));
  RUndoAnsicht ansicht = undoansicht(main);
  EXPECT_EQ(ansicht.knopf, "Als erledigt markieren");
  ASSERT_EQ(ansicht.zeilen.size(), 2u);
  for (const RZeile& zeile : ansicht.zeilen) {
    EXPECT_EQ(zeile.vorgang, "Endgültig löschen");
    EXPECT_EQ(zeile.letzte, QString::fromStdString("übersprungen: " + endgueltig));
  }

  // The browser asks as before.
  make("b/copy.mp3", std::string(3000, 'k'));
  browserauf(copy);
  recorder->answer(mr::yes);
  klick(&browser, "btnloeschen");
  ASSERT_TRUE(pollfor([&] { return !fileexists(copy); }));
  EXPECT_EQ(
      texte(RKind::meldung).back(),
      "Wollen Sie \"" + copy + "\" wirklich unwiederruflich löschen?\n\r\n\r(Shortcut:ENTF-Taste)");
  EXPECT_FALSE(fs::exists(trash()));
  browser.close();
  ansicht = undoansicht(main);
  EXPECT_EQ(ansicht.knopf, "Als erledigt markieren");
  EXPECT_EQ(ansicht.zeilen,
            (std::vector<RZeile>{{"Endgültig löschen", qs(copy), "",
                                  QString::fromStdString("übersprungen: " + endgueltig)}}));
  main.close();
}

}  // namespace
}  // namespace kb::gui
