#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "Velmorandi/shell/root_view_controller.h"
#include "app/app_start.h"
#include "platform/ui/document_view.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/window.h"
#include "tests/support/platform_test.h"

namespace vlm::testing {

// The app as `make run` serves it (the executable's own start, the embedded demo API, the
// launch), driven as a person walks it: signing in through the sign-in screen, opening the
// menu's screens, closing what is presented. Each demo walk is a fixture on it.
class DemoWalk : public PlatformTest {
  protected:
    static constexpr const char* kDemoFarmer = "05550000001";
    static constexpr const char* kDemoCode = "123456";

    void SetUp() override;
    void TearDown() override;

    devserver::Server& demo() { return *started_.demoApi; }
    std::shared_ptr<ui::Window> window() const { return started_.launched.window; }
    std::shared_ptr<shell::RootViewController> root() const;
    std::shared_ptr<ui::NavigationController> content() const;
    template <class Screen>
    std::shared_ptr<Screen> top() const {
        auto navigation = content();
        return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController())
                          : nullptr;
    }
    template <class Screen>
    std::shared_ptr<Screen> presentedOnTop() const {
        return std::dynamic_pointer_cast<Screen>(window()->topPresentedViewController());
    }

    void wait(std::chrono::milliseconds time = std::chrono::milliseconds(1500)) {
        advanceAndSettle(time);
    }
    // Alerts and panels over the root are closed, as a person closes them.
    void closePresented();
    // Types the number and the demo's code into the sign-in screen; fails when the code step
    // does not show or the app stays on the sign-in screen. What the home screen presents
    // after it is left open.
    void signIn(const std::string& number);
    // Signs out through the menu and closes what is presented.
    void signOut();
    // Opens the menu's screen of that storyboard identifier as its row does.
    void open(const std::string& identifier);
    // Waits until the document shows: a PDF's pages, or a page loaded in its web view.
    bool documentShows(ui::DocumentView& document);
    // A picture of the window (its pages painted first) under the build's screenshots.
    std::string shot(const std::string& name) const;
    bool grab(const std::string& name) const;

    app::StartedApplication started_;
};

}  // namespace vlm::testing
