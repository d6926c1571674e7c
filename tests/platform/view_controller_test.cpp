
/*
 * Checks the order and number of a view controller's lifecycle callbacks, from loading its view to
 * appearing, disappearing and layout. Recorder screens add each callback to a shared journal as
 * "name.callback". drain() returns the entries and empties the journal, so an expectation covers
 * only what happened since the previous drain.
 */
#include "platform/ui/view_controller.h"
#include <gtest/gtest.h>
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "tests/platform/lifecycle_recorder.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

using vlm::testing::drain;
using vlm::testing::LifecycleRecorder;
using vlm::testing::makeJournal;
using Entries = std::vector<std::string>;

class ViewControllerTest : public vlm::testing::PlatformTest {
  protected:
    // The application object is shared between tests and would carry its key window into the next
    // one, so it is reset before the base fixture tears down.
    void TearDown() override {
        Application::shared().reset();
        PlatformTest::TearDown();
    }
};

TEST_F(ViewControllerTest, ViewLoadsLazilyAndOnlyOnce) {
    auto journal = makeJournal();
    auto screen = LifecycleRecorder::make("a", journal);
    EXPECT_FALSE(screen->isViewLoaded());
    EXPECT_TRUE(journal->empty());
    auto view = screen->view();
    EXPECT_EQ(screen->view(), view);
    EXPECT_EQ(drain(journal), (Entries{"a.loadView", "a.viewDidLoad"}));
    EXPECT_EQ(view->frame(), Screen::main().bounds());
}

TEST_F(ViewControllerTest, WindowRootAppearsWhenTheWindowBecomesVisible) {
    auto journal = makeJournal();
    auto root = LifecycleRecorder::make("root", journal);
    auto window = Window::make(Screen::main().bounds());
    // Setting the root loads its view, but no appearance callback runs while the window is not yet
    // visible.
    window->setRootViewController(root);
    EXPECT_EQ(drain(journal), (Entries{"root.loadView", "root.viewDidLoad"}));
    window->makeKeyAndVisible();
    EXPECT_EQ(drain(journal), (Entries{"root.viewWillAppear", "root.viewDidAppear"}));
    EXPECT_TRUE(root->isVisible());
    EXPECT_TRUE(root->view()->isVisibleOnScreen());
    EXPECT_EQ(Application::shared().keyWindow(), window);

    auto next = LifecycleRecorder::make("next", journal);
    // In a visible window the swap runs in full: the old root finishes disappearing before the new
    // one even loads its view.
    window->setRootViewController(next);
    EXPECT_EQ(drain(journal),
              (Entries{"root.viewWillDisappear", "root.viewDidDisappear", "next.loadView",
                       "next.viewDidLoad", "next.viewWillAppear", "next.viewDidAppear"}));
    EXPECT_FALSE(root->view()->isVisibleOnScreen());
}

TEST_F(ViewControllerTest, AppearanceTransitionsIgnoreRepeats) {
    auto journal = makeJournal();
    auto screen = LifecycleRecorder::make("a", journal);
    screen->view();
    // Discards the loading entries so that only appearance callbacks are compared below.
    drain(journal);
    // Repeats are dropped by state: the second begin finds the screen already appearing, and the
    // second end finds no transition left to finish.
    screen->beginAppearanceTransition(true, false);
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    screen->endAppearanceTransition();
    EXPECT_EQ(drain(journal), (Entries{"a.viewWillAppear", "a.viewDidAppear"}));
}

TEST_F(ViewControllerTest, SetTitleSetsTheNavigationItemTitle) {
    auto screen = std::make_shared<ViewController>();
    screen->setTitle("Bildirimler");
    EXPECT_EQ(screen->navigationItem().title, "Bildirimler");
}

TEST_F(ViewControllerTest, LayoutCallbackFollowsSizeChangesAndAppearance) {
    struct Counting : ViewController {
        int layouts = 0;
        void viewDidLayoutSubviews() override { ++layouts; }
    };
    auto screen = std::make_shared<Counting>();
    // view() loads the view here, and the new size then brings the first layout.
    screen->view()->setFrame({0, 0, 375, 603});
    EXPECT_EQ(screen->layouts, 1);
    // Only y changes, from 0 to 64, while the size stays 375 by 603.
    screen->view()->setFrame({0, 64, 375, 603});
    EXPECT_EQ(screen->layouts, 1) << "a move is no layout";
    // Starting to appear lays out once more although the size is unchanged, and does so before the
    // transition ends.
    screen->beginAppearanceTransition(true, false);
    EXPECT_EQ(screen->layouts, 2);
}

}  // namespace
}  // namespace vlm::ui
