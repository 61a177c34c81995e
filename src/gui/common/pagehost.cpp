/*
 * Keeps the page registry and the main window pointer, and places pages into the window's two
 * hosts. embed closes every other live page in a host once its CloseQuery agrees, then reuses a
 * page of the wanted class or builds one through the registered factory. A closed page is only
 * marked kb_closing, hidden and deleted later, and every lookup skips marked pages. The function,
 * busy and refresh calls disable, enable or refresh the current menu page and content page. After
 * setshuttingdown the show, lookup, close, function and refresh calls do nothing until setmain
 * installs a new window.
 */
#include "common/pagehost.h"

#include <QLayout>
#include <QVBoxLayout>
#include <map>
#include <stdexcept>

#include "common/formhook.h"
#include "processing/assistant.h"

namespace kb::gui {

TCWPage::TCWPage(const char* pageclass, QWidget* parent) : QWidget(parent), pageclass_(pageclass) {
  setObjectName(pageclass);
}

namespace pagehost {

namespace {

iMainInterface* mainwindow = nullptr;
bool shuttingdown = false;
bool busy = false;

void setpagesenabled(bool enabled) {
  if (TCWPage* page = currentmenupage()) page->SetEnabled(enabled);
  if (TCWPage* page = currentpage()) page->SetEnabled(enabled);
}

// A function-local static, so registering works whatever order static objects are initialised in.
std::map<std::string, PcbPageFactory>& factories() {
  static std::map<std::string, PcbPageFactory> registry;
  return registry;
}

// An empty pageclass matches the first live page in the host.
TCWPage* pagein(QWidget* host, const std::string& pageclass) {
  if (host == nullptr) return nullptr;
  for (QObject* child : host->children()) {
    auto* page = qobject_cast<TCWPage*>(child);
    if (page == nullptr || page->property("kb_closing").toBool()) continue;
    if (pageclass.empty() || page->pageclass() == pageclass) return page;
  }
  return nullptr;
}

// Returns null when shutting down, without a host or class, or when a page's CloseQuery refuses.
// Pages already closed before that refusal stay closed.
TCWPage* embed(QWidget* host, const std::string& pageclass) {
  if (shuttingdown || host == nullptr || pageclass.empty()) return nullptr;
  TCWPage* present = nullptr;
  for (QObject* child : host->children()) {
    auto* page = qobject_cast<TCWPage*>(child);
    if (page == nullptr || page->property("kb_closing").toBool()) continue;
    if (page->pageclass() == pageclass) {
      present = page;
      continue;
    }
    if (!page->CloseQuery()) return nullptr;
    // The page may be in one of its own handlers right now: free it once that returns.
    page->setProperty("kb_closing", true);
    page->hide();
    if (host->layout() != nullptr) host->layout()->removeWidget(page);
    page->deleteLater();
  }
  // A page of the wanted class is kept as it is and not built again.
  if (present != nullptr) return present;

  const auto factory = factories().find(pageclass);
  // An unregistered class, a factory that throws and a factory that returns null all throw
  // runtime_error with the class name in the message.
  if (factory == factories().end()) throw std::runtime_error("CreateCW() " + pageclass);
  TCWPage* page = nullptr;
  try {
    page = factory->second(host);
  } catch (const std::exception& e) {
    throw std::runtime_error("CreateCW() " + pageclass + " " + e.what());
  }
  if (page == nullptr) throw std::runtime_error("CreateCW() " + pageclass);
  // The first page placed in a host gives it a vertical layout without margins.
  if (host->layout() == nullptr) {
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  host->layout()->addWidget(page);
  formhook::apply(page);
  page->show();
  return page;
}

}  // namespace

void setmain(iMainInterface* main) {
  mainwindow = main;
  // A new main window (a test's next one) brings the pages back to life.
  if (main != nullptr) shuttingdown = false;
}
iMainInterface* main() {
  return mainwindow;
}

// Registering the same class again replaces the earlier factory.
void registerpage(const std::string& pageclass, PcbPageFactory factory) {
  factories()[pageclass] = std::move(factory);
}

bool pageexists(const std::string& pageclass) {
  return factories().count(pageclass) > 0;
}

TCWPage* showcontentpage(const std::string& pageclass) {
  if (shuttingdown || mainwindow == nullptr) return nullptr;
  TCWPage* page = embed(mainwindow->contenthost(), pageclass);
  // The main window is asked to refresh even when embed returned null.
  mainwindow->requestrefresh();
  return page;
}

TCWPage* showmenupage(const std::string& pageclass) {
  if (shuttingdown || mainwindow == nullptr) return nullptr;
  return embed(mainwindow->menuhost(), pageclass);
}

TCWPage* currentpage(const std::string& pageclass) {
  if (shuttingdown || mainwindow == nullptr) return nullptr;
  return pagein(mainwindow->contenthost(), pageclass);
}

TCWPage* currentmenupage(const std::string& pageclass) {
  if (shuttingdown || mainwindow == nullptr) return nullptr;
  return pagein(mainwindow->menuhost(), pageclass);
}

// Null when there is no content page or when the page does not implement the drop interface.
iCWDragDropInterface* currentdroppage() {
  return dynamic_cast<iCWDragDropInterface*>(currentpage());
}

void closecontentpage() {
  if (shuttingdown || mainwindow == nullptr) return;
  if (TCWPage* page = currentpage()) {
    // A page that refuses to close stays, and no refresh follows.
    if (!page->CloseQuery()) return;
    page->setProperty("kb_closing", true);
    page->hide();
    if (QLayout* layout = mainwindow->contenthost()->layout()) layout->removeWidget(page);
    page->deleteLater();
  }
  refreshall();
}

void functionstarted() {
  if (shuttingdown) return;
  assistant::functionstarted();
  setpagesenabled(false);
}

void functionended() {
  if (shuttingdown) return;
  assistant::functionended();
  setpagesenabled(true);
}

void busystarted() {
  if (shuttingdown) return;
  busy = true;
  setpagesenabled(false);
}

void busyended() {
  // Cleared before the shutdown check, so functionactive cannot stay true once the program is
  // ending.
  busy = false;
  if (shuttingdown) return;
  setpagesenabled(true);
}

bool functionactive() {
  // busy is tracked only here, while a function's run is tracked by the assistant.
  return busy || assistant::functionactive();
}

void refreshall() {
  if (shuttingdown || mainwindow == nullptr) return;
  mainwindow->requestrefresh();
  if (TCWPage* page = currentmenupage()) page->statusrefresh();
  if (TCWPage* page = currentpage()) page->statusrefresh();
}

void setshuttingdown() {
  shuttingdown = true;
}

}  // namespace pagehost
}  // namespace kb::gui
