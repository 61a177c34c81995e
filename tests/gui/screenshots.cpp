// Drives the main program under a display server and saves screenshots of its windows, so that
// a developer can look at every page without clicking: screenshots OUTDIR MEDIAFOLDER [EN]
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>
#include <fstream>

#include "app/eula.h"
#include "app/mainform.h"
#include "app/mainprogram.h"
#include "app/rueckgaengig.h"
#include "common/application.h"
#include "common/messagedlg.h"
#include "common/pagehost.h"
#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "common/scannerwindow.h"
#include "common/statusframe.h"
#include "dialogs/dateiwahl.h"
#include "dialogs/editordlg.h"
#include "dialogs/konfig.h"
#include "dialogs/vorgangsliste.h"
#include "fingerprint/decoderconfig.h"
#include "foundation/constants.h"
#include "foundation/datafolder.h"
#include "foundation/fileprimitives.h"
#include "foundation/languagecode.h"
#include "foundation/meldung.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/autoselect.h"
#include "functions/duplicates/searchsupport.h"
#include "functions/organise/bestand.h"
#include "functions/organise/namesfromtags.h"
#include "functions/organise/organiserun.h"
#include "functions/organise/sortfolders.h"
#include "functions/organise/undo.h"
#include "gui/guisupport.h"
#include "pages/aktionsauswahl.h"
#include "pages/dpaehnlich.h"
#include "pages/dpauswerten.h"
#include "pages/dpinhalt.h"
#include "pages/dpkopien.h"
#include "pages/functiontable.h"
#include "pages/menue.h"
#include "pages/verzeichniswahlpage.h"
#include "processing/assistant.h"
#include "processing/programstart.h"
#include "processing/statusmodel.h"
#include "resultbrowser/resultbrowser.h"
#include "tables/workinglists.h"
#include "tageditor/tageditor.h"
#include "tageditor/tageditorcoverdlg.h"
#include "tageditor/tageditorfingerprintdlg.h"

