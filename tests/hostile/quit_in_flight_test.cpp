#include <gtest/gtest.h>

#include <cstdlib>

#include "Velmorandi/shell/app_launcher.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "tests/farm/home_screen_fixture.h"

namespace vlm::testing::hostile {
namespace {

using devserver::Reply;

// The process ending while the app still has work queued: the home screen's weather retry
// (after a refused weather reply) and a presentation on its way. What the run loop's queue
// holds is destroyed as the process ends; a use after free there fails the sanitizers.
//
// The app is launched here rather than by the harness, so that at the end nothing but the
// application object and the run loop's queue holds it, as in the executable.
class QuitInFlightTest : public HomeScreenTest {
  protected:
    void TearDown() override {
        settle();
        if (launched_.window)
            launched_.window->setHidden(true);
        launched_ = {};
        HomeScreenTest::TearDown();
    }

    std::shared_ptr<farm::ViewController> launchedHome() const {
        auto container = std::dynamic_pointer_cast<shell::RootViewController>(
            launched_.window->rootViewController());
        auto navigation =
            std::dynamic_pointer_cast<ui::NavigationController>(container->contentViewController());
        return std::dynamic_pointer_cast<farm::ViewController>(
            navigation->viewControllers().front());
    }

    // Ends as the executable does after its run loop returns: the application object lets
    // go of its delegate and window, then the process exits.
    [[noreturn]] void quitNow() {
        launched_ = {};
        ui::Application::shared().reset();
        std::exit(0);
    }

    shell::LaunchedApplication launched_;
};

TEST_F(QuitInFlightTest, QuittingWithARetryTimerAndAPresentationPendingEndsCleanly) {
    api().on("weather/weather-json", Reply::json(200, {{"status", 400}}));
    storeSignedInUser(homeUser());
    launched_ = shell::launchApplication();
    runPending();
    settle();
    auto screen = launchedHome();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(runUntil([&] { return screen->hasPendingWeatherRetry(); }));
    screen.reset();
    launched_.window->rootViewController()->presentViewController(
        ui::AlertController::make("Uyarı", "Çıkış"), true);
    ASSERT_GT(foundation::RunLoop::main().pendingTimedCount(), 1u);

    // A fresh process, whose exit runs every exit handler: a forked copy of this one would
    // end among the copies of threads it does not have.
    const auto style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(quitNow(), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace vlm::testing::hostile
