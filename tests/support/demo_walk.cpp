/*
 * Starts the application with its demo API and walks it through its own screens, reading the
 * current screen from the root's content navigation. Steps that act on the app settle the requests
 * in flight and then move the manual clock, because timers do not fire by waiting alone. Signing
 * out and opening a screen first close whatever is presented over the root. The started
 * application and its API live in one member, which teardown empties in two stages.
 */
#include "tests/support/demo_walk.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/shell/left_menu_view_controller.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "platform/ui/application.h"
#include "tests/support/web_paint.h"

namespace vlm::testing {

using namespace std::chrono_literals;

void DemoWalk::SetUp() {
    PlatformTest::SetUp();
    api::resetModuleStateForTesting();
    catalogue::resetCatalogueStateForTesting();
    ui::Application::shared().setOpensExternally(false);
    started_ = app::startApplication(std::nullopt);
    runPending();
    settle();
}

void DemoWalk::TearDown() {
    settle();
    if (started_.launched.window)
        started_.launched.window->setHidden(true);
    // The application is let go before the shared objects are reset, but the demo API stays:
    // PlatformTest::TearDown still waits for open transfers, and they need a server to answer
    // them.
    started_.launched = {};
    ui::Application::shared().reset();
    PlatformTest::TearDown();
    started_.demoApi.reset();
}

std::shared_ptr<shell::RootViewController> DemoWalk::root() const {
    return std::dynamic_pointer_cast<shell::RootViewController>(window()->rootViewController());
}

std::shared_ptr<ui::NavigationController> DemoWalk::content() const {
    auto shown = root();
    return shown
               ? std::dynamic_pointer_cast<ui::NavigationController>(shown->contentViewController())
               : nullptr;
}

void DemoWalk::closePresented() {
    // Each round closes one layer, so stacked alerts go from the top down. Five rounds bound the
    // loop if something keeps being presented; together they move the clock by at most 2.5
    // seconds.
    for (int guard = 0; guard < 5; ++guard) {
        auto shown = window()->topPresentedViewController();
        // The topmost controller can be the root itself, which must not be dismissed.
        if (!shown || shown == root())
            return;
        shown->presentingViewController()->dismissViewController(false);
        wait(500ms);
    }
}

void DemoWalk::signIn(const std::string& number) {
    auto login = top<shell::LoginViewController>();
    ASSERT_TRUE(login) << "not on the sign-in screen";
    login->txtLoginPhone->type(number);
    login->btnLoginGetCode->tap();
    settle();
    ASSERT_FALSE(login->viewLoginCode->isHidden()) << "the code step did not show";
    login->txtLoginCode->type(kDemoCode);
    login->btnLoginValidate->tap();
    settle();
    // Fires the timers that fall due in the 3 seconds after the sign-in before the screen is
    // checked.
    wait(3s);
    ASSERT_FALSE(top<shell::LoginViewController>()) << "still on the sign-in screen";
}

void DemoWalk::signOut() {
    closePresented();
    // The menu is taken from the root afresh, and a missing one fails here before logout is called
    // on it.
    auto menu =
        std::dynamic_pointer_cast<shell::LeftMenuViewController>(root()->leftMenuViewController());
    ASSERT_TRUE(menu);
    menu->logout();
    settle();
    wait();
    closePresented();
}

void DemoWalk::open(const std::string& identifier) {
    closePresented();
    ASSERT_TRUE(shell::showAsContent(*root()->leftMenuViewController(), identifier)) << identifier;
    settle();
    wait();
}

bool DemoWalk::documentShows(ui::DocumentView& document) {
    auto& page = *document.webView();
    return runUntil(
        [&] {
            // PDF pages are enough by themselves. A web page counts once it is visible, has an
            // address and has stopped loading; without the address check, a view that has not
            // begun to load would pass.
            return document.pdfPageCount() > 0 ||
                   (!page.isHidden() && !page.url().empty() && !page.isLoading());
        },
        60s);
}

std::string DemoWalk::shot(const std::string& name) const {
    const auto folder = std::filesystem::path(VLM_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    // Only the folder is created here; the picture itself is written by grab.
    return (folder / (name + ".png")).string();
}

bool DemoWalk::grab(const std::string& name) const {
    return grabWhenPainted(*window(), shot(name));
}

}  // namespace vlm::testing
