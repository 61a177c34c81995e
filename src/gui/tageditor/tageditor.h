/*
 * Declares the dialog that shows one media file's information and tags and lets the user edit
 * them. Its state is the loaded TFileTags, the cover image on view, the file name, the extension
 * record passed to anzeigen, and the two flags changed_ and filling_. The button handlers are
 * public, so they can be called without the window being clicked. The four std::function members
 * stand in for the pickers, so they can be swapped without changing the handlers.
 */
#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "functions/tageditor/tageditormodel.h"
#include "tags/filetags.h"

// Forward declarations keep the Qt widget headers out of every includer; the class only holds
// pointers to these types.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace kb::gui {

// "Mediendatei-Info / TAG-Editor": one media file's information and tags.
class TTageditor : public QDialog {
  Q_OBJECT
 public:
  explicit TTageditor(QWidget* parent = nullptr);
  ~TTageditor() override;
  // Shows the window for one file; whether anything was changed (and so saved, unless the user
  // cancelled).
  bool anzeigen(const std::string& filename, PTageditext ext, const gruppenarray* gruppenliste);

  // Replaceable for tests: choosing a picture, a cover export target, a new name.
  std::function<QString(QWidget*)> coverdateiwaehlen;
  std::function<QString(QWidget*, const QString& vorschlag)> exportzielwaehlen;
  std::function<QString(QWidget*, const QString& vorschlag, bool& ok)> neuernamefragen;
  // Returns whether a type was chosen and writes it into covertyp, the same out-parameter shape as
  // TTagEditorCoverDlg::Anzeigen.
  std::function<bool(std::uint8_t& covertyp)> covertypwaehlen;

  // The actions of the buttons.
  void okClick();
  void vorherigeClick();
  void naechsteClick();
  void abbruchClick();
  void scannenClick();
  void aendernClick();
  void abspielenClick();
  void coverhinzufuegenClick();
  void coverloeschenClick();
  void coverexportierenClick();
  void gruppehinzuClick();
  void gruppeentfClick();
  void erkennenClick();
  // These three handlers take the same erweitert flag as tagseite, which builds one of the two tag
  // pages.
  void loeschenClick(bool erweitert);
  void kopierenClick(bool erweitert);
  void ausdateinameClick(bool erweitert);
  // Reads changed_ directly, so a caller that drove the handlers without showing the window can
  // still ask for the outcome.
  bool geaendert() const { return changed_; }

 protected:
  // Qt calls this only for objects on which this dialog is installed as an event filter; returning
  // true stops the event there.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The fields of one tag page; a_ and s_ each hold one set, and tagseite takes one set by
  // reference.
  struct RFelder {
    QLineEdit* track;
    QLineEdit* titel;
    QLineEdit* interpret;
    QLineEdit* album;
    QLineEdit* jahr;
    QComboBox* genre;
  };
  QWidget* tagseite(bool erweitert, RFelder& felder);
  void leeren();
  void laden(bool scannen);
  void formatlesen(bool scannen);
  void fuellen();
  // The lines naming each tag's type and size, " (n.v.)" when the file has none.
  void zeigetagtyp();
  void fuellefelder(const RSimpleTags& simple, const RAdvancedTags& advanced);
  void fuellegruppen();
  void zeigecover(int index);
  void markchanged();
  bool speichern();
  void setname(const std::string& path);
  void uebernehmen(const RSimpleTags& simple, const RAdvancedTags& advanced);
  RSimpleTags simplewerte() const;
  RAdvancedTags advancedwerte() const;
  void watch(QWidget* widget);

  TFileTags fTags;
  QImage fCoverView;
  std::string filename_;
  // A raw pointer to the caller's record, not owned here, so that record must outlive the showing.
  PTageditext ext_ = nullptr;
  bool changed_ = false;
  bool filling_ = false;
  TGruppenliste gruppen_;
  QString namebar_;

  QLabel* name_;
  QTimer* scroll_;
  QLabel* typ_;
  QLabel* groesse_;
  QLabel* datum_;
  std::array<QLabel*, 14> format_;
  QLabel* status_;
  QTabWidget* seiten_;
  QWidget* seiteA_;
  QWidget* seiteW_;
  QWidget* seiteC_;
  QWidget* seiteS_;
  RFelder a_;
  RFelder s_;
  QPlainTextEdit* akommentar_;
  QLineEdit* skommentar_;
  QLabel* atagtyp_;
  QLabel* stagtyp_;
  QLineEdit* orginterpret_;
  QLineEdit* komponist_;
  QLineEdit* url_;
  QLineEdit* copyright_;
  QLineEdit* encoder_;
  QLineEdit* bpm_;
  QSpinBox* synchpos_;
  QListWidget* frames_;
  QComboBox* cover_;
  QLabel* coverbild_;
  QWidget* wertungbox_;
  QCheckBox* wertungan_;
  QSlider* wertung_;
  QComboBox* gruppenwahl_;
  QTableWidget* gruppengrid_;
  QCheckBox* unicode_;
  QPushButton* erkennen_;
  QPushButton* vorherige_;
  QPushButton* naechste_;
  QLabel* position_;
};

}  // namespace kb::gui
