#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "functions/organise/tagsfromnames.h"
#include "pages/organisierseite.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kb::gui {

// Step 3/4 of writing tags: fields cut out of the file names, the album from the folder, fixed
// values and a cover.
class TDI_funktion_tagsausdateinamen : public TOrganisierseite {
  Q_OBJECT
 public:
  explicit TDI_funktion_tagsausdateinamen(QWidget* parent);

  // The picture chooser behind "wählen" with its file filter (the platform's notation): the
  // chosen file, or empty (tests replace it).
  std::function<QString(QWidget* parent, const QString& filter)> coverwaehlen;

 protected:
  std::optional<RStartfehler> pruefen() override;
  std::string startfrage() const override;
  RLaufergebnis ausfuehren(bool probelauf) override;

 private:
  // A box that enables its edits; cleared, they are greyed and emptied.
  void koppeln(QCheckBox* box, std::vector<QWidget*> felder, std::function<void()> leeren);
  void id3v2erstellenClick();
  void id3v2loeschenClick();
  void gruppewertung_eintragenClick();
  void btnCoverAutoClick();
  void btnCoverwaehlenClick();

  QCheckBox* id3ausdateiname_;
  std::array<QComboBox*, 4> wahl_;
  std::array<QLineEdit*, 3> separator_;
  QCheckBox* cbSeperatorennurgueltigwennLeerzeichen_;
  QComboBox* wahlsonst_;
  QCheckBox* verzalsalbumeintragen_;
  QCheckBox* album_eintragen_;
  QLineEdit* E_album_;
  QCheckBox* genre_eintragen_;
  QComboBox* E_genre_;
  QCheckBox* Cover_eintragen_;
  QLineEdit* e_Cover_;
  QPushButton* btnCoverAuto_;
  QPushButton* btnCoverwaehlen_;
  QCheckBox* gruppewertung_eintragen_;
  QSpinBox* e_wertung_;
  QLineEdit* e_gruppe_;
  QCheckBox* Jahr_eintragen_;
  QLineEdit* e_jahr_;
  QCheckBox* tagmerge_;
  QCheckBox* id3v2erstellen_;
  QCheckBox* id3v2loeschen_;
  RTagsAusNamenOptionen optionen_;
};

// The genre names of the drop-down: an empty item, then the genres of the simple tag
// alphabetically.
QStringList genreliste();

// A file filter of the form "Name|*.a; *.b|Name|*.c" in the notation of Qt's file dialogs.
QString dateifilter(const QString& filter);

void registertagsausdateinamen();

}  // namespace kb::gui
