#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "foundation/dispatcher.h"
#include "foundation/messages.h"

// The Qt implementations of the core's seams: the user-interface dispatcher, the messages
// (dialogs, also when called from a worker) and the translation of the core's texts.
namespace kb::gui {

class TQtDispatcher : public QObject, public iUiDispatcher {
  Q_OBJECT
 public:
  TQtDispatcher();
  void runsync(const std::function<void()>& call) override;
  bool isuithread() const override;
  void processmessages() override;
};

class TQtMessages : public iMessages {
 public:
  void warning(std::string_view text) override;
  void error(std::string_view text) override;
  void information(std::string_view text) override;
  bool confirmation(std::string_view text, RConfirmButtons buttons) override;
  int meldung(std::string_view text, int art, int schaltflaechen, int nummer) override;
};

// Installs dispatcher, messages and the translator of the core's texts (context "kb").
void installqtseams();
// Only the translator of the core's texts.
void installtextseam();
// Loads the session's language: the code stored for the program file, else the locale's when its
// catalogue is in <program folder>/translations, else German; Qt's own catalogue of the same
// language comes with it. Returns the code.
std::string loadtranslations(const QString& programfile);
// Takes back what loadtranslations installed.
void unloadtranslations();
QString translationsfolder();

}  // namespace kb::gui
