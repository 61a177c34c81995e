#include "common/application.h"

#include "common/qtbridge.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"

// The icon's resource lies in a static library of its own (data/CMakeLists.txt); this reference
// links it in. Outside any namespace, as Q_INIT_RESOURCE needs.
static void initiconresource() {
  Q_INIT_RESOURCE(kestrelbox_icons);
}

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

// The embedded icon rather than the icon theme's: the windows show the icon this program was built
// with, also before it is installed; desktops that theme their menus find the launcher's icon
// through the desktop entry.
QIcon programicon() {
  initiconresource();
  QIcon icon;
  for (const char* size : {"48x48", "128x128", "256x256"})
    icon.addFile(QStringLiteral(":/kestrelbox/%1/kestrelbox.png").arg(QLatin1String(size)));
  return icon;
}

void setprogramidentity(const QString& desktopentry) {
  QApplication::setWindowIcon(programicon());
  QGuiApplication::setDesktopFileName(desktopentry);
}

bool singleinstanceguard(TSingleInstance& instance, const std::string& programfile) {
  if (instance.acquire(programfile)) return true;
  messages().warning(
      formattext(kb::tr("Anwendung \"%s\" läuft bereits!"), {trim(dateinamevon(programfile))}));
  return false;
}

}  // namespace kb::gui
