#pragma once

#include <memory>

#include "Velmorandi/shell/app_delegate.h"
#include "platform/ui/window.h"

namespace vlm::shell {

struct LaunchedApplication {
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<ui::Window> window;
};

// The one start-up path of the executable and the tests: registers the storyboard "Main",
// makes the application delegate and the window (main screen size) with the storyboard's
// initial controller, runs the launch sequence and the first becoming active. The platform
// must be initialised and the build settings in place.
LaunchedApplication launchApplication();

}  // namespace vlm::shell
