/*
 * Checks the answers given by keys pressed in the message window. A timer looks for a visible
 * message form and sends the key to its focused widget. Meanwhile meldung shows the form modally
 * and returns the answer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/messagedlg.h"
#include "common/qtseams.h"
#include "foundation/dispatcher.h"
#include "foundation/meldung.h"

namespace kb::gui {
namespace {

// A key pressed in the message window as the user does: at the widget that has the focus.
int answerbykey(int buttons, Qt::Key key) {
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&press, key] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<Tmessagedlgform*>(widget);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      // Stopped at the first visible form so the key goes in only once.
      press.stop();
      // Without a focused child the key goes to the form itself.
      QWidget* target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
      QTest::keyClick(target, key);
    }
  });
  // Started before meldung because the modal window blocks; the 20 ms timer fires inside its event
  // loop.
  press.start(20);
  TQtMessages messages;
  return messages.meldung("Wollen Sie \"/m/a.mp3\" wirklich unwiederruflich löschen?", 4, buttons,
                          0);
}

TEST(MessageDialog, EnterGivesTheAnswerThatChangesNothingAndEscapeCancels) {
  setuidispatcher(std::make_shared<TQtDispatcher>());
  struct Case {
    int buttons;
    Qt::Key key;
    int expected;
  };
  const Case cases[] = {
      {mb::ja | mb::nein, Qt::Key_Return, mr::no},
      {mb::ja | mb::nein, Qt::Key_Enter, mr::no},
      {mb::ja | mb::nein, Qt::Key_Escape, mr::cancel},
      // "Speichern?" with "Abbrechen": Enter neither saves nor discards.
      {mb::ja | mb::nein | mb::abbrechen, Qt::Key_Return, mr::cancel},
      {mb::ok, Qt::Key_Escape, mr::cancel},
  };
  for (const Case& c : cases)
    EXPECT_EQ(answerbykey(c.buttons, c.key), c.expected) << "key " << c.key;
  // Removed so later tests start without this dispatcher.
  setuidispatcher(nullptr);
}

}  // namespace
}  // namespace kb::gui
