/*
 * Provides the Qt side of the core's seams: a dispatcher that runs calls on the GUI thread,
 * message dialogs routed through it, and the hooks that translate texts. Each message method
 * converts its text with dialogtext and then runs the dialog through runsync. On the GUI thread
 * runsync calls directly; otherwise it blocks the worker until the GUI thread has run the call.
 * The dispatcher moves itself to the application's thread, so installqtseams needs the application
 * object to exist first. loadtranslations keeps its QTranslator objects in a static list so that
 * unloadtranslations can remove and delete them.
 */
#include "common/qtseams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QThread>
#include <QTranslator>
#include <memory>
#include <vector>

#include "common/messagedlg.h"
#include "common/qtbridge.h"
#include "foundation/languagecode.h"
#include "foundation/meldung.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"

namespace kb::gui {

TQtDispatcher::TQtDispatcher() {
  // The object must live on the GUI thread so that the queued invocation in runsync executes
  // there.
  moveToThread(QCoreApplication::instance()->thread());
}

bool TQtDispatcher::isuithread() const {
  return QThread::currentThread() == QCoreApplication::instance()->thread();
}

void TQtDispatcher::runsync(const std::function<void()>& call) {
  if (isuithread()) {
    call();
    return;
  }
  // The blocking connection waits until the GUI thread has run the call, so capturing `call` by
  // reference is valid. The isuithread check above is needed because a blocking queued call from
  // the GUI thread itself would deadlock.
  QMetaObject::invokeMethod(
      this, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

void TQtDispatcher::processmessages() {
  QCoreApplication::processEvents();
}

namespace {

// Dialogs attach to whichever window is active at that moment, and get no parent when none is.
QWidget* dialogparent() {
  return QApplication::activeWindow();
}

void onui(const std::function<void()>& call) {
  uidispatcher().runsync(call);
}

void box(QMessageBox::Icon icon, const QString& title, std::string_view text) {
  // Converted before switching threads; the lambda captures `body` by reference, which holds
  // because runsync returns only after the dialog is done.
  const QString body = dialogtext(text);
  onui([&] {
    QMessageBox message(icon, title, body, QMessageBox::Ok, dialogparent());
    message.exec();
  });
}

}  // namespace

void TQtMessages::warning(std::string_view text) {
  box(QMessageBox::Warning, qs(tr("Warnung")), text);
}
void TQtMessages::error(std::string_view text) {
  box(QMessageBox::Critical, qs(tr("Fehler")), text);
}
void TQtMessages::information(std::string_view text) {
  box(QMessageBox::Information, qs(tr("Information")), text);
}

bool TQtMessages::confirmation(std::string_view text, RConfirmButtons buttons) {
  const QString body = dialogtext(text);
  bool yes = false;
  onui([&] {
    const auto standard = buttons == RConfirmButtons::okabbrechen
                              ? QMessageBox::Ok | QMessageBox::Cancel
                              : QMessageBox::Yes | QMessageBox::No;
    QMessageBox message(QMessageBox::Question, qs(tr("Bestätigung")), body, standard,
                        dialogparent());
    // The "sicher" variant makes No the default, so pressing Enter does not confirm.
    if (buttons == RConfirmButtons::janeinsicher) message.setDefaultButton(QMessageBox::No);
    const int result = message.exec();
    // Ok and Yes both count as agreement, so callers get true from either button set.
    yes = result == QMessageBox::Yes || result == QMessageBox::Ok;
  });
  return yes;
}

int TQtMessages::meldung(std::string_view text, int art, int schaltflaechen, int nummer) {
  int result = mr::cancel;
  onui([&] {
    // The whole sequence, including the access to meldungmemory, runs on the GUI thread. The
    // callback returns the pressed button and writes the check box state into `checked`.
    result = meldungablauf(text, art, schaltflaechen, nummer, meldungmemory(),
                           [](const RMeldungDialog& dialog, bool& checked) {
                             Tmessagedlgform form(dialog, dialogparent());
                             const int answer = form.run();
                             checked = form.checked();
                             return answer;
                           });
  });
  return result;
}

void installqtseams() {
  setuidispatcher(std::make_shared<TQtDispatcher>());
  setmessages(std::make_shared<TQtMessages>());
  installtextseam();
}

void installtextseam() {
  settranslator([](std::string_view source) {
    const std::string key(source);
    // The core's source text is the lookup key in context "kb". Qt returns the source itself when
    // no loaded catalogue has it, so untranslated texts stay as written.
    return QCoreApplication::translate("kb", key.c_str()).toStdString();
  });
}

namespace {
std::vector<QTranslator*>& loadedtranslators() {
  static std::vector<QTranslator*> translators;
  return translators;
}

bool installtranslator(const QString& name, const QString& folder) {
  // Parented to the application object, which owns it if it is never unloaded; a failed load is
  // deleted at once.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(name, folder)) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  loadedtranslators().push_back(translator);
  return true;
}
}  // namespace

QString translationsfolder() {
  return qs(programvalues().programfolder) + "/translations";
}

std::string loadtranslations(const QString& programfile) {
  const QString folder = translationsfolder();
  const std::string code = startsprachcode(ss(programfile), [&folder](const std::string& code) {
    // The locale's language only counts when its catalogue file exists; for example, code "EN"
    // probes kestrelbox_en.qm in the translations folder.
    return QFileInfo::exists(folder + "/kestrelbox_" + qs(code).toLower() + ".qm");
  });
  const QString language = qs(code).toLower();
  // German is the language the texts are written in, so it loads no program catalogue.
  if (code != "DE") installtranslator("kestrelbox_" + language, folder);
  // Qt's own windows (message boxes, file and input dialogs) in the same language; English is
  // Qt's source language, so a missing catalogue there changes nothing.
  installtranslator("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  return code;
}

void unloadtranslations() {
  for (QTranslator* translator : loadedtranslators()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  // Emptied so that a later unload does not delete the same translators twice.
  loadedtranslators().clear();
}

}  // namespace kb::gui
