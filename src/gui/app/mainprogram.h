#pragma once

namespace kb::gui {

class TKestrelboxApplication;
class TMainform;

// Registers every page of the program with the page host.
void registerallpages();

// Exceptions that reach the event loop go to the main window's report of unexpected errors, while
// the window lives.
void reportexceptionsto(TKestrelboxApplication& app, TMainform* form);

// The whole start of the main program up to the running event loop; returns the exit code.
int runmainprogram(int argc, char** argv);

}  // namespace kb::gui
