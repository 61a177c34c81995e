#pragma once

// The signals that end the process (SIGINT, SIGTERM, SIGHUP) and the file-size limit (SIGXFSZ),
// for work that must not leave files behind when the process is stopped halfway.
namespace kb {

using TEndingCleanup = void (*)() noexcept;

// On the first call: an ending signal the program left to its standard action runs `cleanup`,
// then ends the process as that signal would have; a program that handles a signal itself keeps
// its own handler. SIGXFSZ at its standard action is ignored, so a write past the file-size limit
// fails with "File too large" instead of ending the process. `cleanup` runs in the signal
// handler: it may not allocate or lock. Later calls do nothing.
void cleanuponendingsignals(TEndingCleanup cleanup);

}  // namespace kb
