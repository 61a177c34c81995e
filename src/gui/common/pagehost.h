#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

// The page host: pages are widgets embedded into the step-menu area or the page area of the
// main window. A page registers its class name with a factory; adding a function is adding one
// page class and one registration.
namespace kb::gui {

class iMainInterface {
 public:
  virtual ~iMainInterface() = default;
  virtual void requestrefresh() = 0;
  virtual QWidget* menuhost() = 0;
  virtual QWidget* contenthost() = 0;
};

class iCWInterface {
 public:
  virtual ~iCWInterface() = default;
  virtual bool isFunctionCW() const = 0;
  virtual void statusrefresh() = 0;
  virtual QString caption() const = 0;
  virtual bool GetEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool CloseQuery() = 0;
};

class iCWDragDropInterface {
 public:
  virtual ~iCWDragDropInterface() = default;
  virtual void dropitem(const QString& path) = 0;
  virtual void dropdone() = 0;
};

// Base of every page.
class TCWPage : public QWidget, public iCWInterface {
  Q_OBJECT
 public:
  TCWPage(const char* pageclass, QWidget* parent);
  const std::string& pageclass() const { return pageclass_; }
  bool isFunctionCW() const override { return false; }
  void statusrefresh() override {}
  QString caption() const override { return windowTitle(); }
  bool GetEnabled() const override { return isEnabled(); }
  void SetEnabled(bool enabled) override { setEnabled(enabled); }
  bool CloseQuery() override { return true; }

 private:
  std::string pageclass_;
};

namespace pagehost {

using PcbPageFactory = std::function<TCWPage*(QWidget* parent)>;

void setmain(iMainInterface* main);
iMainInterface* main();
void registerpage(const std::string& pageclass, PcbPageFactory factory);
bool pageexists(const std::string& pageclass);

TCWPage* showcontentpage(const std::string& pageclass);
TCWPage* showmenupage(const std::string& pageclass);
// The page shown in the page area (of the class, when one is given).
TCWPage* currentpage(const std::string& pageclass = "");
TCWPage* currentmenupage(const std::string& pageclass = "");
iCWDragDropInterface* currentdroppage();
void closecontentpage();

// A function's run: the step menu counts it as step 4 being taken.
void functionstarted();
void functionended();
// Work on the UI thread that is no run (a preview): the menu and the page are disabled and
// nothing else may start, but the steps stay as they are.
void busystarted();
void busyended();
// True during a function's run or while busy.
bool functionactive();
void refreshall();
// From now on every operation does nothing (the program is ending).
void setshuttingdown();

}  // namespace pagehost
}  // namespace kb::gui
