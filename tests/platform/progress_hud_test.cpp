/*
 * Exercises the progress overlay that static calls add to a view, look up and remove again.
 * Overlays stack, lookup and hiding act on the topmost, and a delayed hide goes through the main
 * run loop's timed work. The later tests drop the view or the overlay while such a hide is
 * pending, to pin down who owns whom.
 */
#include "platform/ui/progress_hud.h"

#include <gtest/gtest.h>

#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

class ProgressHUDTest : public vlm::testing::PlatformTest {
  protected:
    // The fixture holds the view's only lasting reference, so resetting it in a test destroys the
    // view.
    std::shared_ptr<View> screen = View::make({0, 0, 375, 603});
};

TEST_F(ProgressHUDTest, ShowCoversTheViewAndHideRemovesTheTopmost) {
    auto first = ProgressHUD::showHUDAddedTo(screen, true);
    auto second = ProgressHUD::showHUDAddedTo(screen, true);
    EXPECT_EQ(first->frame(), screen->bounds());
    EXPECT_EQ(ProgressHUD::HUDForView(screen), second);
    // Even an animated hide takes the overlay out of lookup at once, revealing the first one. The
    // result tells whether there was anything to hide, hence false on the emptied view.
    EXPECT_TRUE(ProgressHUD::hideHUDForView(screen, true));
    EXPECT_EQ(ProgressHUD::HUDForView(screen), first);
    ProgressHUD::hideAllHUDsForView(screen, false);
    EXPECT_EQ(ProgressHUD::HUDForView(screen), nullptr);
    EXPECT_FALSE(ProgressHUD::hideHUDForView(screen, true));
}

TEST_F(ProgressHUDTest, HideAfterDelayWaitsForTheClock) {
    auto hud = ProgressHUD::showHUDAddedTo(screen, true);
    hud->hideAfterDelay(true, std::chrono::milliseconds(500));
    // Tests both sides of the limit: still shown at 499 ms, gone at 499 + 1 = 500 ms.
    advance(std::chrono::milliseconds(499));
    EXPECT_EQ(ProgressHUD::HUDForView(screen), hud);
    advance(std::chrono::milliseconds(1));
    EXPECT_EQ(ProgressHUD::HUDForView(screen), nullptr);
}

TEST_F(ProgressHUDTest, WaitOverlayShowsItsText) {
    auto hud = ProgressHUD::showHUDAddedTo(screen, false);
    hud->setText("Liste Yükleniyor...");
    EXPECT_EQ(hud->text(), "Liste Yükleniyor...");
    EXPECT_TRUE(screen->grabToFile(std::string(VLM_BUILD_DIR) + "/progress_hud_text.png"));
}

TEST_F(ProgressHUDTest, DelayedHideKeepsNeitherOverlayNorViewAlive) {
    auto hud = ProgressHUD::showHUDAddedTo(screen, true);
    hud->hideAfterDelay(true, std::chrono::milliseconds(100));
    const std::weak_ptr<View> weakScreen = screen;
    const std::weak_ptr<ProgressHUD> weakHud = hud;
    screen.reset();
    hud.reset();
    EXPECT_TRUE(weakScreen.expired());
    EXPECT_TRUE(weakHud.expired()) << "the pending hide must not hold the overlay";
    // The timed entry outlives its overlay: it stays queued, then runs harmlessly and leaves the
    // count at zero.
    EXPECT_EQ(foundation::RunLoop::main().pendingTimedCount(), 1u);
    advance(std::chrono::milliseconds(200));
    EXPECT_EQ(foundation::RunLoop::main().pendingTimedCount(), 0u);
}

TEST_F(ProgressHUDTest, OverlayOutlivingItsViewIsDetachedAndHidesWithoutIt) {
    auto hud = ProgressHUD::showHUDAddedTo(screen, true);
    hud->setText("Yükleniyor...");
    hud->hideAfterDelay(true, std::chrono::milliseconds(100));
    screen.reset();
    // Destroying the view clears the overlay's link to it, so the hide that fires later finds no
    // parent to leave.
    EXPECT_EQ(hud->superview(), nullptr);
    advance(std::chrono::milliseconds(200));
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_EQ(hud->text(), "Yükleniyor...") << "the overlay is still a usable view";

    auto next = View::make({0, 0, 375, 603});
    // The old hide has already fired, so the overlay can join a new view and be found there.
    next->addSubview(hud);
    EXPECT_EQ(ProgressHUD::HUDForView(next), hud);
}

}  // namespace
}  // namespace vlm::ui
