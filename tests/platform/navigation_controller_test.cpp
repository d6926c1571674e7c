/*
 * Drives a navigation controller inside a key window and checks its stack, its bar, and the order
 * in which screens hear that they appear or disappear. The recorder screens write their callbacks
 * into a shared journal, and draining it returns the entries since the last drain and empties it,
 * so each expectation covers just the steps before it. Animated moves need the clock advanced by
 * 300 ms to finish; the others need only the pending work run.
 */
#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/window.h"
#include "tests/platform/drawn_look.h"
#include "tests/platform/lifecycle_recorder.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

using vlm::testing::drain;
using vlm::testing::LifecycleRecorder;
using vlm::testing::makeJournal;
using Entries = std::vector<std::string>;

class NavigationControllerTest : public vlm::testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        root = LifecycleRecorder::make("root", journal);
        navigation = std::make_shared<NavigationController>(root);
        window = Window::make(Screen::main().bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Loading and showing the root has already filled the journal. Emptying it here lets each
        // test begin with its own first step.
        drain(journal);
    }
    void TearDown() override {
        // The appearance is shared by the whole process, so colours set by one test would
        // otherwise carry over into the next.
        NavigationBarAppearance::shared() = {};
        window.reset();
        Application::shared().reset();
        PlatformTest::TearDown();
    }

    std::string barTitle() {
        auto label = std::dynamic_pointer_cast<Label>(
            navigation->navigationBar()->findByName("navigationTitle"));
        return label ? label->text() : "<none>";
    }

    LifecycleRecorder::Journal journal = makeJournal();
    std::shared_ptr<LifecycleRecorder> root;
    std::shared_ptr<NavigationController> navigation;
    std::shared_ptr<Window> window;
};

TEST_F(NavigationControllerTest, RootAppearsWithTheNavigationController) {
    // A separate journal keeps the incoming screen's entries apart from the old root's. Each
    // sequence is checked alone, and the order between the two is left open.
    auto journal2 = makeJournal();
    auto first = LifecycleRecorder::make("first", journal2);
    auto other = std::make_shared<NavigationController>(first);
    window->setRootViewController(other);
    EXPECT_EQ(drain(journal2), (Entries{"first.loadView", "first.viewDidLoad",
                                        "first.viewWillAppear", "first.viewDidAppear"}));
    EXPECT_EQ(first->navigationController(), other);
    EXPECT_EQ(drain(journal), (Entries{"root.viewWillDisappear", "root.viewDidDisappear"}));
}

TEST_F(NavigationControllerTest, PushAndPopSendAppearanceCallbacksInOrder) {
    auto second = LifecycleRecorder::make("second", journal);
    navigation->pushViewController(second, true);
    // The new view is loaded and both will-callbacks are sent inside the push call; the
    // did-callbacks follow once the 300 ms have passed.
    EXPECT_EQ(drain(journal), (Entries{"second.loadView", "second.viewDidLoad",
                                       "root.viewWillDisappear", "second.viewWillAppear"}));
    advance(std::chrono::milliseconds(300));
    EXPECT_EQ(drain(journal), (Entries{"root.viewDidDisappear", "second.viewDidAppear"}));
    EXPECT_EQ(second->navigationController(), navigation);
    EXPECT_EQ(navigation->topViewController(), second);
    EXPECT_TRUE(second->view()->isVisibleOnScreen());
    EXPECT_FALSE(root->view()->isVisibleOnScreen());

    EXPECT_EQ(navigation->popViewController(false), second);
    runPending();
    EXPECT_EQ(drain(journal), (Entries{"second.viewWillDisappear", "root.viewWillAppear",
                                       "second.viewDidDisappear", "root.viewDidAppear"}));
    EXPECT_EQ(second->navigationController(), nullptr);
    // With one screen left there is nothing to return to, so the pop gives null and the stack
    // keeps its root.
    EXPECT_EQ(navigation->popViewController(false), nullptr) << "the root stays";
}

