#pragma once

#include <span>
#include <string_view>

#include "foundation/inifile.h"

// Placement of a window as stored in the settings file ("FORM_" + form name), computed over a
// list of monitor work areas; the GUI applies the result.
namespace kb {

struct RRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct RMonitor {
  RRect workarea;
  int ppi = 96;
  bool primary = false;
};

// What the GUI reports of a form when it is saved.
struct RWindowState {
  int windowstate = 0;  // 0 normal, 1 minimised, 2 maximised
  int monitor = 0;      // index into the monitor list
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int ppi = 96;
  bool scaled = true;  // the form scales with the screen resolution
};

struct RWindowPlacement {
  bool maximised = false;
  int monitor = 0;  // index into the monitor list
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

void savewindowstate(TIniFile& ini, std::string_view form, const RWindowState& state);

// `formppi` and `scaled` describe the form as created; `monitors` must not be empty.
RWindowPlacement loadwindowstate(const TIniFile& ini, std::string_view form, int breite, int hoehe,
                                 bool festegroesse, bool scaled, int formppi,
                                 std::span<const RMonitor> monitors);

}  // namespace kb
