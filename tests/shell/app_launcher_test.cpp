#include "Velmorandi/shell/app_launcher.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace vlm::shell
