#include <gtest/gtest.h>

#include <cstdlib>

#include "Velmorandi/shell/app_launcher.h"
#include "devserver/faults.h"
#include "platform/net/http_client.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "tests/farm/home_screen_fixture.h"

namespace vlm::testing::hostile {
namespace {

using devserver::Reply;
using namespace std::chrono_literals;

// The process ending while the app still has work queued or in flight: the home screen's
// weather retry (after a refused weather reply), a presentation or a push on its way, a
// request without its reply. What the run loop's queue and the HTTP client hold is
// destroyed as the process ends; a use after free there fails the sanitizers.
//
// The app is launched here rather than by the harness, so that at the end nothing but the
// application object and the run loop's queue holds it, as in the executable.
class QuitInFlightTest : public HomeScreenTest {
  protected:
    void TearDown() override {
        // The parent's own request still waits for its stalled reply: the client gives up on
        // the clock.
        advance(61s);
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

    void launchHome() {
        storeSignedInUser(homeUser());
        launched_ = shell::launchApplication();
        runPending();
        settle();
    }

    // Ends as the executable does after its run loop returns: the application object lets
    // go of its delegate and window, then the process exits, running every exit handler.
    [[noreturn]] void quitNow() {
        launched_ = {};
        ui::Application::shared().reset();
        std::exit(0);
    }

    shell::LaunchedApplication launched_;
};

TEST_F(QuitInFlightTest, QuittingWithARetryTimerAndAPresentationPendingEndsCleanly) {
    api().on("weather/weather-json", Reply::json(200, {{"status", 400}}));
    launchHome();
    auto screen = launchedHome();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(runUntil([&] { return screen->hasPendingWeatherRetry(); }));
    screen.reset();
    launched_.window->rootViewController()->presentViewController(
        ui::AlertController::make("Uyarı", "Çıkış"), true);
    ASSERT_GT(foundation::RunLoop::main().pendingTimedCount(), 1u);

    EXPECT_EXIT(quitNow(), ::testing::ExitedWithCode(0), "");
}

TEST_F(QuitInFlightTest, QuittingWithARequestAndAPushInFlightEndsCleanly) {
    launchHome();
    auto screen = launchedHome();
    ASSERT_TRUE(screen);
    api()->setFault("weather/weather-json", devserver::Fault::Stall);
    screen->getWeatherInfo();
    ASSERT_TRUE(runUntil(
        [&] { return api()->faultServed("weather/weather-json", devserver::Fault::Stall); }));
    ASSERT_GT(net::HttpClient::openRequestCount(), 0u);
    screen->navigationController()->pushViewController(std::make_shared<ui::ViewController>(),
                                                       true);
    screen.reset();

    EXPECT_EXIT(quitNow(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vlm::testing::hostile
