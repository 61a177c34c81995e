/*
 * Runs the standalone tag editor. runtageditorprogram prepares the folders, the application and
 * the translations, and collects the command-line files. A single-shot timer then calls
 * TfrmMain::start inside the event loop and quits the loop when start returns. start shows each
 * file in turn in one reused TTageditor, set up with previous/next enabled and with the data
 * folder's store and settings paths. naechsterindex picks each next index from the outcome in the
 * record.
 */
#include "tageditor/tageditorprogram.h"

#include <QApplication>
#include <QFileDialog>
#include <QScreen>
#include <QTimer>

#include "common/application.h"
#include "common/formhook.h"
#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "foundation/constants.h"
#include "foundation/datafolder.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/toolbox.h"
#include "functions/tageditor/tageditormodel.h"
#include "tageditor/tageditor.h"

namespace kb::gui {

TfrmMain::TfrmMain(QStringList arguments, QWidget* parent)
    : QWidget(parent), arguments_(std::move(arguments)) {
  setObjectName("TfrmMain");
  setWindowTitle(tr("Kestrelbox Tageditor"));
  // Default picker for a run without arguments: a multi-file open dialog.
  dateienwaehlen = [](QWidget* parent) {
    return QFileDialog::getOpenFileNames(parent, QString(), QString(),
                                         tr("Mediendateien") + " (*)");
  };
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::start() {
  editor_ = std::make_unique<TTageditor>(this);
  formhook::SetFormScaleable(true);
  QStringList files = arguments_;
  // Arguments win over the dialog; a cancelled dialog yields an empty list, and the walk is
  // skipped.
  if (files.isEmpty()) files = dateienwaehlen(this);
  if (!files.isEmpty()) {
    const std::string folder = programvalues().datafolder;
    RTagEditExt ext;
    ext.i_aktion = Rtageditextautorunaktion::ia_ManLoad;
    ext.i_prevnext = true;
    ext.o_aktion = Rtageditextoutaktion::oa_Ok;
    ext.d_dbpath = includetrailingdelim(folder);
    ext.d_ininame = settingsfilename(folder);
    std::size_t index = 0;
    const auto count = static_cast<std::size_t>(files.size());
    // The check above guarantees at least one file. naechsterindex reads ext.o_aktion, which the
    // editor can change through the pointer, and decides whether another round runs and where
    // index moves.
    do {
      // Example: the second of three files shows "2/3".
      ext.i_posinf = std::to_string(index + 1) + "/" + std::to_string(count);
      // The editor is centred again before each file, because it can be moved while it is open.
      if (QScreen* screen = QGuiApplication::primaryScreen())
        editor_->move(screen->availableGeometry().center() - editor_->rect().center());
      const std::string file = ss(files[static_cast<qsizetype>(index)]);
      gezeigt_.push_back(file);
      editor_->anzeigen(file, &ext, nullptr);
    } while (naechsterindex(ext.o_aktion, count, index));
  }
  editor_.reset();
  close();
}

int runtageditorprogram(int argc, char** argv) {
  initprogramfolders();
  TKestrelboxApplication app(argc, argv);
  setprogramidentity(QStringLiteral("kestrelbox-tageditor"));
  // Closing the editor window between files must not end the program; the timer's quit ends it
  // instead.
  QApplication::setQuitOnLastWindowClosed(false);
  installqtseams();
  loadtranslations(qs(pfadplus(programvalues().programfolder, konst::tageditordatei)));
  QStringList files;
  for (int i = 1; i < argc; ++i) files << QString::fromLocal8Bit(argv[i]);
  TfrmMain main(files);
  // The delay lets the walk begin only once app.exec() is running, so the modal editor has a live
  // event loop under it.
  QTimer::singleShot(100, &main, [&main] {
    main.start();
    QCoreApplication::quit();
  });
  return app.exec();
}

}  // namespace kb::gui
