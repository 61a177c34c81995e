#pragma once

#include <string>

// What every program does before its first window or command: determine its folders and
// version, check and create the data folder, read the settings, fill the extension lists, create
// the working lists and start the debug log when it is switched on.
namespace kb {

// False when the program must end (no data folder; the error was shown).
bool programstart();
// The text the debug log starts with.
std::string debugstarttext();

}  // namespace kb
