/*
 * Tests the message back ends. TStderrMessages writes to a given FILE, turns the dialog line break
 * \n\r and a lone \r into newlines, and answers every question from the yes flag given at
 * construction. TMessagesScope installs a messages object for messages() and brings back the
 * earlier one when it ends.
 */
#include "foundation/messages.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/stderrmessages.h"
#include "support/testsupport.h"

namespace kb {
namespace {

// Runs the action on a TStderrMessages writing to a temporary file and returns all it wrote. The
// inner scope ends the object's lifetime before the file is rewound and read back.
std::string capture(const std::function<void(TStderrMessages&)>& action, bool yes) {
  std::FILE* file = std::tmpfile();
  {
    TStderrMessages messages(yes, file);
    action(messages);
  }
  std::rewind(file);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, file) != nullptr) text += buffer;
  std::fclose(file);
  return text;
}

TEST(Messages, StderrTurnsDialogLineBreaksIntoLines) {
  EXPECT_EQ(capture([](TStderrMessages& m) { m.warning("a\n\rb\rc"); }, false),
            "Warnung: a\nb\nc\n");
}

TEST(Messages, StderrAnswersQuestionsOnlyFromTheFlag) {
  bool answer = true;
  capture([&](TStderrMessages& m) { answer = m.confirmation("?", RConfirmButtons::janein); },
          false);
  EXPECT_FALSE(answer);
  // No user is asked: the flag alone gives the answer, true for yes.
  capture([&](TStderrMessages& m) { answer = m.confirmation("?", RConfirmButtons::janein); }, true);
  EXPECT_TRUE(answer);
  int result = 0;
  capture([&](TStderrMessages& m) { result = m.meldung("?", 3, mb::ja | mb::nein, 101); }, false);
  // With false, meldung returns no for the ja/nein question.
  EXPECT_EQ(result, mr::no);
  capture([&](TStderrMessages& m) { result = m.meldung("?", 3, mb::ja | mb::nein, 101); }, true);
  EXPECT_EQ(result, mr::yes);
}

TEST(Messages, ScopeInstallsAndRestores) {
  auto outer = std::make_shared<TRecordingMessages>();
  TMessagesScope scope(outer);
  {
    test::TRecorder inner;
    messages().warning("inner");
    // The recorder is installed only for its own scope.
    EXPECT_EQ(inner->warnings(), std::vector<std::string>{"inner"});
  }
  // After the recorder's scope ends, the outer recording object is current again.
  messages().warning("outer");
  EXPECT_EQ(outer->warnings(), std::vector<std::string>{"outer"});
}

}  // namespace
}  // namespace kb
