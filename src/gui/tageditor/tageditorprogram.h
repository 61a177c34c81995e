#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kb::gui {

class TTageditor;

// The standalone tag editor's hidden main form: it walks the files of its command line (or of a
// file dialog) one by one through the tag editor window.
class TfrmMain : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmMain(QStringList arguments, QWidget* parent = nullptr);
  ~TfrmMain() override;
  // The first timer tick: the whole walk. Returns when it has ended.
  void start();
  TTageditor* editor() const { return editor_.get(); }
  // The files chosen when there are no arguments (the file dialog unless replaced).
  std::function<QStringList(QWidget*)> dateienwaehlen;
  // Every file the editor was shown, in order.
  const std::vector<std::string>& gezeigt() const { return gezeigt_; }

 private:
  QStringList arguments_;
  std::unique_ptr<TTageditor> editor_;
  std::vector<std::string> gezeigt_;
};

// The standalone program from its start to its end; returns the exit code.
int runtageditorprogram(int argc, char** argv);

}  // namespace kb::gui
