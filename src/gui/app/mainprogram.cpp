/*
 * Starts the main program and runs it until its event loop ends. High-resolution scaling is
 * decided from the settings file before the application object exists; then the program is named,
 * translations are loaded, and the start stops when another instance runs, the EULA handling
 * declines or programstart fails. After the optional pinning to one processor it sets the form
 * switches, registers the pages and shows the main window. When the loop returns, the window is
 * deleted before multicore work is stopped, and the loop's code becomes the exit code.
 */
#include "app/mainprogram.h"

#include <sched.h>

#include <QCoreApplication>
#include <QPointer>
#include <cstdlib>

#include "app/eula.h"
#include "app/mainform.h"
#include "common/application.h"
#include "common/formhook.h"
#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "common/statusframe.h"
#include "foundation/constants.h"
#include "foundation/datafolder.h"
#include "foundation/inifile.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "pages/aktionsauswahl.h"
#include "pages/autosynseite.h"
#include "pages/crosscodingseite.h"
#include "pages/dpaehnlich.h"
#include "pages/dpauswerten.h"
#include "pages/dpinhalt.h"
#include "pages/dpkopien.h"
#include "pages/menue.h"
#include "pages/namenaustags.h"
#include "pages/schemaseite.h"
#include "pages/sortnachnamen.h"
#include "pages/sortnachtags.h"
#include "pages/tagbatchseite.h"
#include "pages/tagsausnamen.h"
#include "pages/verzeichniswahlpage.h"
#include "platform/singleinstance.h"
#include "processing/executer.h"
#include "processing/programstart.h"

namespace kb::gui {

// Only the classes registered here can be built by showcontentpage and showmenupage; asking for
// any other class makes the page host throw.
void registerallpages() {
  registermenue();
  registeraktionsauswahl();
  registerverzeichniswahl();
  registerdpkopien();
  registerdpaehnlich();
  registerdpinhalt();
  registerdpauswerten();
  registersortierennachtags();
  registersortierennachdateinamen();
  registerdateinamenaustags();
  registertagsausdateinamen();
  registertagskopierenentfernen();
  registerdateinamentagsbearbeiten();
  registercrosscoding();
  registerautosyn();
}

// The report holds a QPointer, so an exception that arrives after the window is gone
// (runmainprogram deletes it once exec returns) is dropped instead of reaching a destroyed window.
void reportexceptionsto(TKestrelboxApplication& app, TMainform* form) {
  app.setexceptionreport([window = QPointer<TMainform>(form)](const QString& text) {
    if (window) window->AppException(text);
  });
}

namespace {

// "ONECORE", also with a leading slash and in any letter case.
bool onecore(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // Trimmed and uppercased before the comparison, so " /onecore " matches as well.
    const std::string arg = uppercasede(trim(argv[i]));
    if (arg == "ONECORE" || arg == "/ONECORE") return true;
  }
  return false;
}

// High-resolution scaling must be decided before the application object exists.
void applyscalingsetting() {
  initprogramfolders();
  const std::string folder = programvalues().datafolder;
  // Without a data folder there is no settings file to read, and Qt's default scaling stays.
  if (folder.empty()) return;
  // A missing key reads as true, so only a stored false turns scaling off. It does so through the
  // environment variable, which Qt reads when the application object is built on the next line.
  if (!TIniFile(settingsfilename(folder)).readbool("KONFIG", "DPIscaling", true))
    ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
}

}  // namespace

int runmainprogram(int argc, char** argv) {
  applyscalingsetting();
  TKestrelboxApplication app(argc, argv);
  setprogramidentity(QStringLiteral("kestrelbox"));
  installqtseams();

  const std::string programfile = pfadplus(programvalues().programfolder, konst::programmdatei);
  loadtranslations(qs(programfile));
  // Named after the running program file: a copy under another name is not blocked.
  TSingleInstance instance;
  // A second instance ends here with exit code 0, after singleinstanceguard has shown its warning.
  if (!singleinstanceguard(instance, ss(QCoreApplication::applicationFilePath()))) return 0;

  // Without a data folder the EULA step is skipped altogether; a declined EULA also ends with 0,
  // while a failed programstart ends with 1.
  if (!programvalues().datafolder.empty() &&
      !eulahandling(settingsfilename(programvalues().datafolder)))
    return 0;
  if (!programstart()) return 1;
  // Pins the whole process to processor 0; a failure only warns, and the program goes on unpinned.
  if (onecore(argc, argv)) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0)
      messages().warning(kb::tr("Fehler beim Ausführen der Prozessorzuordnung"));
  }
  formhook::SetFormScaleable(settings().dpiscaling);
  formhook::SetFormAccessibility(settings().barrierefrei);
  registerallpages();
  installwaitwindow();

  auto* main = new TMainform();
  reportexceptionsto(app, main);
  main->show();
  // Called after show, as restoreplacement expects the window to have been shown once.
  main->restoreplacement();
  const int code = app.exec();
  delete main;
  stopmulticore();
  return code;
}

}  // namespace kb::gui
