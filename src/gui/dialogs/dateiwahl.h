#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;

namespace kb::gui {

// The folder chooser: the platform folder dialog starting at `verz`; on OK `verz` holds the
// chosen folder with a trailing separator.
bool waehleverzeichnis(QString& verz, QWidget* parent);

// The simple file picker: the files of one folder as check boxes.
class Tdateiwahl_simple : public QDialog {
  Q_OBJECT
 public:
  explicit Tdateiwahl_simple(QWidget* parent = nullptr);
  // `verz` receives the folder; `resdateiliste` the checked names without folder. True when at
  // least one was checked and OK pressed.
  bool anzeigen(const QString& vorgabeverz, bool verzwahlanzeigen, QString& verz,
                QStringList& resdateiliste);
  // Fills the list from a folder (the second half of `anzeigen`, without the dialogs).
  void fuellen(const QString& verz);
  QListWidget* liste() const { return liste_; }
  QStringList gewaehlt() const;

 private:
  void zaehlen();

  QLabel* pfad_;
  QLabel* anzahl_;
  QLabel* gewaehlt_;
  QListWidget* liste_;
};

}  // namespace kb::gui
