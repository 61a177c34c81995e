/*
 * Builds the main window: the step menu on the left and a content area for pages on the right,
 * with a close button and a hint panel. Most state comes from pagehost. refresh reads the current
 * page, menu page and drop page, and sets the title, the hint, the close button and drop
 * acceptance from them. requestrefresh merges many requests into one queued refresh. A timer shows
 * the step menu shortly after start. Closing goes through FormCloseQuery, which refuses while a
 * program function runs and otherwise saves the settings and window placement before shutdown.
 * AppException turns an unexpected error into an optional feedback mail with a diagnostic report.
 */
#include "app/mainform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <fstream>

#include "app/rueckgaengig.h"
#include "common/formhook.h"
#include "common/qtbridge.h"
#include "common/scannerwindow.h"
#include "common/sprachwahl.h"
#include "dialogs/konfig.h"
#include "foundation/constants.h"
#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/languagecode.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "foundation/windowplacement.h"
#include "platform/feedback.h"
#include "platform/process.h"
#include "platform/sysinfo.h"
#include "processing/assistant.h"
#include "processing/executer.h"
#include "tables/workinglists.h"

namespace kb::gui {

namespace {

// This sentence is appended to settings messages whose change only takes effect after a restart.
std::string restart() {
  return kb::tr("Damit diese Änderung gültig wird, müssen Sie die Software neu starten!");
}

// Converts each screen's available area into left, top, right and bottom edges, with the logical
// DPI and a primary flag, for loadwindowstate. For example, left 1920 and width 1280 give a right
// edge of 3200.
std::vector<RMonitor> monitors() {
  std::vector<RMonitor> list;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    list.push_back(
        {{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()},
         static_cast<int>(screen->logicalDotsPerInch()),
         screen == QGuiApplication::primaryScreen()});
  }
  return list;
}

}  // namespace

TMainform::TMainform(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Mainform");
  setWindowTitle(qs(std::string(konst::produktname) + " - v" + programvalues().versiontext));
  setMinimumSize(1000, 620);
  resize(1000, 620);

  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  auto* grpMenu = new QGroupBox(tr("Funktions Assistent"), central);
  grpMenu->setObjectName("grpMenu");
  auto* menulayout = new QVBoxLayout(grpMenu);
  pnlMenuContent_ = new QWidget(grpMenu);
  pnlMenuContent_->setObjectName("pnlMenuContent");
  // The menu column keeps a fixed width; the content box takes all the extra width through its
  // stretch of 1.
  pnlMenuContent_->setFixedWidth(214);
  menulayout->addWidget(pnlMenuContent_);
  layout->addWidget(grpMenu);

  // A single space as title keeps the group box's title row when no page is open; refresh uses the
  // same placeholder.
  grpMain_ = new QGroupBox(" ", central);
  grpMain_->setObjectName("grpMain");
  auto* mainlayout = new QVBoxLayout(grpMain_);
  auto* closerow = new QHBoxLayout;
  closerow->addStretch();
  imgClose_ = new QToolButton(grpMain_);
  imgClose_->setObjectName("imgClose");
  imgClose_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  imgClose_->setAutoRaise(true);
  imgClose_->setToolTip(tr("Seite schließen"));
  QSizePolicy keep = imgClose_->sizePolicy();
  // The hidden close button keeps its space, so the content does not shift when a page opens or
  // closes.
  keep.setRetainSizeWhenHidden(true);
  imgClose_->setSizePolicy(keep);
  closerow->addWidget(imgClose_);
  mainlayout->addLayout(closerow);
  pnlMainContent_ = new QWidget(grpMain_);
  pnlMainContent_->setObjectName("pnlMainContent");
  mainlayout->addWidget(pnlMainContent_, 1);
  // The pages are added to this layout; they take the place of the hint.
  auto* contentlayout = new QVBoxLayout(pnlMainContent_);
  contentlayout->setContentsMargins(0, 0, 0, 0);
  // Shown while no page is open (after "Neu beginnen" or closing a page): where to go on.
  pnlHinweis_ = new QWidget(pnlMainContent_);
  pnlHinweis_->setObjectName("pnlHinweis");
  auto* hinweislayout = new QVBoxLayout(pnlHinweis_);
  auto* hinweis = new QLabel(
      tr("Es ist keine Seite geöffnet. Wählen Sie links in Schritt 1 eine Funktion."), pnlHinweis_);
  hinweis->setObjectName("lblHinweis");
  hinweis->setWordWrap(true);
  hinweis->setAlignment(Qt::AlignCenter);
  auto* zuschritt1 = new QPushButton(tr("Zu Schritt &1"), pnlHinweis_);
  zuschritt1->setObjectName("btnZuSchritt1");
  hinweislayout->addStretch();
  hinweislayout->addWidget(hinweis);
  hinweislayout->addWidget(zuschritt1, 0, Qt::AlignCenter);
  hinweislayout->addStretch();
  pnlHinweis_->hide();
  contentlayout->addWidget(pnlHinweis_);
  // Ignored while a program function runs; otherwise it opens the action selection and refreshes
  // all pages.
  connect(zuschritt1, &QPushButton::clicked, this, [] {
    if (pagehost::functionactive()) return;
    pagehost::showcontentpage(std::string(assistant::seite_aktionsauswahl));
    pagehost::refreshall();
  });
  layout->addWidget(grpMain_, 1);
  setCentralWidget(central);

  connect(imgClose_, &QToolButton::clicked, this, [] {
    // A page cannot be closed while a program function runs.
    if (pagehost::functionactive()) return;
    pagehost::closecontentpage();
  });

  buildmenus();
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &TMainform::hilfe);
  auto* memory = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this);
  connect(memory, &QShortcut::activated, this, [this] {
    // Lists the process's "Vm" memory lines; rfind from position 0 is a prefix test.
    std::ifstream status("/proc/self/status");
    std::string line;
    std::string text;
    while (std::getline(status, line))
      if (line.rfind("Vm", 0) == 0) text += line + "\n";
    QMessageBox::information(this, tr("Speicherinformationen"), qs(text));
  });

  // From here on pagehost can reach the window, so page changes can request refreshes.
  pagehost::setmain(this);
  // The step menu is shown from the event loop, 100 ms after start, not inside the constructor.
  QTimer::singleShot(100, this, &TMainform::StarttimerTimer);
}

