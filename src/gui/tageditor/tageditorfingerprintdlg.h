#pragma once

#include <QDialog>
#include <string>

#include "functions/tageditor/titelsuche.h"
#include "tags/tagdefinitions.h"

class QLabel;
class QListWidget;

namespace kb::gui {

// "Titelsuche": the file's recording looked up in the fingerprint store; a double click on a
// listed file takes over its tags.
class TTageditorFingerprintDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TTageditorFingerprintDlg(QWidget* parent = nullptr);
  bool anzeigen(const std::string& filename, const std::string& dbpath,
                const std::string& dbininame, RSimpleTags& simple, RAdvancedTags& advanced);
  static bool DataMemoryExists(const std::string& dbpath);
  // Takes over the tags of a listed file (the double click).
  bool waehle(const std::string& file);

 private:
  void status(const QString& text);
  QLabel* status_;
  QListWidget* liste_;
  TTitelsuche suche_;
  RSimpleTags* simple_ = nullptr;
  RAdvancedTags* advanced_ = nullptr;
};

}  // namespace kb::gui
