#include "common/application.h"

#include "common/qtbridge.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"

namespace kb::gui {

TKestrelboxApplication::TKestrelboxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKestrelboxApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    if (report_) report_(qs(e.what()));
  } catch (...) {
    if (report_) report_(QStringLiteral("unknown exception"));
  }
  return false;
}

bool singleinstanceguard(TSingleInstance& instance, const std::string& programfile) {
  if (instance.acquire(programfile)) return true;
  messages().warning(
      formattext(kb::tr("Anwendung \"%s\" läuft bereits!"), {trim(dateinamevon(programfile))}));
  return false;
}

}  // namespace kb::gui
