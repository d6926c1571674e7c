/*
 * Puts a storyboard scene into the side-menu container as its content. Each show builds a fresh
 * navigation controller around the scene, so the stack of the former content is not carried over;
 * closeScreen either dismisses a presented screen or goes the same way to the home screen.
 */
#include "Velmorandi/shell/show_as_content.h"

#include "platform/foundation/log.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"

namespace vlm::shell {
namespace {

std::shared_ptr<ui::Storyboard> mainStoryboard() {
    return ui::Storyboard::named("Main");
}

std::shared_ptr<ui::SideMenuViewController> windowContainer() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) {
        return nullptr;
    }
    // The cast also gives null when the root is of another type, so the caller has one case to
    // test.
    return std::dynamic_pointer_cast<ui::SideMenuViewController>(window->rootViewController());
}

}  // namespace

std::shared_ptr<ui::NavigationController> makeContentNavigation(const std::string& identifier) {
    auto storyboard = mainStoryboard();
    auto navigation =
        ui::instantiate<ui::NavigationController>(*storyboard, kContentViewControllerId);
    auto target = storyboard->instantiateViewController(identifier);
    // Replaces whatever root the storyboard gave the navigation controller, so there is nothing to
    // go back to.
    navigation->setViewControllers({target}, false);
    return navigation;
}

void showAsContent(ui::SideMenuViewController& container, const std::string& identifier) {
    container.setContentViewController(makeContentNavigation(identifier), true);
    container.hideMenuViewController();
}

bool showAsContent(const ui::ViewController& from, const std::string& identifier) {
    auto container = from.sideMenuViewController();
    if (!container) {
        container = windowContainer();
    }
    if (!container) {
        foundation::log("showAsContent: no side-menu container for " + identifier);
        return false;
    }
    showAsContent(*container, identifier);
    return true;
}

void closeScreen(ui::ViewController& screen) {
    if (screen.presentingViewController()) {
        screen.dismissViewController(true);
        return;
    }
    // Without a container this just logs, and the screen stays.
    showAsContent(screen, kHomeScreenId);
}

}  // namespace vlm::shell