TMainform::~TMainform() {
  // pagehost is told about the shutdown and loses its pointer before the window's members are
  // destroyed.
  pagehost::setshuttingdown();
  pagehost::setmain(nullptr);
}

void TMainform::buildmenus() {
  // Each check item starts from the current setting; its toggled handler writes the new state
  // straight back.
  RSettings& s = settings();
  QMenu* programm = menuBar()->addMenu(tr("&Programm"));
  QAction* rueckgaengig = programm->addAction(tr("Letzten Vorgang &rückgängig machen"), this,
                                              [this] { letztenvorgangrueckgaengig(this); });
  rueckgaengig->setObjectName("actRueckgaengig");
  programm->addAction(tr("&Beenden"), this, &QWidget::close);

  QMenu* konfiguration = menuBar()->addMenu(tr("&Konfiguration"));
  QAction* unicode = konfiguration->addAction(tr("&Unicode Tags erzeugen"));
  unicode->setCheckable(true);
  unicode->setChecked(s.unicodetagserzeugen);
  connect(unicode, &QAction::toggled, this, [](bool on) {
    settings().unicodetagserzeugen = on;
    messages().information(
        kb::tr(
            "Unicode Tags bieten die Möglichkeit beliebige Sprachen und Zeichensätze in den Tags "
            "zu verwenden.") +
        std::string(LFCR) + std::string(LFCR) +
        kb::tr("Deaktivieren Sie diese Funktion nur wenn Sie ältere Programme verwenden die dies "
               "nicht unterstützen!"));
  });
  QAction* unterstrich = konfiguration->addAction(
      tr("&Nicht zulässige Zeichen für Dateinamen durch Unterstrich ersetzen"));
  unterstrich->setCheckable(true);
  unterstrich->setChecked(s.replacefilechar == "_");
  connect(unterstrich, &QAction::toggled, this, [](bool on) {
    // Checked means invalid characters become "_", unchecked means a space.
    settings().replacefilechar = on ? "_" : " ";
    pagehost::refreshall();
  });
  QAction* barrierefrei =
      konfiguration->addAction(tr("Zusätzliche Bedienelemente für &Barrierefreiheit aktivieren"));
  barrierefrei->setCheckable(true);
  barrierefrei->setChecked(s.barrierefrei);
  connect(barrierefrei, &QAction::toggled, this, [](bool on) {
    settings().barrierefrei = on;
    pagehost::refreshall();
    messages().information(
        kb::tr("Diese Funktion verbessert die Barrierefreiheit durch zusätzliche "
               "Bedienelemente oder Texte in einigen Dialogen.") +
        "\r\r" + restart());
  });
  QAction* dpi = konfiguration->addAction(tr("Anpassung an &hochauflösende Bildschirme"));
  dpi->setCheckable(true);
  dpi->setChecked(s.dpiscaling);
  connect(dpi, &QAction::toggled, this, [](bool on) {
    settings().dpiscaling = on;
    messages().information(kb::tr("Die Änderung der Skalierung der Oberfläche wird erst nach dem "
                                  "Neustart der Software aktiv") +
                           "\r\r" + restart());
  });
  QAction* decoder = konfiguration->addAction(tr("&Decoder-/Encodereinstellungen"));
  connect(decoder, &QAction::triggered, this, [this] { TfrmKonfig(this).anzeigen(); });
  QAction* debug = konfiguration->addAction(tr("&Programmdebug"));
  debug->setCheckable(true);
  debug->setChecked(s.debugstart);
  // triggered, not toggled, so changing the check state in code does not run this handler.
  connect(debug, &QAction::triggered, this, [debug](bool on) {
    if (on) {
      if (messages().confirmation(
              kb::tr("Diese Funktion sollte nur in Absprache mit dem techischen Support aktiviert "
                     "werden!") +
              std::string(LFCR) + kb::tr("Funktion aktivieren?"))) {
        settings().debugstart = true;
        messages().information(kb::tr("Sie haben den Debug Modus aktiviert.") + std::string(LFCR) +
                               restart());
      } else {
        // When the user declines, the item is unchecked again with its signals blocked, so it
        // stays consistent with debugstart still being false.
        const QSignalBlocker block(debug);
        debug->setChecked(false);
      }
    } else {
      settings().debugstart = false;
      messages().information(kb::tr("Sie haben den Debug Modus deaktiviert.") + std::string(LFCR) +
                             restart());
    }
  });
  konfiguration->addAction(tr("Programmkonfiguration &zurücksetzen"), this, [this] {
    debuglog("Std.Konfig wiederherstellen");
    // Only a completed reset ends the program; any other result keeps it running.
    if (resetkonfiguration(programvalues().datafolder) == RResetErgebnis::erledigt) {
      // End at once, without the close handling that would save the settings again.
      closing_ = true;
      QCoreApplication::exit(0);
    }
  });
  konfiguration->addAction(tr("&Informationen zu den Programmverzeichnissen"), this, [] {
    const std::string lfcr(LFCR);
    messages().information(kb::tr("Das Programm wurde aus folgendem Pfad gestartet:") + lfcr +
                           programvalues().programfolder + lfcr + lfcr +
                           kb::tr("Daten werden derzeit in folgendem Verzeichnis abgelegt:") +
                           lfcr + programvalues().datafolder + lfcr + lfcr +
                           kb::tr("(Datenpfad Wahlweise %appdata% oder %programdata%, bei "
                                  "WindowsApps abweichend)") +
                           lfcr);
  });

  QMenu* sprachmenu = menuBar()->addMenu(tr("&Sprache"));
  sprachmenu->addAction(tr("&Deutsch"), this, [this] { sprache("DE"); });
  sprachmenu->addAction(tr("&Englisch"), this, [this] { sprache("EN"); });
  sprachmenu->addAction(tr("Sprach&code eingeben"), this, &TMainform::sprachcodeeingeben);
  sprachmenu->addAction(tr("&Zurücksetzen"), this, &TMainform::sprachezuruecksetzen);

  QMenu* hilfemenu = menuBar()->addMenu(tr("&Hilfe"));
  hilfemenu->addAction(tr("Programm&dokumentation"), this, &TMainform::hilfe);
  hilfemenu->addAction(tr("&Benutzerinformationen"), this, [] {
    const std::string lfcr(LFCR);
    messages().information(kb::tr("Ihre UserID lautet:") + lfcr + benutzerkennung() + lfcr +
                           kb::tr("(diese sollten Sie ggf. bei Anfragen an den technischen Support "
                                  "angeben)") +
                           lfcr);
  });
  hilfemenu->addAction(tr("Programm&informationen"), this, [this] {
    QMessageBox::about(this, tr("Programminformationen"),
                       qs(std::string(konst::produktname) + " " + programvalues().versiontext +
                          "\n" + kb::tr("Version") + " " + GetAppVersionStr(true) + "\n" +
                          programvalues().builddate + "\n\n" +
                          kb::tr("Verwaltung von Mediensammlungen: Duplikate finden und auswerten, "
                                 "in Verzeichnisse sortieren, umbenennen, Tags bearbeiten, "
                                 "konvertieren und Sammlungen synchronisieren.")));
  });
}

