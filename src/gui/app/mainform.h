#pragma once

#include <QMainWindow>
#include <QPointer>

#include "common/pagehost.h"

class QAction;
class QGroupBox;
class QToolButton;

namespace kb::gui {

// The main window: the step menu on the left, the page area on the right, the menus, dropped
// files for the current page and the orderly end of the program.
class TMainform : public QMainWindow, public iMainInterface {
  Q_OBJECT
 public:
  explicit TMainform(QWidget* parent = nullptr);
  ~TMainform() override;

  void requestrefresh() override;
  QWidget* menuhost() override { return pnlMenuContent_; }
  QWidget* contenthost() override { return pnlMainContent_; }

  // The report of an unexpected error, with the offer to send it.
  void AppException(const QString& message);
  // Applies the stored placement (after the first show).
  void restoreplacement();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildmenus();
  void refresh();
  void StarttimerTimer();
  bool FormCloseQuery();
  void savewindowplacement();
  void hilfe();
  void sprache(const QString& code);
  void sprachcodeeingeben();
  void sprachezuruecksetzen();
  void sendfeedback(const std::string& subject, const std::string& report);

  QWidget* pnlMenuContent_ = nullptr;
  QWidget* pnlMainContent_ = nullptr;
  QGroupBox* grpMain_ = nullptr;
  QWidget* pnlHinweis_ = nullptr;
  QToolButton* imgClose_ = nullptr;
  bool refreshqueued_ = false;
  bool closing_ = false;
};

}  // namespace kb::gui
