/*
 * Brings the application up in two stages: a window with the splash picture first, then the
 * storyboard, delegate and root controller behind it. The window passes from the first stage to
 * the second, so the picture stays up while the rest is made.
 */
#include "Velmorandi/shell/app_launcher.h"

#include "Velmorandi/farm/view_controller.h"
#include "Velmorandi/resources/main_storyboard.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"

namespace vlm::shell {

std::shared_ptr<ui::Window> showLaunchScreen() {
    // Must come before the lookup below, which searches the registered folders.
    resources::registerImages();
    auto window = ui::Window::make(ui::Screen::main().bounds());
    window->showLaunchImage(ui::Image::named(farm::ViewController::kSplashImage));
    return window;
}

LaunchedApplication launchApplication(std::shared_ptr<ui::Window> launchWindow) {
    resources::registerMainStoryboard();
    auto& application = ui::Application::shared();
    auto delegate = std::make_shared<AppDelegate>();
    application.setDelegate(delegate);

    auto window =
        launchWindow ? std::move(launchWindow) : ui::Window::make(ui::Screen::main().bounds());
    window->setRootViewController(
        ui::Storyboard::named("Main")->instantiateInitialViewController());
    // The launch sequence uses the delegate's window and its root controller, so both are set
    // before it runs.
    delegate->window = window;

    delegate->didFinishLaunching();
    application.becomeActive();
    window->removeLaunchImage();
    return {delegate, window};
}

}  // namespace vlm::shell
