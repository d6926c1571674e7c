/*
 * Launches the whole application against stubbed replies and checks the container at its root:
 * which first screen a stored user type leads to, how the container is set up, and how
 * showAsContent and closeScreen change the content. The user record has to be stored before
 * launch(), because the first screen is chosen while the application comes up. The results are
 * read back through root(), menu(), content() and contentStack() of the harness.
 */
#include "Velmorandi/shell/root_view_controller.h"

#include "Velmorandi/shell/show_as_content.h"

#include <gtest/gtest.h>

#include "platform/ui/storyboard.h"
#include "tests/support/app_harness.h"
#include "tests/support/case_name.h"

namespace vlm::shell {
namespace {

using vlm::testing::CaseName;
using vlm::testing::PrintTo;

class RootViewControllerTest : public testing::AppHarness {};

// The stack lists storyboard identifiers from the bottom screen to the top one.
struct FirstScreenCase {
    const char* name;
    std::optional<std::string> storedType;  // none: no user record
    std::vector<std::string> stack;
};

class RootViewControllerFirstScreenTest : public RootViewControllerTest,
                                          public ::testing::WithParamInterface<FirstScreenCase> {};

TEST_P(RootViewControllerFirstScreenTest, StoredUserTypeChoosesFirstScreen) {
    if (GetParam().storedType) {
        storeSignedInUser(userRecord(*GetParam().storedType, {0, 5}));
    }
    // launch() also settles, so a screen that sends the person on has done so before the stack is
    // read: NoUser ends with loginVC alone.
    launch();
    EXPECT_EQ(contentStack(), GetParam().stack);
}

// Without a user record the storyboard root of the content (the home screen) sends the
// person on to the sign-in screen.
INSTANTIATE_TEST_SUITE_P(
    Types, RootViewControllerFirstScreenTest,
    ::testing::Values(FirstScreenCase{"Farmer", "farmer", {"firstViewController"}},
                      FirstScreenCase{"Loyalty", "loyalty", {"firstViewController"}},
                      FirstScreenCase{"Dealer", "dealer", {"messageVC"}},
                      FirstScreenCase{"AdminUser", "adminUser", {"messageVC"}},
                      FirstScreenCase{"Unknown", "unknown", {"firstViewController"}},
                      FirstScreenCase{"NoUser", std::nullopt, {"loginVC"}}),
    CaseName{});

TEST_F(RootViewControllerTest, ContainerHasMenuShadowAndNoEdgeSwipe) {
    storeSignedInUser(userRecord("farmer", {0}));
    launch();
    auto container = root();
    ASSERT_NE(container, nullptr);
    EXPECT_NE(menu(), nullptr);
    EXPECT_EQ(container->menuPreferredStatusBarStyle, 1);
    EXPECT_TRUE(container->contentViewShadowEnabled);
    EXPECT_EQ(container->contentViewShadowOpacity, 0.6);
    EXPECT_EQ(container->contentViewShadowRadius, 12.0);
    EXPECT_EQ(container->contentViewShadowOffset, (ui::Size{0, 0}));
    EXPECT_EQ(container->backgroundImage().name(), "hm-back");
    EXPECT_FALSE(container->backgroundImage().isEmpty());

    // The swipe is tried while the menu is still closed. Opening it by a call afterwards shows
    // that the gesture is off, not the menu.
    container->swipeFromLeftEdge();
    EXPECT_FALSE(container->isMenuVisible());
    container->presentLeftMenuViewController();
    EXPECT_TRUE(container->isMenuVisible());
}

TEST_F(RootViewControllerTest, ShowAsContentReplacesWholeStackAndHidesMenu) {
    storeSignedInUser(userRecord("farmer", {0}));
    launch();
    // The menu is opened first so that the last check has something to see hidden.
    root()->presentLeftMenuViewController();
    // Holding the old navigation controller keeps it alive, so a new one cannot reuse its address
    // and compare equal.
    auto before = content();

    showAsContent(*root(), "newsVC");

    EXPECT_NE(content(), before);
    EXPECT_EQ(contentStack(), (std::vector<std::string>{"newsVC"}));
    EXPECT_FALSE(root()->isMenuVisible());
}

// A close button dismisses where its screen was presented and gives way to the home screen
// where the menu showed it as content.
TEST_F(RootViewControllerTest, CloseScreenDismissesPresentedAndLeavesContentForHome) {
    storeSignedInUser(userRecord("farmer", {0}));
    launch();
    showAsContent(*root(), "newsVC");
    runPending();
    auto shownAsContent = content()->topViewController();
    closeScreen(*shownAsContent);
    EXPECT_EQ(contentStack(), (std::vector<std::string>{kHomeScreenId}));

    // The same newsVC as above, presented this time, so the different outcome comes from how the
    // screen was shown.
    auto presented = ui::Storyboard::named("Main")->instantiateViewController("newsVC");
    content()->topViewController()->presentViewController(presented, false);
    // Without a presenter both checks at the end would pass with nothing dismissed, so the test
    // stops here in that case.
    ASSERT_TRUE(presented->presentingViewController());
    closeScreen(*presented);
    // The dismissal gets a second to end before the presenter is read.
    advance(std::chrono::seconds(1));
    EXPECT_FALSE(presented->presentingViewController());
    EXPECT_EQ(contentStack(), (std::vector<std::string>{kHomeScreenId}));
}

}  // namespace
}  // namespace vlm::shell
