#pragma once

#include <QString>
#include <functional>

#include "common/pagehost.h"
#include "functions/organise/konvertierung.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kb::gui {

// Step 3/4 of the conversion through the external encoder: the output format, the output folder
// and the four optional parameters of the encoder settings. The choice lists are read from the
// settings when the page is created; the command line is built from them at every start. The run
// itself (checks, question, status frame, counts) is the engine's.
class TDI_funktion_crosscoding : public TCWPage {
  Q_OBJECT
 public:
  explicit TDI_funktion_crosscoding(QWidget* parent);
  ~TDI_funktion_crosscoding() override;
  bool isFunctionCW() const override { return true; }

  // The folder chooser behind "Wählen": the chosen folder, or empty (tests replace it).
  std::function<QString(QWidget* parent, const QString& start)> ordnerwaehlen;

  void b_crosscoding_startClick();
  void btndestpfadwaehlenClick();

  // The options as the controls give them now.
  RKonvertierOptionen optionen() const;

 private:
  // A check box enables its field (and the output folder's check box disables its two).
  void umschalten();

  QComboBox* edOutputformat_;
  QCheckBox* cbDestpath_;
  QLineEdit* edDestpath_;
  QPushButton* btndestpfadwaehlen_;
  QCheckBox* cbBitrate_;
  QComboBox* edBitrate_;
  QCheckBox* cbSamplingrate_;
  QComboBox* edSamplingrate_;
  QCheckBox* cbChannels_;
  QComboBox* edChannels_;
  QCheckBox* cbOffset_;
  QLineEdit* edOffset_;
};

void registercrosscoding();

}  // namespace kb::gui
