#include "Velmorandi/shell/app_launcher.h"

#include "Velmorandi/resources/main_storyboard.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"

namespace vlm::shell {

LaunchedApplication launchApplication() {
    resources::registerMainStoryboard();
    auto& application = ui::Application::shared();
    auto delegate = std::make_shared<AppDelegate>();
    application.setDelegate(delegate);

    auto window = ui::Window::make(ui::Screen::main().bounds());
    window->setRootViewController(
        ui::Storyboard::named("Main")->instantiateInitialViewController());
    delegate->window = window;

    delegate->didFinishLaunching();
    application.becomeActive();
    return {delegate, window};
}

}  // namespace vlm::shell
