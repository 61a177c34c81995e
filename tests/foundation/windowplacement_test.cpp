/*
 * Tests how window placement is read from and written to an ini file, under the section FORM_ plus
 * the form name, against one or two fixed monitors. Loading falls back to defaults, pulls the
 * window into a known monitor's work area, and scales default sizes by the monitor's resolution
 * over the form's.
 */
#include "foundation/windowplacement.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/testsupport.h"

namespace kb {
namespace {

class WindowPlacement : public ::testing::Test {
 protected:
  test::TTempDir dir;
  TIniFile ini{dir.file("k.ini")};
  std::vector<RMonitor> one{{{0, 0, 1920, 1040}, 96, true}};
  // The second monitor lies right of the first, at twice its resolution: 192 against 96.
  std::vector<RMonitor> two{{{0, 0, 1920, 1040}, 96, true}, {{1920, 0, 3840, 2120}, 192, false}};
};

TEST_F(WindowPlacement, DefaultsAndFixedSize) {
  const auto p = loadwindowstate(ini, "Mainform", 1000, 620, true, true, 96, one);
  EXPECT_FALSE(p.maximised);
  EXPECT_EQ(p.monitor, 0);
  EXPECT_EQ(p.left, 100);
  EXPECT_EQ(p.top, 100);
  EXPECT_EQ(p.width, 1000);
  EXPECT_EQ(p.height, 620);
}

TEST_F(WindowPlacement, UnknownMonitorAndNegativeLeftStayOnThePrimaryWorkArea) {
  ini.writeinteger("FORM_Mainform", "MONITOR", 5);
  ini.writeinteger("FORM_Mainform", "LEFT", -3000);
  ini.writeinteger("FORM_Mainform", "TOP", 900);
  const auto p = loadwindowstate(ini, "Mainform", 1000, 620, true, true, 96, one);
  // Monitor 5 is not among the monitors, so monitor 0 is used. Top 900 plus height 620 gives 1520,
  // past the bottom at 1040, so top becomes 420.
  EXPECT_EQ(p.monitor, 0);
  EXPECT_EQ(p.left, 0);
  EXPECT_EQ(p.top, 1040 - 620);  // the bottom edge pulled back into the work area
}

TEST_F(WindowPlacement, RoundTripOnSecondMonitorWithScaledDefaults) {
  RWindowState state;
  state.monitor = 1;
  state.left = 2000;
  state.top = 50;
  state.width = 800;
  state.height = 600;
  state.scaled = true;
  savewindowstate(ini, "Dlg", state);
  // With scaled set, sizes go to keys ending in _SCALED, and the plain WIDTH key is not written.
  EXPECT_EQ(ini.readinteger("FORM_Dlg", "WIDTH_SCALED", 0), 800);
  EXPECT_FALSE(ini.valueexists("FORM_Dlg", "WIDTH"));
  auto p = loadwindowstate(ini, "Dlg", 400, 300, false, true, 96, two);
  EXPECT_EQ(p.monitor, 1);
  EXPECT_EQ(p.left, 2000);
  EXPECT_EQ(p.width, 800);

  // Without stored sizes a scaling form gets the defaults scaled by monitor / form resolution.
  ini.deletekey("FORM_Dlg", "WIDTH_SCALED");
  ini.deletekey("FORM_Dlg", "HEIGHT_SCALED");
  // The defaults of 400 by 300 on monitor 1 are multiplied by 192/96, giving 800 by 600.
  p = loadwindowstate(ini, "Dlg", 400, 300, false, true, 96, two);
  EXPECT_EQ(p.width, 800);
  EXPECT_EQ(p.height, 600);
}

TEST_F(WindowPlacement, MaximisedSkipsSizeAndPosition) {
  ini.writeinteger("FORM_Mainform", "WINDOWSTATE", 2);
  ini.writeinteger("FORM_Mainform", "LEFT", 500);
  const auto p = loadwindowstate(ini, "Mainform", 1000, 620, true, true, 96, one);
  EXPECT_TRUE(p.maximised);
  // The stored LEFT of 500 is not applied, so left stays 0.
  EXPECT_EQ(p.left, 0);
}

}  // namespace
}  // namespace kb
