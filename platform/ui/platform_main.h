#pragma once

namespace vlm::ui {

// Brings the platform up in this process: the Qt application object (with the web engine's
// settings), the main run loop and the data folder. Call once, first thing in main() and
// in the test main. argc and argv must outlive the process's use of them.
void initialisePlatform(int& argc, char** argv);
bool isPlatformInitialised();

}  // namespace vlm::ui
