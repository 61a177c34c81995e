#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <string_view>

#include "app/mainform.h"
#include "common/pagehost.h"
#include "common/qtbridge.h"
#include "gui/guisupport.h"
#include "pages/functiontable.h"
#include "pages/verzeichniswahlpage.h"

namespace kb::gui {

// Step 1: the function's tile (a direct function's main button); step 2: the folder (the desktop's
// folder chooser hands it to the page), then "weiter"; step 3: the function's page with its
// settings as they are. Returns the page's button named `start` once it shows. `vorher` sets the
// selection page before the folder.
inline QPushButton* funktionsseite(TMainform& main, const char* funktion, const char* start,
                                   const std::string& ordner,
                                   const std::function<void(TDI_Verzeichniswahl&)>& vorher = {}) {
  // A direct function is its main menu button.
  int direkt = -1;
  for (const RFunktion& f : funktionen())
    if (std::string_view(f.seite) == funktion && hauptmenues()[f.hauptmenue].direkt)
      direkt = f.hauptmenue;
  QPushButton* tile = nullptr;
  if (direkt >= 0) {
    tile = pollfind<QPushButton>(
        [&] { return main.findChild<QPushButton*>(QString("btn_haupt%1").arg(direkt)); });
    EXPECT_NE(tile, nullptr) << funktion;
    if (tile == nullptr) return nullptr;
  } else {
    // The function sits in the sub-menu that its main menu button opens.
    tile = pollfind<QPushButton>([&] { return main.findChild<QPushButton*>(funktion); });
    EXPECT_NE(tile, nullptr) << funktion;
    if (tile == nullptr) return nullptr;
    const QString panel = tile->parentWidget()->objectName();
    EXPECT_TRUE(panel.startsWith("pnl_unter")) << panel.toStdString();
    auto* haupt = main.findChild<QPushButton*>("btn_haupt" + panel.mid(9));
    EXPECT_NE(haupt, nullptr);
    if (haupt == nullptr) return nullptr;
    QTest::mouseClick(haupt, Qt::LeftButton);
  }
  EXPECT_TRUE(pollfor([&] { return tile->isVisible() && tile->isEnabled(); }, 5000)) << funktion;
  QTest::mouseClick(tile, Qt::LeftButton);
  auto* wahl = pollfind<TDI_Verzeichniswahl>([] {
    return dynamic_cast<TDI_Verzeichniswahl*>(pagehost::currentpage("TDI_Verzeichniswahl"));
  });
  EXPECT_NE(wahl, nullptr);
  if (wahl == nullptr) return nullptr;
  if (vorher) vorher(*wahl);
  wahl->verzeichnishinzufuegen(qs(ordner));
  QTest::mouseClick(wahl->findChild<QPushButton*>("btn_weiter"), Qt::LeftButton);
  return pollfind<QPushButton>([&] {
    TCWPage* page = pagehost::currentpage(funktion);
    auto* b = page != nullptr ? page->findChild<QPushButton*>(start) : nullptr;
    return b != nullptr && b->isVisible() ? b : nullptr;
  });
}

}  // namespace kb::gui
