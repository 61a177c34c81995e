/*
 * Starts the main program and routes exceptions that escape event handling to the main window.
 * runmainprogram fixes the order of startup: the scaling setting comes first, then the application
 * object and translations, then the single-instance lock, the agreement and programstart, and
 * finally the page registrations and the main window. The exit code is 0 when another instance
 * runs or the agreement is declined, and 1 when programstart fails. Otherwise it is the event
 * loop's code, and multicore work is stopped after the window is deleted.
 */
#include "app/application.h"

#include <sched.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

#include "app/eula.h"
#include "app/formhook.h"
#include "app/qtbridge.h"
#include "app/qtseams.h"
#include "app/statusframe.h"
#include "foundation/constants.h"
#include "foundation/datafolder.h"
#include "foundation/inifile.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "pages/aktionsauswahl.h"
#include "pages/dpaehnlich.h"
#include "pages/dpauswerten.h"
#include "pages/dpinhalt.h"
#include "pages/dpkopien.h"
#include "pages/menue.h"
#include "pages/verzeichniswahlpage.h"
#include "platform/singleinstance.h"
#include "processing/executer.h"
#include "processing/programstart.h"

namespace kb::gui {

TKestrelboxApplication::TKestrelboxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Any exception thrown while an event is delivered ends here. mainform_ is a QPointer, so it is
// null once the window is deleted and the report is then skipped. The event counts as unhandled,
// so the function returns false.
bool TKestrelboxApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    if (mainform_) mainform_->AppException(qs(e.what()));
  } catch (...) {
    if (mainform_) mainform_->AppException(QStringLiteral("unknown exception"));
  }
  return false;
}

bool singleinstanceguard(TSingleInstance& instance, const std::string& programfile) {
  if (instance.acquire(programfile)) return true;
  messages().warning(
      formattext(kb::tr("Anwendung \"%s\" läuft bereits!"), {trim(dateinamevon(programfile))}));
  return false;
}

void registerallpages() {
  registermenue();
  registeraktionsauswahl();
  registerverzeichniswahl();
  registerdpkopien();
  registerdpaehnlich();
  registerdpinhalt();
  registerdpauswerten();
}

namespace {

// "ONECORE", also with a leading slash and in any letter case.
bool onecore(int argc, char** argv) {
  // Starts at 1 so that the program path in argv[0] is never matched.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = uppercasede(trim(argv[i]));
    if (arg == "ONECORE" || arg == "/ONECORE") return true;
  }
  return false;
}

// High-resolution scaling must be decided before the application object exists.
void applyscalingsetting() {
  // The program folders must be set up before datafolder is read.
  initprogramfolders();
  const std::string folder = programvalues().datafolder;
  // Without a data folder there is no settings file, and Qt keeps its default scaling.
  if (folder.empty()) return;
  // A missing key counts as enabled, so the variable is only set when the ini file explicitly
  // turns scaling off.
  if (!TIniFile(settingsfilename(folder)).readbool("KONFIG", "DPIscaling", true))
    ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
}

}  // namespace

int runmainprogram(int argc, char** argv) {
  applyscalingsetting();
  TKestrelboxApplication app(argc, argv);
  installqtseams();

  const std::string programfile = pfadplus(programvalues().programfolder, konst::programmdatei);
  // Translations are loaded before the lock, so the "already running" warning appears in the
  // chosen language.
  loadtranslations(qs(programfile));
  TSingleInstance instance;
  // instance holds the lock until this function returns, so for the whole run of the event loop.
  if (!instance.acquire(programfile)) {
    messages().warning(
        formattext(kb::tr("Anwendung \"%s\" läuft bereits!"), {std::string(konst::programmdatei)}));
    return 0;
  }

  // The agreement is only asked for when a data folder exists; a decline ends the program with
  // code 0.
  if (!programvalues().datafolder.empty() &&
      !eulahandling(settingsfilename(programvalues().datafolder)))
    return 0;
  if (!programstart()) return 1;
  if (onecore(argc, argv)) {
    // sched_setaffinity with pid 0 restricts the calling thread to CPU 0, and threads it creates
    // afterwards inherit that mask.
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0)
      messages().warning(kb::tr("Fehler beim Ausführen der Prozessorzuordnung"));
  }
  // These are set before the pages are registered and the main window is built, so every form
  // created later uses them.
  formhook::SetFormScaleable(settings().dpiscaling);
  formhook::SetFormAccessibility(settings().barrierefrei);
  registerallpages();
  installwaitwindow();

  auto* main = new TMainform();
  app.setmainform(main);
  main->show();
  main->restoreplacement();
  const int code = app.exec();
  // The window is deleted before multicore work is stopped.
  delete main;
  stopmulticore();
  return code;
}

}  // namespace kb::gui
