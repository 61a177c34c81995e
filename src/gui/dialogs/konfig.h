#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/settings.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QWidget;

namespace kb::gui {

// "Einstellungen": the external decoder of the fingerprints and the external encoder of the
// conversion. Edits the program-wide settings, which are written when the program closes.
class TfrmKonfig : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmKonfig(QWidget* parent = nullptr);
  // Shows the dialog modally; true when it was closed with OK and the settings were taken over.
  bool anzeigen();

  void btnOkClick();
  void btnTestenClick();
  void btnVerzClick();
  void btnVoreinstellungClick();
  void LabelUrlClick();

  // The file the decoder test works on; a file dialog unless replaced (tests).
  std::function<QString(QWidget* parent)> testdateiwaehlen;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillfields();
  void takefields();
  // The preferred size, kept inside the screen with room for the title bar.
  void fitscreen();
  // Each text field with the setting it shows.
  std::vector<std::pair<QLineEdit*, std::string*>> bindings(RSettings& s) const;

  QScrollArea* scroll_ = nullptr;
  QPushButton* btnOk_ = nullptr;
  QTabWidget* PageControlKonfiguration_;
  QRadioButton* rgDefaultDecoder_;
  QRadioButton* rgExtDecoder_;
  QLabel* defaultnote_;
  QLineEdit* edtExtDecoderCmd_;
  QRadioButton* rgExtDecoderPipeMode_;
  QRadioButton* rgExtDecoderFileMode_;
  QLineEdit* edtExtDecoderPipeParam_;
  QLineEdit* edtextDecoderTempDir_;
  QLineEdit* edtCrosscodingCmd_;
  QLineEdit* EdtCrosscodingFrei_;
  QLineEdit* EdtCrosscodingInput_;
  QLineEdit* EdtCrosscodingStart_;
  QLineEdit* EdtCrosscodingStartParams_;
  QLineEdit* EdtCrosscodingSamplingrate_;
  QLineEdit* EdtCrosscodingSamplingrateParams_;
  QLineEdit* EdtCrosscodingBitrate_;
  QLineEdit* EdtCrosscodingBitrateParams_;
  QLineEdit* EdtCrosscodingChannels_;
  QLineEdit* EdtCrosscodingChannelsParam_;
  QLineEdit* edtCrosscodingOutput_;
  QLineEdit* edtCrosscodingOutputFormats_;
  QWidget* pnlffmpeg_;
  QLabel* lblffmpegUrl_;
  QPushButton* btnVoreinstellung1_;
  QPushButton* btnVoreinstellung2_;
};

}  // namespace kb::gui
