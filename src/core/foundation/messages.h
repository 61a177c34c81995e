#pragma once

#include <memory>
#include <string>
#include <string_view>

// The one way core code tells or asks the user something. The GUI shows dialogs (also when called
// from a worker, which then waits for the answer), the CLI writes to stderr and answers questions
// from its flags, tests record every text and script the answers.
namespace kb {

// Kinds of the numbered message dialog ("art").
enum class RMeldungArt : int { warnung = 0, fehler = 1, information = 2, bestaetigung = 3 };

// Button bits of the numbered message dialog ("schaltflaechen") and the results of the buttons.
namespace mb {
inline constexpr int ja = 1;
inline constexpr int nein = 2;
inline constexpr int ok = 4;
inline constexpr int abbrechen = 8;
inline constexpr int abort = 16;
inline constexpr int retry = 32;
inline constexpr int ignore = 64;
}  // namespace mb
namespace mr {
inline constexpr int ok = 1;
inline constexpr int cancel = 2;
inline constexpr int abort = 3;
inline constexpr int retry = 4;
inline constexpr int ignore = 5;
inline constexpr int yes = 6;
inline constexpr int no = 7;
}  // namespace mr

// Buttons of a plain confirmation: Yes/No, or OK/Abort; only Yes (OK) goes on. `janeinsicher`
// is Yes/No with No as the default answer, for questions whose Yes deletes or replaces for good.
enum class RConfirmButtons { janein, okabbrechen, janeinsicher };

class iMessages {
 public:
  virtual ~iMessages() = default;
  virtual void warning(std::string_view text) = 0;
  virtual void error(std::string_view text) = 0;
  virtual void information(std::string_view text) = 0;
  // True only for Yes (OK).
  virtual bool confirmation(std::string_view text,
                            RConfirmButtons buttons = RConfirmButtons::janein) = 0;
  // The program's own message dialog; returns the result of the pressed button (see mr).
  virtual int meldung(std::string_view text, int art, int schaltflaechen, int nummer) = 0;
};

// The installed implementation; a stderr implementation that declines every question until a
// front end installs its own.
iMessages& messages();
// Installs an implementation (nullptr restores the default) and returns the previous one.
std::shared_ptr<iMessages> setmessages(std::shared_ptr<iMessages> implementation);

// Installs an implementation for the lifetime of the guard (tests).
class TMessagesScope {
 public:
  explicit TMessagesScope(std::shared_ptr<iMessages> implementation)
      : previous_(setmessages(std::move(implementation))) {}
  ~TMessagesScope() { setmessages(std::move(previous_)); }
  TMessagesScope(const TMessagesScope&) = delete;
  TMessagesScope& operator=(const TMessagesScope&) = delete;

 private:
  std::shared_ptr<iMessages> previous_;
};

}  // namespace kb
