#pragma once

namespace vlm::ui {

// Brings the platform up in this process: the Qt application object (with the web engine's
// settings), the main run loop and the data folder. Call once, first thing in main() and
// in the test main. argc and argv must outlive the process's use of them.
void initialisePlatform(int& argc, char** argv);
bool isPlatformInitialised();

// Ends the process with status once the application's objects are gone. The web engine's
// threads run until the process ends, so the exit handlers, which destroy globals those
// threads may still touch, never run: what is kept on disk (preferences, the log) is written
// first, then the process ends at once.
[[noreturn]] void endProcess(int status);

}  // namespace vlm::ui
