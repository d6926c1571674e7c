#include "Velmorandi/shell/app_launcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Velmorandi/farm/view_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/startup_probe.h"
#include "tests/support/app_harness.h"

namespace vlm::shell {
namespace {

using namespace std::chrono_literals;

class AppLauncherTest : public testing::AppHarness {};

TEST_F(AppLauncherTest, LaunchShowsWindowWithContainerContentAndMenu) {
    storeSignedInUser(userRecord("farmer", {0, 1, 3, 4, 12, 5, 6, 7, 8, 13, 14, 9, 15, 16, 17}));
    launch();

    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisibleOnScreen());
    EXPECT_EQ(window()->frame(), ui::Screen::main().bounds());
    EXPECT_EQ(ui::Application::shared().delegate(), appDelegate());
    EXPECT_EQ(contentStack(), std::vector<std::string>{"firstViewController"});
    EXPECT_TRUE(menuRowsAsText().starts_with("Anasayfa\nProfilim\nTarlalarım\n"))
        << menuRowsAsText();

    const std::string shot = screenshot("launch");
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);

    root()->presentLeftMenuViewController();
    advance(1s);
    EXPECT_FALSE(screenshot("menu").empty());
}

TEST_F(AppLauncherTest, SignedOutLaunchLandsOnSignInScreen) {
    launch();
    EXPECT_EQ(contentStack(), std::vector<std::string>{"loginVC"});
    EXPECT_FALSE(screenshot("launch-signed-out").empty());
}

// The launch screen shows the splash picture before anything else is made; the splash of
// the first start then lasts one delay from that picture, however long the making took.
TEST_F(AppLauncherTest, FirstStartSplashCountsFromTheLaunchPicture) {
    constexpr auto kMaking = 400ms;
    launchFromLaunchScreen(kMaking);
    EXPECT_EQ(ui::Application::shared().keyWindow(), window());
    EXPECT_FALSE(window()->findByName("launchImage"));
    EXPECT_FALSE(window()->launchImageShownSince());
    EXPECT_EQ(contentStack(), std::vector<std::string>{"loginVC"});

    advanceAndSettle(farm::ViewController::kSplashDelay - kMaking - 1ms);
    EXPECT_TRUE(window()->findByName("imgLoading"));
    advanceAndSettle(1ms);
    EXPECT_FALSE(window()->findByName("imgLoading"));
    EXPECT_FALSE(screenshot("launch-screen-then-sign-in").empty());
}

// Made later than the splash's delay, the sign-in screen shows as soon as it is there.
TEST_F(AppLauncherTest, SlowMakingShowsSignInAtOnce) {
    launchFromLaunchScreen(farm::ViewController::kSplashDelay + 200ms);
    advanceAndSettle(0ms);
    EXPECT_FALSE(window()->findByName("imgLoading"));
    EXPECT_EQ(contentStack(), std::vector<std::string>{"loginVC"});
}

TEST_F(AppLauncherTest, SignedInLaunchReplacesTheLaunchPictureWithTheFirstScreen) {
    storeSignedInUser(userRecord("dealer", {0}));
    launchFromLaunchScreen(100ms);
    EXPECT_TRUE(window()->isVisibleOnScreen());
    EXPECT_FALSE(window()->findByName("launchImage"));
    EXPECT_FALSE(window()->findByName("imgLoading"));
    EXPECT_EQ(contentStack(), std::vector<std::string>{"messageVC"});
}

// Before the application is made, the window paints the launch picture on its own (the
// executable makes the application after that first frame), but is not key and shows no
// controller.
TEST_F(AppLauncherTest, LaunchScreenPaintsOnlyThePicture) {
    bool painted = false;
    ui::whenFirstWindowPaints([&](std::int64_t) { painted = true; });
    const auto launchWindow = showLaunchScreen();
    const auto picture = launchWindow->findByName("launchImage");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frame(), ui::Screen::main().bounds());
    EXPECT_FALSE(launchWindow->launchImageShownSince()) << "shown only once painted";
    EXPECT_EQ(launchWindow->rootViewController(), nullptr);
    EXPECT_EQ(ui::Application::shared().keyWindow(), nullptr);

    EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return painted; }));
    EXPECT_EQ(launchWindow->launchImageShownSince(), now());
    launchWindow->setHidden(true);
}

}  // namespace
}  // namespace vlm::shell