TEST_F(NavigationControllerTest, AnimatedPushAndPopSlideAndCallBackAtTheEndOfTheMotion) {
    using namespace std::chrono_literals;
    auto look = [&] { return vlm::testing::drawnLook(*window, dataFolder()); };
    // Without the bar, the drawn look depends on the two screens' colours, so a title or back
    // button cannot make two pictures differ.
    navigation->setNavigationBarHidden(true);
    root->view()->setBackgroundColor(Color{1, 0, 0, 1});
    auto second = LifecycleRecorder::make("second", journal);
    // Asking for the view loads it early. The drain that follows removes those entries, which is
    // why the push below lists no loadView or viewDidLoad.
    second->view()->setBackgroundColor(Color{0, 0, 1, 1});
    drain(journal);
    const std::string rootLook = look();

    navigation->pushViewController(second, true);
    EXPECT_EQ(drain(journal), (Entries{"root.viewWillDisappear", "second.viewWillAppear"}));
    // The frame takes its final value at once, and the motion lives in the presentation alone: 375
    // at the start, 187.5 after 150 of the 300 ms, and 0 at the end. Layout code that reads the
    // frame mid-slide therefore sees the resting place.
    EXPECT_EQ(second->view()->frame().x, 0);
    EXPECT_EQ(second->view()->presentation().frame.x, 375) << "it starts beside the old screen";
    EXPECT_EQ(look(), rootLook);
    advance(150ms);
    EXPECT_NEAR(second->view()->presentation().frame.x, 187.5, 1e-6);
    EXPECT_NE(look(), rootLook);
    // This brings the clock to 299 ms, one short of the end, to catch callbacks sent too early.
    advance(149ms);
    EXPECT_TRUE(drain(journal).empty()) << "the did-callbacks wait for the end of the motion";
    advance(1ms);
    EXPECT_EQ(drain(journal), (Entries{"root.viewDidDisappear", "second.viewDidAppear"}));
    EXPECT_EQ(second->view()->presentation().frame.x, 0);
    const std::string secondLook = look();
    EXPECT_NE(secondLook, rootLook);

    navigation->popViewController(true);
    EXPECT_EQ(drain(journal), (Entries{"second.viewWillDisappear", "root.viewWillAppear"}));
    // The returning screen starts 0.3 of the width to the left, 0.3 × 375 = 112.5, and not a full
    // width away as the pushed one did.
    EXPECT_DOUBLE_EQ(root->view()->presentation().frame.x, -112.5) << "underneath, drifted left";
    EXPECT_EQ(look(), secondLook) << "the old screen's look covers it at first";
    advance(150ms);
    const std::string halfWay = look();
    // Half way through, parts of both colours should show, so the picture must match neither
    // resting look.
    EXPECT_NE(halfWay, secondLook);
    EXPECT_NE(halfWay, rootLook);
    EXPECT_TRUE(drain(journal).empty());
    advance(150ms);
    EXPECT_EQ(drain(journal), (Entries{"second.viewDidDisappear", "root.viewDidAppear"}));
    EXPECT_EQ(look(), rootLook);
}

TEST_F(NavigationControllerTest, NavigationGoingAwayMidPushEndsWithoutHarm) {
    using namespace std::chrono_literals;
    auto second = LifecycleRecorder::make("second", journal);
    navigation->pushViewController(second, true);
    advance(150ms);
    // The test drops its own reference after the window has let go of the controller, with 150 ms
    // of the slide still to run. The pushed screen outlives it here, so its link back must read as
    // null.
    window->setRootViewController(LifecycleRecorder::make("other", journal));
    navigation.reset();
    // Longer than the rest of the slide, so a timer left behind by the push would have had its
    // turn; the count below shows that none is still waiting.
    advance(300ms);
    EXPECT_EQ(second->navigationController(), nullptr);
    EXPECT_EQ(foundation::RunLoop::main().pendingTimedCount(), 0u);
}

TEST_F(NavigationControllerTest, SetViewControllersReplacesTheStack) {
    auto a = LifecycleRecorder::make("a", journal);
    auto b = LifecycleRecorder::make("b", journal);
    navigation->setViewControllers({a, b}, false);
    runPending();
    // Only the new top screen takes part in the change. The screen under it joins the stack
    // without a single journal entry.
    EXPECT_EQ(drain(journal),
              (Entries{"b.loadView", "b.viewDidLoad", "root.viewWillDisappear", "b.viewWillAppear",
                       "root.viewDidDisappear", "b.viewDidAppear"}));
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(root->navigationController(), nullptr);
    EXPECT_EQ(a->navigationController(), navigation);
    EXPECT_FALSE(a->isViewLoaded()) << "screens below the top load when shown";
}

