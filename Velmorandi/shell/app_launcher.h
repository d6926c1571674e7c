#pragma once

#include <memory>

#include "Velmorandi/shell/app_delegate.h"
#include "platform/ui/window.h"

namespace vlm::shell {

struct LaunchedApplication {
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<ui::Window> window;
};

// The window of the executable, shown at once with the splash picture as its launch screen:
// the first frame, drawn before anything of the application is made. Pass it to
// launchApplication.
std::shared_ptr<ui::Window> showLaunchScreen();

// The one start-up path of the executable and the tests: registers the storyboard "Main",
// makes the application delegate and the window (main screen size, or the launch screen's
// window) with the storyboard's initial controller, runs the launch sequence and the first
// becoming active, then takes the launch picture away. The platform must be initialised and
// the build settings in place.
LaunchedApplication launchApplication(std::shared_ptr<ui::Window> launchWindow = nullptr);

}  // namespace vlm::shell