namespace {

// Spins the event loop instead of sleeping, so layouts, paints, timers and queued calls keep
// running during the wait. Each pass handles events for up to 20 ms, so the call returns once at
// least ms milliseconds have passed, possibly a little later; a zero or negative ms returns at
// once.
void wait(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

// Every shot first waits 300 ms so pending resize and paint events land before the grab. grab()
// renders the widget itself rather than the screen, and the image format follows the file suffix.
// A failed save is reported on stderr, but the path is still printed on stdout, so the stdout list
// can name files that were never written.
void save(QWidget* widget, const QString& file) {
  wait(300);
  if (!widget->grab().save(file)) std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
  std::printf("%s\n", qPrintable(file));
}

}  // namespace

// Exit codes: 2 for too few arguments, 1 when programstart() fails, and 0 otherwise, even if some
// screenshots failed to save.
int main(int argc, char** argv) {
  using namespace kb;
  using namespace kb::gui;
  if (argc < 3) {
    std::fprintf(stderr, "usage: screenshots OUTDIR MEDIAFOLDER [EN]\n");
    return 2;
  }
  const QString out = argv[1];
  const std::string media = argv[2];
  // Only the exact third argument "EN" selects English; any other value, such as "en", gives
  // German.
  const bool english = argc > 3 && std::string(argv[3]) == "EN";

  // The application object has to exist before any widget is built and before wait() can process
  // events.
  TKestrelboxApplication app(argc, argv);
  installqtseams();
  initprogramfolders();
  const std::string programfile = pfadplus(programvalues().programfolder, konst::programmdatei);
  // The language code is set on the program file before the translations are loaded from that same
  // file, so swapping these two calls would load texts for the old code.
  setzeSprachcode(programfile, english ? "EN" : "DE");
  loadtranslations(qs(programfile));
  // Stops before any window exists if program start fails.
  if (!programstart()) return 1;
  // Pages are registered before the main form is created, so pagehost can later look them up by
  // name.
  registerallpages();
  installwaitwindow();

  // The main form has no parent, so it is deleted by hand at the end of main.
  auto* main = new TMainform();
  reportexceptionsto(app, main);
  main->show();
  wait(800);
  save(main, out + "/step1.png");

  // The cast yields null if no page is current under that name or the page has another type; the
  // two submenu shots are then skipped without error.
  auto* auswahl = dynamic_cast<TDI_aktionsauswahl*>(pagehost::currentpage("TDI_aktionsauswahl"));
  if (auswahl != nullptr) {
    auswahl->zeigeuntermenue(0);
    save(main, out + "/step1-duplicates.png");
    auswahl->zeigeuntermenue(2);
    save(main, out + "/step1-names.png");
  }

  auto* menue = dynamic_cast<TDI_Menue*>(pagehost::currentmenupage("TDI_Menue"));
  // Moves the assistant to step 2. The wait gives the page swap time to finish before the
  // folder-choice page is looked up.
  if (menue != nullptr) menue->schritt(2);
  wait(300);
  auto* wahl = dynamic_cast<TDI_Verzeichniswahl*>(pagehost::currentpage("TDI_Verzeichniswahl"));
  if (wahl != nullptr) wahl->verzeichnishinzufuegen(qs(media));
  save(main, out + "/step2.png");

  // Each function page is shown right after setchosenfunction names the same page, and this
  // pattern repeats below.
  assistant::setchosenfunction("TDI_funktion_dpkopien");
  pagehost::showcontentpage("TDI_funktion_dpkopien");
  save(main, out + "/step3-copies.png");
  // The options dialogs are shared instances reached through their accessor. They are shown rather
  // than exec'd, so no modal loop blocks the script, and they are hidden again after the grab.
  kopienoptionen().show();
  save(&kopienoptionen(), out + "/copies-options.png");
  kopienoptionen().hide();

  assistant::setchosenfunction("TDI_funktion_dpdateiinformationen");
  pagehost::showcontentpage("TDI_funktion_dpdateiinformationen");
  save(main, out + "/step3-similar.png");
  // The file names for these two dialogs come from each dialog's objectName.
  for (QDialog* dialog :
       std::initializer_list<QDialog*>{&aehnlichoptionen(), &ignorieroptionen()}) {
    dialog->show();
    save(dialog, out + "/" + dialog->objectName() + ".png");
    dialog->hide();
  }
  assistant::setchosenfunction("TDI_funktion_dpinhaltsvergleich");
  pagehost::showcontentpage("TDI_funktion_dpinhaltsvergleich");
  save(main, out + "/step3-content.png");
  afpoptionen().show();
  save(&afpoptionen(), out + "/content-options.png");
  afpoptionen().hide();

  // The two sort pages; the preview of a name sort over the chosen folder (every file moved at
  // once) and the undo dialog of such a run, its last step skipped.
  {
    assistant::setchosenfunction("TDI_funktion_sortierennachtags");
    pagehost::showcontentpage("TDI_funktion_sortierennachtags");
    save(main, out + "/step3-sort-tags.png");
    assistant::setchosenfunction("TDI_funktion_sortierennachdateinamen");
    pagehost::showcontentpage("TDI_funktion_sortierennachdateinamen");
    save(main, out + "/step3-sort-names.png");
    RSortNamenOptionen optionen;
    optionen.einzeln = true;
    // The preview result's operationen list feeds both the preview dialog and the hand-built undo
    // plan below.
    const RLaufergebnis vorschau =
        organisieren(lauf_sortnamen, einstellungen(optionen), true, [&](iDateioperationen& ops) {
          return sortierenachnamen(ar_Dateien(), optionen, ops, statusframe());
        });
    // The status frame is hidden so it does not cover the dialog in the following grabs.
    statusframewindow().hide();
    TVorschaudlg dialog(vorschau.operationen, main);
    dialog.show();
    save(&dialog, out + "/sort-preview.png");
    dialog.hide();

    // The plan is built in memory from the preview, not loaded from a stored run. Operations are
    // taken last to first, defer and skip entries are dropped, and the count that starts at 0 in
    // the initializer counts only the kept steps. Example: move A, skip B, move C gives the steps
    // C then A with a count of 2.
    RRueckplan plan;
    plan.lauf = {"20261214-063012", lauf_sortnamen, "2026-12-14 06:30:12", 0, false};
    for (auto op = vorschau.operationen.rbegin(); op != vorschau.operationen.rend(); ++op) {
      if (op->art == ROpArt::defer || op->art == ROpArt::skip) continue;
      plan.schritte.push_back({*op, RRueckStand::offen, ""});
      ++plan.lauf.operationen;
    }
    // The guard matters because front() on an empty vector is undefined. If the preview holds no
    // operations, nothing is marked as skipped.
    if (!plan.schritte.empty()) {
      plan.schritte.front().stand = RRueckStand::uebersprungen;
      plan.schritte.front().grund = kb::tr("Am alten Ort liegt jetzt eine andere Datei.");
    }
    TRueckgaengigdlg undo(plan, main);
    undo.show();
    save(&undo, out + "/undo.png");
    undo.hide();
  }

  // The page of whole-tag work, cleared and with boxes ticked and a field operation chosen.
  {
    assistant::setchosenfunction("TDI_funktion_tagskopierenentfernen");
    // The returned page is used without a null check. Each findChild is checked, though, so a
    // renamed widget only leaves that field as it was.
    TCWPage* page = pagehost::showcontentpage("TDI_funktion_tagskopierenentfernen");
    save(main, out + "/step3-tag-batch.png");
    // setChecked sets the state without emitting clicked(). Compare the conversion block, which
    // uses click().
    for (const char* box : {"tk_1to2", "tk_1kill", "tk_coverexport", "tk_einzeltag"})
      if (auto* b = page->findChild<QAbstractButton*>(box)) b->setChecked(true);
    // Each pair holds a combo box's object name and the entry index it gets.
    for (const auto& [liste, index] :
         {std::pair{"tk_einzeltag_vontag", 1}, std::pair{"tk_einzeltag_funktion", 3},
          std::pair{"tk_einzeltag_nachtag", 2}})
      if (auto* l = page->findChild<QComboBox*>(liste)) l->setCurrentIndex(index);
    save(main, out + "/step3-tag-batch-filled.png");
  }

  // The conversion page with the encoder of the FFmpeg preset as it opens, and filled: another
  // format, an output folder and more parameters.
  {
    // The preset is written into the settings before the page opens, so the page shows the
    // preset's encoder.
    ffmpegpreset(settings(), ffmpegprogram());
    assistant::setchosenfunction("TDI_funktion_crosscoding");
    TCWPage* page = pagehost::showcontentpage("TDI_funktion_crosscoding");
    save(main, out + "/step3-convert.png");
    // click() toggles the box and emits clicked(), so handlers tied to that signal, such as ones
    // enabling the matching fields, run before the fields are filled. Clicking an already ticked
    // box would untick it.
    for (const char* box : {"cbDestpath", "cbSamplingrate", "cbChannels", "cbOffset"})
      if (auto* b = page->findChild<QAbstractButton*>(box)) b->click();
    if (auto* e = page->findChild<QLineEdit*>("edDestpath"))
      e->setText(qs(media + "/Umgewandelt/"));
    if (auto* l = page->findChild<QComboBox*>("edOutputformat")) l->setCurrentIndex(2);
    if (auto* l = page->findChild<QComboBox*>("edSamplingrate")) l->setCurrentIndex(2);
    if (auto* e = page->findChild<QLineEdit*>("edOffset")) e->setText("00:00:30.00");
    save(main, out + "/step3-convert-filled.png");
  }

  // The synchronisation page empty, with both inventories, and with a missing list opened and
  // browsed down to a level, two of its folders marked.
  {
    assistant::setchosenfunction("TDI_funktion_autosyn");
    TCWPage* page = pagehost::showcontentpage("TDI_funktion_autosyn");
    save(main, out + "/step3-sync.png");
    if (auto* e = page->findChild<QLineEdit*>("bestand_server1"))
      e->setText(qs(bestandspfad("Laptop")));
    if (auto* e = page->findChild<QLineEdit*>("bestand_server2"))
      e->setText(qs(bestandspfad("Server")));
    save(main, out + "/step3-sync-inventories.png");

    // Hand-built missing list: 4 columns, one row per entry, paths prefixed with the media folder,
    // sizes stored as decimal text such as "4718592".
    TdynGrid liste("liste");
    liste.setcolcount(4);
    const std::pair<const char*, const char*> zeilen[] = {
        {"/Artist/Album/01 - Intro.mp3", "4718592"},
        {"/Artist/Album/02 - Song.mp3", "6291456"},
        {"/Artist/Live/CD1/01 - Live.flac", "31457280"},
        {"/Artist/Live/CD1/sample.flac", "529000"},
        {"/Other/clip.mp4", "73400320"}};
    liste.setrowcount(static_cast<std::int32_t>(std::size(zeilen)));
    std::int32_t row = 0;
    for (const auto& [pfad, groesse] : zeilen) {
      liste.setcell(bestand::pfad, row, media + pfad);
      liste.setcell(bestand::text, row, uppercasede(filenamenoext(pfad)));
      liste.setcell(bestand::groesse, row, groesse);
      ++row;
    }
    const std::string datei = fehlbestandspfad("Fehlbestand_Laptop_zu_Server");
    // Saved under fehlbestandkennung so that the load button below accepts the file as a missing
    // list.
    tabellesichern(liste, datei, fehlbestandkennung, true);
    // The button opens a modal file dialog whose exec() blocks until it closes. This timer fires
    // every 50 ms inside that nested loop, fills in the path and accepts the dialog, and it is
    // stopped only after click() returns.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      // The dialog takes the file once its folder is read: try again until it is gone.
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        dialog->selectFile(qs(datei));
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(qs(datei));
        static_cast<QDialog*>(dialog)->accept();
      }
    });
    poll.start(50);
    if (auto* b = page->findChild<QPushButton*>("fehlbestand_ladenzumkopieren")) b->click();
    poll.stop();
    // Down with Enter to the level of the media folder's "Artist".
    if (auto* grid = page->findChild<QTableWidget*>("ar_copywahl")) {
      const QString ziel = qs(media + "/Artist");
      for (int schritt = 0; schritt < 20; ++schritt) {
        int zeile = -1;
        for (int r = 0; r < grid->rowCount(); ++r) {
          const QString ordner = grid->item(r, 0)->data(Qt::UserRole).toString();
          if (ordner != ".." && (ziel == ordner || ziel.startsWith(ordner + "/"))) zeile = r;
        }
        if (zeile < 0) break;
        const bool letzte = grid->item(zeile, 0)->data(Qt::UserRole).toString() == ziel;
        grid->selectRow(zeile);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(grid, &enter);
        if (letzte) break;
      }
      grid->clearSelection();
      // Selects rows 1 to the last in the first column, leaving row 0 out.
      grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, grid->rowCount() - 1, 0), true);
    }
    if (auto* e = page->findChild<QLineEdit*>("edtZielpfad")) e->setText("/media/server/Musik/");
    save(main, out + "/step3-sync-list.png");
  }

  // The two naming pages, the tag page with its fixed values in use, and the preview of file
  // names from tags over the chosen folder.
  {
    assistant::setchosenfunction("TDI_funktion_dateinamenaustags");
    pagehost::showcontentpage("TDI_funktion_dateinamenaustags");
    save(main, out + "/step3-names-from-tags.png");
    assistant::setchosenfunction("TDI_funktion_tagsausdateinamen");
    TCWPage* tagpage = pagehost::showcontentpage("TDI_funktion_tagsausdateinamen");
    save(main, out + "/step3-tags-from-names.png");
    for (const char* box : {"id3ausdateiname", "album_eintragen", "Cover_eintragen",
                            "gruppewertung_eintragen", "Jahr_eintragen"})
      if (auto* b = tagpage->findChild<QAbstractButton*>(box)) b->setChecked(true);
    save(main, out + "/step3-tags-from-names-filled.png");
    // The sample files carry no tags: the fixed text names them, numbered from the second on.
    RNamenAusTagsOptionen optionen;
    optionen.anfang = "Neu";
    // With auchunvollstaendig set, files whose tags are incomplete still get a name from the
    // preview run.
    optionen.auchunvollstaendig = true;
    const RLaufergebnis vorschau =
        organisieren(lauf_namenaustags, einstellungen(optionen), true, [&](iDateioperationen& ops) {
          return dateinamenaustags(ar_Dateien(), optionen, ops, statusframe());
        });
    statusframewindow().hide();
    TVorschaudlg dialog(vorschau.operationen, main);
    dialog.show();
    save(&dialog, out + "/names-from-tags-preview.png");
    dialog.hide();
  }

  // The scheme page as it opens and with steps ticked, and its test on the sample name: the
  // input box taken as suggested, then the result.
  {
    assistant::setchosenfunction("TDI_funktion_dateinamentagsbearbeiten");
    TCWPage* schema = pagehost::showcontentpage("TDI_funktion_dateinamentagsbearbeiten");
    save(main, out + "/step3-scheme.png");
    for (const char* box : {"DUE_3", "DUE_7", "DUE_10", "DUE_11"})
      if (auto* b = schema->findChild<QAbstractButton*>(box)) b->setChecked(true);
    if (auto* b = schema->findChild<QComboBox*>("DUE_7b")) b->setCurrentIndex(1);
    if (auto* b = schema->findChild<QComboBox*>("DUE_10a")) b->setCurrentIndex(1);
    if (auto* b = schema->findChild<QComboBox*>("DUE_11a")) b->setCurrentIndex(1);
    if (auto* e = schema->findChild<QLineEdit*>("DUE_11b")) e->setText(" (live)");
    if (auto* b = schema->findChild<QComboBox*>("DUE_auswahl")) b->setCurrentIndex(1);
    save(main, out + "/step3-scheme-filled.png");
    // The choice is set back to index 0 after the filled shot, so the test runs with the first
    // entry.
    if (auto* b = schema->findChild<QComboBox*>("DUE_auswahl")) b->setCurrentIndex(0);
    // The test button opens an input dialog and then a message box, both modal. This timer drives
    // them from inside their loops and traces visible top-level widgets and the modal pointer to
    // stderr on every tick.
    QTimer poll;
    bool busy = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
          std::fprintf(stderr, "top: %s %s\n", w->metaObject()->className(),
                       qPrintable(w->objectName()));
      std::fprintf(stderr, "modal: %p\n", static_cast<void*>(modal));
      // save() spins the event loop through wait(), which can fire this timer again while a grab
      // is still running. busy stops that nested call from grabbing or accepting the same dialog
      // twice.
      if (busy || modal == nullptr || !modal->isVisible()) return;
      busy = true;
      if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        save(input, out + "/scheme-test-input.png");
        input->accept();
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        save(box, out + "/scheme-test-result.png");
        box->accept();
        // The timer stops after the message box, the last dialog of the test.
        poll.stop();
      }
      busy = false;
    });
    poll.start(50);
    if (auto* test = schema->findChild<QPushButton*>("Dateinamenbearbeiten_test")) test->click();
    poll.stop();
  }

  // Step 5 with a saved result, and the result browser on its first group.
  {
    // Two pairs that share the first file are stored, so the evaluation and the browser have a
    // result to load.
    ar_doppelt_clear();
    ar_doppelt_addpair(media + "/Artist/Album/01 - Intro.mp3", "", "", media + "/Other/clip.mp4",
                       "", "", "", "");
    ar_doppelt_addpair(media + "/Artist/Album/01 - Intro.mp3", "", "",
                       media + "/Artist/Album/02 - Song.mp3", "", "", "98% Übereinstimmung", "");
    savedoppelt();
    assistant::setchosenfunction("TDI_funktion_dpkopien");
    // The evaluation page opens while the copy search is the chosen function.
    pagehost::showcontentpage("TDI_dpAuswerten");
    save(main, out + "/step5-evaluation.png");
    // The same page with deleting into the trash chosen.
    settings().papierkorb = true;
    // refreshall makes the pages pick up the changed trash setting. The setting is set back to
    // false afterwards, so later windows show it off.
    pagehost::refreshall();
    save(main, out + "/step5-evaluation-trash.png");
    settings().papierkorb = false;
    pagehost::refreshall();
    std::int32_t groups = 0;
    // ladeprozess reports the number of loaded groups through groups; waehle(0) then opens the
    // first one.
    ladeprozess(groups);
    Tauswerten& browser = auswertenbrowser();
    browser.start(false, false);
    browser.waehle(0);
    save(&browser, out + "/browser.png");
    browser.close();
  }

  // The decoder settings as the FFmpeg preset fills them, both tabs.
  {
    ffmpegpreset(settings(), ffmpegprogram());
    TfrmKonfig konfig(main);
    // The zero-delay call is queued before anzeigen() and runs inside the dialog's own event loop
    // once it is up. It grabs tab 0, then tab 1, and reject() ends the loop. The tab widget is
    // used without a null check.
    QTimer::singleShot(0, &konfig, [&] {
      save(&konfig, out + "/settings-decoder.png");
      konfig.findChild<QTabWidget*>("PageControlKonfiguration")->setCurrentIndex(1);
      save(&konfig, out + "/settings-encoder.png");
      konfig.reject();
    });
    konfig.anzeigen();
  }

  // The tag editor on an MP3 with tags and a cover, and on a FLAC: every page.
  {
    const std::string mp3 = media + "/Artist/Album/tagged.mp3";
    std::string frames;
    // Writes 40 blocks of 417 bytes, 16680 bytes in all, each starting with the same four bytes
    // and filled with its index plus one, so the tag classes have a file to load.
    for (int i = 0; i < 40; ++i) {
      std::string frame(417, static_cast<char>(i + 1));
      frame.replace(0, 4, "\xFF\xFB\x90\x00", 4);
      frames += frame;
    }
    {
      // The inner scope closes the stream, so every byte is on disk before the tag is loaded.
      std::ofstream out(mp3, std::ios::binary);
      out << frames;
    }
    const std::string cover = media + "/Artist/Album/front.png";
    // A 300x300 single-colour image, saved as PNG because of its suffix, serves as the cover.
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    image.save(qs(cover));
    TAdvancedTag tag;
    tag.loadfromfile(mp3, true);
    tag.supportedtags().Title = "Song of the Kestrel";
    tag.supportedtags().Artist = "The Falconers";
    tag.supportedtags().Album = "Open Skies";
    tag.supportedtags().Year = "2026";
    tag.supportedtags().genre = "Rock";
    tag.supportedtags().v_rating = 4;
    tag.supportedtags().v_groups = "Favourites/Car";
    tag.SetCoverFromFile(cover, 3);
    tag.savetofile(mp3, nullptr, true);
    // The simple tag is loaded after the first save, so it reads the file as that save left it,
    // then adds its own title and artist.
    TSimpleTag v1;
    v1.loadfromfile(mp3);
    v1.supportedtags().Title = "Song of the Kestrel";
    v1.supportedtags().Artist = "The Falconers";
    v1.savetofile(mp3);
    const std::string flac = media + "/Artist/Live/CD1/sample.flac";
    for (const auto& [file, prefix] :
         {std::pair{mp3, QString("tageditor-mp3")}, std::pair{flac, QString("tageditor-flac")}}) {
      // A missing file, for example a media folder without the FLAC sample, is skipped.
      if (!fileexists(file)) continue;
      TTageditor editor(main);
      // The callback runs once the editor is shown and visits each visible tab. File names carry
      // the tab index, so a hidden tab leaves a gap in the numbering.
      TWhenShown when(editor, [&] {
        auto* tabs = editor.findChild<QTabWidget*>("pcTags");
        for (int k = 0; k < tabs->count(); ++k) {
          if (!tabs->isTabVisible(k)) continue;
          tabs->setCurrentIndex(k);
          save(&editor, out + "/" + prefix + QString("-%1.png").arg(k));
        }
        editor.reject();
      });
      RTagEditExt ext;
      editor.anzeigen(file, &ext, nullptr);
    }
  }

  Tstatusframe& frame = statusframewindow();
  // The window and the model are separate objects: the model gets the caption, position, action
  // and log entry, and the window displays them.
  TStatusModel& model = statusframe();
  frame.show();
  model.setcaption(kb::tr("Bitte warten"));
  model.pos(1, 1000, media + "/first.mp3", false, true);
  model.setaktion(kb::tr("int. Verarbeitung"));
  model.addlog(media + "/broken.mp3", "Datei konnte nicht gelesen werden");
  save(&frame, out + "/statusframe.png");
  frame.hide();

  // The scanner window as it stays open with a log entry.
  Tsubdirectoryform& scanner = scannerwindow();
  scanner.setcaption(kb::tr("Lese Verzeichnisse (abgeschlossen)"));
  scanner.setcurrentfolder("--");
  scanner.setstatus("--");
  scanner.setbuttoncaption(kb::tr("schließen"));
  // The log is cleared first, so only the one entry shows in the shot.
  scanner.clearlog();
  scanner.addlog(formattext(kb::tr("Hinweis \"%s\" wird nicht erfasst."), {media + "/locked/"}) +
                 " Permission denied (13)");
  scanner.show();
  save(&scanner, out + "/scanner.png");
  scanner.close();

  // The log window of long file operations, part-way through.
  {
    TStatusdlg dialog(main);
    // With a maximum of 10 and a value of 4, the bar stands at 40 percent.
    dialog.Clear(false);
    dialog.setProgressMax(10);
    dialog.setProgress(4);
    dialog.AddLog(qs(media + "/Artist/Album/01 - Intro.mp3"));
    dialog.AddLog(qs(media + "/Other/clip.mp4"));
    dialog.show();
    save(&dialog, out + "/statusdlg.png");
    dialog.hide();
  }

  // The text editor on a selection log.
  {
    const std::string log = media + "/dp_autowahl_log.txt";
    {
      // Binary mode keeps the written bytes and the \r\n line ends exactly as given.
      std::ofstream file(log, std::ios::binary);
      file << "\xEF\xBB\xBF# Kestrelbox\r\n" << media << "/Other/clip.mp4\r\n";
    }
    TEditorDlg editor(main);
    TWhenShown when(editor, [&] {
      save(&editor, out + "/texteditor.png");
      editor.close();
    });
    // The log file is removed once Anzeigen returns, after the callback has closed the editor, so
    // no file is left in the media folder.
    editor.Anzeigen(qs(log));
    ::remove(log.c_str());
  }

  // The options of the automatic selection.
  autowahloptionen().show();
  save(&autowahloptionen(), out + "/autoselect-options.png");
  autowahloptionen().hide();

  // The file picker on a folder, one file checked.
  {
    Tdateiwahl_simple picker(main);
    picker.fuellen(qs(media + "/Artist/Album"));
    // Only the first file is checked, and only if the folder lists any.
    if (picker.liste()->count() > 0) picker.liste()->item(0)->setCheckState(Qt::Checked);
    picker.show();
    save(&picker, out + "/filepicker.png");
    picker.hide();
  }

  // The cover type of a new cover.
  {
    TTagEditorCoverDlg dialog(main);
    TWhenShown when(dialog, [&] {
      save(&dialog, out + "/covertype.png");
      dialog.reject();
    });
    std::uint8_t type = 0;
    // The cover type is passed in as 0; the callback grabs the dialog and rejects it.
    dialog.Anzeigen(type);
  }

  // "Titelsuche" with two matches listed.
  {
    TTageditorFingerprintDlg dialog(main);
    // Status text and matches are filled in by hand, not by a search. Both widgets are used
    // without null checks.
    dialog.findChild<QLabel*>("lblStatus")
        ->setText(TTageditorFingerprintDlg::tr("Identische Titel gefunden"));
    auto* list = dialog.findChild<QListWidget*>("lbTreffer");
    list->addItem(qs(media + "/Artist/Album/02 - Song.mp3"));
    list->addItem(qs(media + "/Artist/Live/CD1/01 - Live.flac"));
    dialog.show();
    save(&dialog, out + "/titelsuche.png");
    dialog.hide();
  }

  meldungablauf(kb::tr("Es wurden keine Verzeichnisse gewählt, trotzdem schließen?"), 3,
                mb::ja | mb::nein, 101, meldungmemory(), [&](const RMeldungDialog& d, bool&) {
                  Tmessagedlgform form(d, main);
                  form.show();
                  save(&form, out + "/meldung.png");
                  return mr::no;
                });

  // The agreement window is shown but never closed; it is destroyed when main returns.
  TEulaform eula;
  eula.show();
  save(&eula, out + "/agreement.png");

  // The page area with no page open, as after "Neu beginnen".
  pagehost::closecontentpage();
  save(main, out + "/empty.png");

  // Closed and deleted by hand because the form has no parent. Failed saves show up only on stderr
  // and do not change the exit code.
  main->close();
  delete main;
  return 0;
}
