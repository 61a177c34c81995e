#pragma once

#include <QDialog>
#include <QPixmap>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "functions/duplicates/resultbrowser.h"
#include "resultbrowser/dragdropsource.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QTableWidget;
class QTimer;

namespace kb::gui {

class TTageditor;

// "Ergebnis einer Aufräumfunktion abarbeiten": the groups of the loaded duplicate list one at a
// time, three grid rows per file, with the actions on the selected file.
class Tauswerten : public QDialog {
  Q_OBJECT
 public:
  explicit Tauswerten(QWidget* parent = nullptr);
  ~Tauswerten() override;
  // Prepares the browser for the loaded duplicate list and shows the first (or the stored)
  // group; with `autowahl` the automatic selection runs instead.
  void start(bool autowahl, bool usestoredpos);

  void btnabspielenClick();
  void btnloeschenClick();
  void btnnurdiesesbehaltenClick();
  void btnverschiebenClick();
  void btnersetzenClick();
  void btntageditClick();
  void btnVerzeichnisClick();
  void btnindiezwischenablageClick();
  // Navigation requests, carried out by the timer once loading has ended.
  void zurueck() { faktion_ = 1; }
  void springen() { faktion_ = 2; }
  void weiter() { faktion_ = 3; }
  void aktualisieren();

  std::int32_t gruppe() const { return ftrnr_; }
  std::int32_t gruppen() const { return fmaxtrnr_; }
  QTableWidget* grid() const { return wahlgrid_; }
  std::string gewaehltedatei() const;
  // The row of the loaded list the selected grid row shows; -1 when none.
  std::int32_t gewaehltezeile() const;
  void waehle(std::int32_t listrow);

  // Folder choice and jump input (tests replace them).
  std::function<QString(QWidget*)> ordnerwaehlen;
  std::function<int(QWidget*, int vorgabe, bool& ok)> sprungfragen;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape closes the window like "Abbrechen", with everything closing does.
  void reject() override;

 private:
  void transaktionladen();
  // One action on the files as a run of the journal, so undo takes it back; with the setting the
  // deletions go into the desktop trash. Nothing is done when the journal cannot be opened.
  void alslauf(const char* aktion, const std::function<void(iDateioperationen&, bool)>& tue);
  void blockhinzufuegen(std::int32_t row);
  void statusaktualisieren();
  void timer();
  bool bereit();
  bool existiert(const std::string& path);

  TAuswertenAktionen aktionen_;
  TDragDropSource FDragDropQuelle_;
  std::unique_ptr<TTageditor> fTageditor_;
  std::string FZielPfad_;
  std::string fcaptiontext_;
  std::int32_t ftrnr_ = 0;
  std::int32_t fmaxtrnr_ = 0;
  std::string fabgespieltedatei_;
  bool fauswerten_stop_ = false;
  bool fauswerten_stoped_ = true;
  int faktion_ = 0;
  std::map<std::string, QPixmap> fPreviewList_;

  QTableWidget* wahlgrid_;
  QLabel* f_label_;
  QProgressBar* f_balken_;
  QRadioButton* eopt1_;
  QRadioButton* eopt2_;
  QRadioButton* eopt3_;
  QCheckBox* cbEnablePreview_;
  QTimer* aktionstimer_;
  std::map<std::string, QPushButton*> buttons_;
};

// The browser of the program (created on first use, kept until the program ends).
Tauswerten& auswertenbrowser();

}  // namespace kb::gui