void TMainform::sprache(const QString& code) {
  sprachewaehlen(ss(code));
}

void TMainform::sprachcodeeingeben() {
  bool ok = false;
  // The dialog is prefilled with the language code currently stored for the program file.
  const QString current = qs(leseSprachcode(programfile(konst::programmdatei)));
  const QString entered = QInputDialog::getText(this, tr("Sprachcode eingeben"),
                                                tr("Bitte Sprachcode eingeben (zweistellig):"),
                                                QLineEdit::Normal, current, &ok);
  if (!ok) return;
  // The entered text is normalised before use; a cancelled dialog changes nothing.
  sprache(qs(normsprachcode(ss(entered))));
}

void TMainform::sprachezuruecksetzen() {
  gui::sprachezuruecksetzen();
}

void TMainform::hilfe() {
  const std::string manual = programfile(konst::handbuch);
  // Failures while starting the viewer are shown as an error instead of reaching notify.
  try {
    if (fileexists(manual))
      shellexecute("Open", manual, "", "", 5);
    else
      messages().information(
          kb::tr("Die Hilfedatei wurde auf Ihrem lokalen Rechner nicht gefunden, "
                 "bitte gehen Sie auf die Webseite, dort finden Sie eine Kopie der "
                 "Dokumentation!"));
  } catch (const std::exception& e) {
    messages().error(kb::tr("Fehler beim Starten der Hilfe!") + std::string(LFCR) + e.what());
  }
}

