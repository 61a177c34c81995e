#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;

namespace kb::gui {

// "Editor": a plain-text window for reading and editing a text file (the selection log), saved
// as UTF-8 with a byte-order mark.
class TEditorDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TEditorDlg(QWidget* parent = nullptr);
  // Opens `filename` (when given) and shows the window modally.
  void Anzeigen(const QString& filename);
  void actOeffnen();
  // False when nothing was saved (cancelled, or the file could not be written).
  bool actSpeichern();
  void actSuchen();
  QPlainTextEdit* edit() const { return edit_; }
  bool changed() const { return fChanged_; }

  // File dialogs and the search text prompt; replaceable for tests.
  std::function<QString(QWidget*)> oeffnendialog;
  std::function<QString(QWidget*)> speicherndialog;
  std::function<QString(QWidget*, bool& ok)> suchtextfragen;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // Asks to save a changed text; false when the user cancels.
  bool maybesave();
  void laden();
  void caption();
  QPlainTextEdit* edit_;
  QString fFilename_;
  bool fChanged_ = false;
  QString fLastSearch_;
};

}  // namespace kb::gui
