#pragma once

#include <QPoint>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kb::gui {

// Files of one folder offered to other programs by dragging them out of the program, always as
// copies.
struct RDragdropfiles {
  std::string verzeichnis;  // with trailing separator once set
  std::vector<std::string> dateinamen;
};

class TDragDropSource {
 public:
  void LoadFile(const std::string& filename);
  void LoadFiles(const RDragdropfiles& files);
  void KillFiles() { files_.dateinamen.clear(); }
  // A folder and at least one name are set and every file exists.
  bool CheckFiles() const;
  // Starts the drag (modal until the drop); nothing happens unless CheckFiles holds.
  void StartDragDrop(QWidget* sender, const QPoint& at);
  const RDragdropfiles& files() const { return files_; }
  std::function<void()> onDragDropBegin;

 private:
  RDragdropfiles files_;
};

// The file URLs of the paths, as the clipboard and drops carry them.
QStringList fileurls(const std::vector<std::string>& paths);
// Puts the files on the clipboard as files to copy (URLs, and the form file managers read).
void copyfilestoclipboard(const std::vector<std::string>& paths);

}  // namespace kb::gui