void TMainform::requestrefresh() {
  // Any number of requests before the queued call runs produce one refresh.
  if (refreshqueued_) return;
  refreshqueued_ = true;
  QMetaObject::invokeMethod(
      this, [this] { refresh(); }, Qt::QueuedConnection);
}

void TMainform::refresh() {
  // The flag is cleared first, so a request made during refresh queues a new one.
  refreshqueued_ = false;
  TCWPage* page = pagehost::currentpage();
  grpMain_->setTitle(page != nullptr ? page->caption() : QString(" "));
  // Not before the start timer has shown the step menu, so that the start shows no flicker.
  pnlHinweis_->setVisible(page == nullptr && pagehost::currentmenupage() != nullptr);
  imgClose_->setVisible(page != nullptr);  // nothing to close
  // Drops are accepted only while a page that handles them is current.
  setAcceptDrops(pagehost::currentdroppage() != nullptr);
}

void TMainform::StarttimerTimer() {
  pagehost::showmenupage(std::string(assistant::seite_menue));
  // After the menu page is shown, memory is released and the function state is ended.
  speicherfreigabe(true, "Anwendungsstart");
  pagehost::functionended();
}

void TMainform::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted, and only while a drop page exists.
  if (pagehost::currentdroppage() != nullptr && event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

void TMainform::dropEvent(QDropEvent* event) {
  iCWDragDropInterface* page = pagehost::currentdroppage();
  if (page == nullptr) return;
  // Only local files are passed on; other URLs are skipped without notice.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) page->dropitem(url.toLocalFile());
  // dropdone runs once per drop, even when no local file was dropped.
  page->dropdone();
  event->acceptProposedAction();
}

bool TMainform::FormCloseQuery() {
  debuglog("Formclose Query");
  // Closing is refused while a program function runs, and the window stays open.
  if (pagehost::functionactive()) {
    messages().information(kb::tr("Es ist derzeit eine Programmfunktion aktiv!") +
                           std::string(LFCR));
    return false;
  }
  debuglog("Formclose Query (zugelassen)");
  // Settings and placement are saved before the scanner window closes and multicore work stops.
  savesettings();
  savewindowplacement();
  scannerwindow().close();
  speicherfreigabe(true, "Aufräumfunktionenmenü geschlosssen");
  stopmulticore();
  return true;
}

void TMainform::closeEvent(QCloseEvent* event) {
  // After the first accepted close, or after a configuration reset, later close events skip the
  // query and do not save again.
  if (closing_) {
    event->accept();
    return;
  }
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  closing_ = true;
  pagehost::setshuttingdown();
  event->accept();
}

void TMainform::savewindowplacement() {
  TIniFile ini(settingsfilename());
  RWindowState state;
  // 2 stands for maximised, 1 for minimised and 0 for normal.
  state.windowstate = isMaximized() ? 2 : (isMinimized() ? 1 : 0);
  const auto screens = QGuiApplication::screens();
  // indexOf returns -1 for an unknown screen, and that is stored as monitor 0.
  state.monitor = std::max<int>(0, static_cast<int>(screens.indexOf(screen())));
  state.left = geometry().left();
  state.top = geometry().top();
  state.width = width();
  state.height = height();
  // The DPI and scaling flag are saved with the geometry, so loadwindowstate can adjust sizes
  // written under other settings.
  state.ppi = static_cast<int>(logicalDpiX());
  state.scaled = formhook::GetFormScaleable();
  savewindowstate(ini, "Mainform", state);
  ini.updatefile();
}

void TMainform::restoreplacement() {
  const auto list = monitors();
  // With no screens the constructor's size and position stay in place.
  if (list.empty()) return;
  const TIniFile ini(settingsfilename());
  // 1000 by 620 is the default size, matching the constructor's minimum size.
  const RWindowPlacement p =
      loadwindowstate(ini, "Mainform", 1000, 620, true, formhook::GetFormScaleable(),
                      static_cast<int>(logicalDpiX()), list);
  if (p.maximised) {
    showMaximized();
    // A maximised window skips the stored geometry and the screen size check.
    return;
  }
  setGeometry(p.left, p.top, p.width, p.height);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The size check uses the primary screen's available area, whichever monitor the window is on.
  checkscreensize(area.width(), area.height());
}

void TMainform::sendfeedback(const std::string& subject, const std::string& report) {
  debuglog("E-Mail versenden");
  try {
    // Opens a mailto link to the configured feedback address; a failure is only shown as a
    // warning.
    shellexecute("Open", feedbackmailto(settings().feedbackadresse, subject, report), "", "", 5);
  } catch (const std::exception& e) {
    messages().warning(e.what());
  }
}

void TMainform::AppException(const QString& message) {
  const std::string text = ss(message);
  debuglog("Exception Report: " + text);
  const std::string lfcr(LFCR);
  const bool send = messages().confirmation(
      kb::tr("Es ist folgendes Problem aufgetreten:") + lfcr + text + lfcr + lfcr + lfcr +
      kb::tr("Wollen Sie das Problem zur allgemeinen Programmverbesserung an die Entwicklung "
             "schicken?"));
  // This hint appears whether or not the user chose to send the report.
  messages().information(
      kb::tr("Bitte überprüfen Sie bei Problemen immer ob eine neuere Programmversion vorliegt."));
  if (!send) return;
  // The report holds the message, the debug dump, the object names of the visible top-level
  // windows, the current page's class and the focused widget's name and class.
  std::string report = "Exception: " + text + "\r\n\r\n" + debugdump() + "\r\n\r\n";
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible()) report += ss(widget->objectName()) + " / ";
  report += "\r\n";
  TCWPage* page = pagehost::currentpage();
  report += "Aktiver Content: " + (page != nullptr ? page->pageclass() : std::string()) + "\r\n";
  QWidget* focus = QApplication::focusWidget();
  report += "Aktive Control: " + (focus != nullptr ? ss(focus->objectName()) : std::string()) +
            " [" + (focus != nullptr ? focus->metaObject()->className() : "") + "]\r\n";
  sendfeedback("ExceptionReport", report);
}

}  // namespace kb::gui
