/*
 * Stores or removes a language code for both program files, and offers these choices as a
 * right-click menu. loadtranslations reads the code at start, so a choice only takes effect after
 * a restart, and the user is told so.
 */
#include "common/sprachwahl.h"

#include <QMenu>
#include <QWidget>

#include "foundation/constants.h"
#include "foundation/languagecode.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"

namespace kb::gui {

std::string programfile(std::string_view name) {
  // Both files are located in the program folder.
  return pfadplus(programvalues().programfolder, name);
}

void sprachewaehlen(const std::string& code) {
  // Both program files get the same code, so the two programs start in one language.
  for (const auto name : {konst::programmdatei, konst::tageditordatei})
    setzeSprachcode(programfile(name), code);
  messages().information(formattext(kb::tr("Sprache %s wurde eingestellt, bitte starten Sie die "
                                           "Anwendung neu damit die Änderung wirksam wird"),
                                    {code}));
}

void sprachezuruecksetzen() {
  for (const auto name : {konst::programmdatei, konst::tageditordatei})
    loescheSprachcode(programfile(name));
  messages().information(
      kb::tr("Die Spracheeinstellung wurde zurückgesetzt, bitte starten Sie die "
             "Anwendung neu damit die Änderung wirksam wird"));
}

void sprachmenue(QWidget* widget) {
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                   [widget](const QPoint& at) {
                     QMenu menu(widget);
                     menu.addAction("DE", [] { sprachewaehlen("DE"); });
                     menu.addAction("EN", [] { sprachewaehlen("EN"); });
                     // The "DE" and "EN" entries are shown as they are; only the reset entry is
                     // translated.
                     menu.addAction(QString::fromStdString(kb::tr("Zurücksetzen")),
                                    [] { sprachezuruecksetzen(); });
                     // exec blocks until an entry is chosen or the menu is dismissed; the stack
                     // menu lives only for that time.
                     menu.exec(widget->mapToGlobal(at));
                   });
}

}  // namespace kb::gui
