/*
 * Declares the folder-selection page, which is both a content page and a drop target. The host
 * calls statusrefresh and CloseQuery on it, and dropped paths arrive as one dropitem call each,
 * followed by a single dropdone.
 */
#pragma once

#include "common/pagehost.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kb::gui {

// Step 2: the folders and files a function works on.
class TDI_Verzeichniswahl : public TCWPage, public iCWDragDropInterface {
  Q_OBJECT
 public:
  explicit TDI_Verzeichniswahl(QWidget* parent);
  ~TDI_Verzeichniswahl() override;

  void statusrefresh() override;
  bool CloseQuery() override;
  void dropitem(const QString& path) override;
  void dropdone() override;

  // The buttons' work, callable without dialogs (tests, drops).
  void verzeichnishinzufuegen(const QString& ordner);
  void weiter();
  QString anzahltext() const;
  // The list shows shortened texts, and each entry's full path is stored under Qt::UserRole.
  QListWidget* auswahlliste() const { return liste_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void verzeichnisclick();
  void dateiauswahlclick();
  void wiederholenclick();
  void neubeginnenclick();
  bool scannerbusy() const;

  QListWidget* liste_;
  QLabel* anzahl_;
  QRadioButton* mitunterverz_;
  QRadioButton* nurverz_;
  QCheckBox* leereloeschen_;
  QCheckBox* nurregistrierte_;
  QPushButton* wiederholen_;
};

void registerverzeichniswahl();

}  // namespace kb::gui