TEST_F(NavigationControllerTest, BarShowsTitleBackButtonAndItems) {
    root->setTitle("Ana Sayfa");
    EXPECT_EQ(barTitle(), "Ana Sayfa");
    EXPECT_EQ(navigation->navigationBar()->findByName("backButton"), nullptr);

    auto second = LifecycleRecorder::make("second", journal);
    second->navigationItem().title = "Tarlalarım";
    bool bell = false;
    second->navigationItem().rightBarButtonItem =
        BarButtonItem::withImage(Image::filled({20, 20}, Color::black()), [&] { bell = true; });
    navigation->pushViewController(second, false);
    runPending();
    EXPECT_EQ(barTitle(), "Tarlalarım");
    auto back =
        std::dynamic_pointer_cast<Button>(navigation->navigationBar()->findByName("backButton"));
    ASSERT_NE(back, nullptr);
    // The item's handler runs through a tap on its own view, as it would from the bar.
    second->navigationItem().rightBarButtonItem->view()->tap();
    EXPECT_TRUE(bell);
    back->tap();
    // No clock advance is needed here, because the stack already names the root as its top even if
    // a slide is still under way.
    runPending();
    EXPECT_EQ(navigation->topViewController(), root);
}

// The back button is as wide as its title needs, and the bar's title stays clear of it.
TEST_F(NavigationControllerTest, BackButtonShowsTheWholePreviousTitle) {
    // Both screens carry the same long title, so the back button and the bar's title compete for
    // the same width.
    root->navigationItem().title = "Hava Durumu";
    auto second = LifecycleRecorder::make("second", journal);
    second->navigationItem().title = "Hava Durumu";
    navigation->pushViewController(second, false);
    runPending();
    auto bar = navigation->navigationBar();
    auto back = std::dynamic_pointer_cast<Button>(bar->findByName("backButton"));
    auto title = bar->findByName("navigationTitle");
    ASSERT_TRUE(back && title);
    EXPECT_EQ(back->currentTitle(), "‹ Hava Durumu");
    // A separate label measures the text at 15 points, giving the least width at which the button
    // can show it uncut.
    auto probe = Label::make();
    probe->setFont(Font::system(15));
    probe->setText(back->currentTitle());
    EXPECT_GE(back->frame().width, probe->intrinsicContentSize().width);
    EXPECT_GE(title->frame().x, back->frame().maxX());
}

TEST_F(NavigationControllerTest, HiddenBarGivesTheContentTheWholeView) {
    // The bar area takes the top 64 points and leaves 603 of the 667 for the content. Hiding it
    // gives those 64 back at once, without waiting for a layout pass in the test.
    EXPECT_EQ(root->view()->frame(), (Rect{0, 64, 375, 603}));
    navigation->setNavigationBarHidden(true);
    EXPECT_EQ(root->view()->frame(), (Rect{0, 0, 375, 667}));
    EXPECT_TRUE(navigation->navigationBar()->isHidden());
}

TEST_F(NavigationControllerTest, PushingTheSameScreenTwiceIsIgnored) {
    // The root is already in the stack, and a screen may stand there only once.
    navigation->pushViewController(root, false);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(NavigationControllerTest, BarFollowsTheAppearanceSetAfterItWasMade) {
    // The same bar object is kept throughout, so the checks show that an existing bar is restyled
    // and not replaced by a new one.
    auto bar = navigation->navigationBar();
    EXPECT_FALSE(bar->findByName("navigationBarHairline")->isHidden());
    auto& appearance = NavigationBarAppearance::shared();
    appearance.flatBackground = true;
    appearance.barTintColor = Color::rgb255(120, 185, 48);
    appearance.titleColor = Color::whiteColor();
    navigation->updateNavigationBar();
    EXPECT_TRUE(bar->findByName("navigationBarHairline")->isHidden());
    EXPECT_EQ(bar->backgroundColor(), Color::rgb255(120, 185, 48));
    auto title = std::dynamic_pointer_cast<Label>(bar->findByName("navigationTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textColor(), Color::whiteColor());
}

}  // namespace
}  // namespace vlm::ui
