#pragma once

#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTest>
#include <string>

#include "common/qtbridge.h"
#include "gui/guisupport.h"
#include "resultbrowser/resultbrowser.h"

namespace kb::gui {

// Clicks the path cell of the file's block in the result browser, as the user selects it, and
// waits until the browser has taken the file as its choice.
inline void waehlemitmaus(Tauswerten& browser, const std::string& path) {
  QTableWidget* grid = browser.grid();
  for (int r = 0; r < grid->rowCount(); ++r) {
    const QTableWidgetItem* item = grid->item(r, 1);
    if (item == nullptr || ss(item->data(Qt::UserRole).toString()) != path) continue;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
    ASSERT_TRUE(pollfor([&] { return browser.gewaehltedatei() == path; })) << path;
    return;
  }
  FAIL() << "not shown: " << path;
}

}  // namespace kb::gui
