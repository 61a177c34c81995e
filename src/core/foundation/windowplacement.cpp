/*
 * Stores a form's window state in the settings section "FORM_" + form name and turns it back into
 * a placement for the current monitors. Sizes go under HEIGHT/WIDTH or HEIGHT_SCALED/WIDTH_SCALED
 * by the scaled flag, and loadwindowstate reads only the pair matching the flag it is given;
 * missing keys fall back to the caller's size, scaled to the monitor for scaled forms. The chosen
 * monitor, position and size are then kept inside that monitor's work area.
 */
#include "foundation/windowplacement.h"

#include <string>

namespace kb {

namespace {

std::string sectionname(std::string_view form) {
  return "FORM_" + std::string(form);
}

// The first monitor flagged primary, else the first one.
int primaryindex(std::span<const RMonitor> monitors) {
  for (std::size_t i = 0; i < monitors.size(); ++i)
    if (monitors[i].primary) return static_cast<int>(i);
  return 0;
}

}  // namespace

void savewindowstate(TIniFile& ini, std::string_view form, const RWindowState& state) {
  const std::string section = sectionname(form);
  ini.writeinteger(section, "WINDOWSTATE", state.windowstate);
  ini.writeinteger(section, "MONITOR", state.monitor);
  ini.writeinteger(section, "TOP", state.top);
  ini.writeinteger(section, "LEFT", state.left);
  if (state.scaled) {
    ini.writeinteger(section, "HEIGHT_SCALED", state.height);
    ini.writeinteger(section, "WIDTH_SCALED", state.width);
  } else {
    ini.writeinteger(section, "HEIGHT", state.height);
    ini.writeinteger(section, "WIDTH", state.width);
  }
  ini.writeinteger(section, "DPI", state.ppi);
  ini.writebool(section, "SCALED", state.scaled);
}

RWindowPlacement loadwindowstate(const TIniFile& ini, std::string_view form, int breite, int hoehe,
                                 bool festegroesse, bool scaled, int formppi,
                                 std::span<const RMonitor> monitors) {
  RWindowPlacement placement;
  placement.width = breite;
  placement.height = hoehe;
  if (monitors.empty()) return placement;

  const std::string section = sectionname(form);
  const int primary = primaryindex(monitors);
  const auto stored = ini.readinteger(section, "MONITOR", primary);
  // A stored index outside the current list, as after a monitor is removed, falls back to the
  // primary monitor.
  placement.monitor = (stored < 0 || stored >= static_cast<std::int64_t>(monitors.size()))
                          ? primary
                          : static_cast<int>(stored);
  const RMonitor& monitor = monitors[static_cast<std::size_t>(placement.monitor)];

  if (ini.readinteger(section, "WINDOWSTATE", 0) == 2) {
    // A maximised window keeps the passed size and position 0,0 before the clamping below.
    placement.maximised = true;
  } else {
    if (!festegroesse) {
      if (scaled) {
        const int ppi = formppi > 0 ? formppi : 96;
        placement.height = static_cast<int>(ini.readinteger(
            section, "HEIGHT_SCALED", static_cast<std::int64_t>(hoehe) * monitor.ppi / ppi));
        placement.width = static_cast<int>(ini.readinteger(
            section, "WIDTH_SCALED", static_cast<std::int64_t>(breite) * monitor.ppi / ppi));
      } else {
        placement.height = static_cast<int>(ini.readinteger(section, "HEIGHT", hoehe));
        placement.width = static_cast<int>(ini.readinteger(section, "WIDTH", breite));
      }
    }
    placement.top = static_cast<int>(ini.readinteger(section, "TOP", 100));
    placement.left = static_cast<int>(ini.readinteger(section, "LEFT", 100));
  }

  // Keep the window inside the work area of its monitor.
  const RRect& area = monitor.workarea;
  if (placement.left < area.left) placement.left = area.left;
  if (placement.top < area.top) placement.top = area.top;
  // Right and bottom are checked last, so a window larger than the work area ends up aligned to
  // its right or bottom edge.
  if (placement.left + placement.width > area.right) placement.left = area.right - placement.width;
  if (placement.top + placement.height > area.bottom)
    placement.top = area.bottom - placement.height;
  return placement;
}

}  // namespace kb
