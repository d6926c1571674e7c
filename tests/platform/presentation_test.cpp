#include <gtest/gtest.h>

#include "platform/foundation/log.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tests/platform/lifecycle_recorder.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

using vlm::testing::drain;
using vlm::testing::LifecycleRecorder;
using vlm::testing::makeJournal;
using Entries = std::vector<std::string>;

class PresentationTest : public vlm::testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        root = LifecycleRecorder::make("root", journal);
        window = Window::make(Screen::main().bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        drain(journal);
    }
    void TearDown() override {
        window.reset();
        Application::shared().reset();
        PlatformTest::TearDown();
    }

    LifecycleRecorder::Journal journal = makeJournal();
    std::shared_ptr<LifecycleRecorder> root;
    std::shared_ptr<Window> window;
};

TEST_F(PresentationTest, FullScreenPresentationCoversThePresenterAndCompletesLater) {
    auto modal = LifecycleRecorder::make("modal", journal);
    bool completed = false;
    root->presentViewController(modal, true, [&] { completed = true; });
    EXPECT_EQ(drain(journal), (Entries{"modal.loadView", "modal.viewDidLoad",
                                       "root.viewWillDisappear", "modal.viewWillAppear"}));
    EXPECT_FALSE(completed);
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root);
    EXPECT_EQ(modal->view()->frame(), window->bounds());
    EXPECT_TRUE(modal->view()->isVisibleOnScreen());
    advance(std::chrono::milliseconds(300));
    EXPECT_TRUE(completed);
    EXPECT_EQ(drain(journal), (Entries{"modal.viewDidAppear", "root.viewDidDisappear"}));
    EXPECT_EQ(window->topPresentedViewController(), modal);
    EXPECT_FALSE(root->view()->isVisibleOnScreen()) << "covered by the presentation";
    modal->dismissViewController(false);
    EXPECT_TRUE(root->view()->isVisibleOnScreen());
    EXPECT_EQ(window->subviews().front(), root->view());
    runPending();
}

TEST_F(PresentationTest, OverFullScreenLeavesThePresenterOnScreen) {
    auto popup = LifecycleRecorder::make("popup", journal);
    popup->modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
    root->presentViewController(popup, false);
    runPending();
    EXPECT_EQ(drain(journal), (Entries{"popup.loadView", "popup.viewDidLoad",
                                       "popup.viewWillAppear", "popup.viewDidAppear"}));
    EXPECT_TRUE(root->isVisible());
}

TEST_F(PresentationTest, PresentingWhileAlreadyPresentingIsRefusedAndLogged) {
    auto first = LifecycleRecorder::make("first", journal);
    auto second = LifecycleRecorder::make("second", journal);
    root->presentViewController(first, false);
    runPending();
    foundation::clearLoggedLines();
    bool secondCompleted = false;
    root->presentViewController(second, false, [&] { secondCompleted = true; });
    runPending();
    EXPECT_FALSE(secondCompleted);
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_EQ(second->presentingViewController(), nullptr);
    EXPECT_FALSE(second->isViewLoaded());
    EXPECT_EQ(foundation::loggedLines().size(), 1u);
    // The presented screen itself may present.
    first->presentViewController(second, false);
    EXPECT_EQ(window->topPresentedViewController(), second);
}

TEST_F(PresentationTest, ChildInsideANavigationControllerPresentsFromItsContainer) {
    auto child = LifecycleRecorder::make("child", journal);
    auto navigation = std::make_shared<NavigationController>(child);
    window->setRootViewController(navigation);
    auto modal = LifecycleRecorder::make("modal", journal);
    child->presentViewController(modal, false);
    EXPECT_EQ(navigation->presentedViewController(), modal);
    EXPECT_EQ(child->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), navigation);
    auto other = LifecycleRecorder::make("other", journal);
    navigation->presentViewController(other, false);
    EXPECT_EQ(other->presentingViewController(), nullptr) << "the container is already presenting";
}

TEST_F(PresentationTest, DismissFromEitherSideClearsThePresentation) {
    for (bool fromPresented : {true, false}) {
        auto modal = LifecycleRecorder::make("modal", journal);
        root->presentViewController(modal, false);
        runPending();
        drain(journal);
        bool done = false;
        (fromPresented ? static_cast<ViewController&>(*modal) : *root)
            .dismissViewController(true, [&] { done = true; });
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_EQ(modal->presentingViewController(), nullptr);
        EXPECT_FALSE(modal->view()->isVisibleOnScreen());
        advance(std::chrono::milliseconds(300));
        EXPECT_TRUE(done);
        EXPECT_EQ(drain(journal), (Entries{"modal.viewWillDisappear", "root.viewWillAppear",
                                           "modal.viewDidDisappear", "root.viewDidAppear"}));
    }
}

TEST_F(PresentationTest, AControllerOutsideTheWindowCannotPresent) {
    auto detached = LifecycleRecorder::make("detached", journal);
    auto modal = LifecycleRecorder::make("modal", journal);
    detached->presentViewController(modal, false);
    EXPECT_EQ(detached->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace vlm::ui
