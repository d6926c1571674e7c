/*
 * Checks how one view controller is presented over another and dismissed again, on a real window
 * with a clock the tests advance by hand. Recorders named root, modal and so on write their
 * lifecycle calls into one shared journal, and each drain returns what was written since the last
 * one, so the order across controllers can be compared exactly. Links between controllers and the
 * "will" calls are expected as soon as a call returns, while an animated motion's "did" calls and
 * completion need the clock to move 300 ms. The parameterised test repeats this per transition
 * style and also compares drawn pictures of the window.
 */
#include <gtest/gtest.h>

#include "platform/foundation/log.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tests/platform/drawn_look.h"
#include "tests/platform/lifecycle_recorder.h"
#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

using vlm::testing::drain;
using vlm::testing::LifecycleRecorder;
using vlm::testing::makeJournal;
using Entries = std::vector<std::string>;

class PresentationTest : public vlm::testing::PlatformTest {
  protected:
    // The base set-up runs first, since the window takes its size from the main screen. The final
    // drain drops whatever root logged while coming on screen, so each test starts from an empty
    // journal with root already visible.
    void SetUp() override {
        PlatformTest::SetUp();
        root = LifecycleRecorder::make("root", journal);
        window = Window::make(Screen::main().bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        drain(journal);
    }
    // Undoes the set-up in reverse: the fixture lets go of the window before the shared
    // application is reset, and the base class finishes last.
    void TearDown() override {
        window.reset();
        Application::shared().reset();
        PlatformTest::TearDown();
    }

    // Created with the fixture, before SetUp runs, because root's recorder is handed it there.
    // Every recorder in a test gets this same journal; with separate ones the order between
    // presenter and presented could not be checked.
    LifecycleRecorder::Journal journal = makeJournal();
    std::shared_ptr<LifecycleRecorder> root;
    std::shared_ptr<Window> window;
};

TEST_F(PresentationTest, FullScreenPresentationCoversThePresenterAndCompletesLater) {
    auto modal = LifecycleRecorder::make("modal", journal);
    bool completed = false;
    root->presentViewController(modal, true, [&] { completed = true; });
    // The view is loaded and both "will" calls are made inside presentViewController, before any
    // time passes. The presenter is told first that it will disappear, but at the end of the
    // motion the modal's viewDidAppear precedes root's viewDidDisappear.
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
    // Without animation the presenter's view must be back on screen when the call returns, with no
    // run loop turn in between. Being the front entry of subviews shows it returned to its place
    // at the start of the list.
    modal->dismissViewController(false);
    EXPECT_TRUE(root->view()->isVisibleOnScreen());
    EXPECT_EQ(window->subviews().front(), root->view());
    runPending();
}

TEST_F(PresentationTest, OverFullScreenLeavesThePresenterOnScreen) {
    auto popup = LifecycleRecorder::make("popup", journal);
    // Set before presenting, as the style decides whether the presenter is covered. Here root
    // stays visible, so it gets no disappear calls and the journal holds only the popup's four
    // entries.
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
    // Empties the log so that the single line counted below can only come from the refused
    // presentation.
    foundation::clearLoggedLines();
    bool secondCompleted = false;
    root->presentViewController(second, false, [&] { secondCompleted = true; });
    runPending();
    // A refusal leaves no trace on the second controller: its completion is not called, no
    // presenter is set and its view is not even loaded. That is why the same object can be
    // presented properly further down.
    EXPECT_FALSE(secondCompleted);
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_EQ(second->presentingViewController(), nullptr);
    EXPECT_FALSE(second->isViewLoaded());
    EXPECT_EQ(foundation::loggedLines().size(), 1u);
    // The presented screen itself may present.
    first->presentViewController(second, false);
    // The top is found through the chain root, first, second, and is already up to date without
    // running the loop.
    EXPECT_EQ(window->topPresentedViewController(), second);
}

TEST_F(PresentationTest, ChildInsideANavigationControllerPresentsFromItsContainer) {
    auto child = LifecycleRecorder::make("child", journal);
    auto navigation = std::make_shared<NavigationController>(child);
    window->setRootViewController(navigation);
    auto modal = LifecycleRecorder::make("modal", journal);
    child->presentViewController(modal, false);
    // The navigation controller becomes the real presenter, and the child reports the same modal
    // through it. A second request made on the container itself therefore meets the
    // one-presentation limit.
    EXPECT_EQ(navigation->presentedViewController(), modal);
    EXPECT_EQ(child->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), navigation);
    auto other = LifecycleRecorder::make("other", journal);
    navigation->presentViewController(other, false);
    EXPECT_EQ(other->presentingViewController(), nullptr) << "the container is already presenting";
}

TEST_F(PresentationTest, DismissFromEitherSideClearsThePresentation) {
    // Both passes share root, so the second also proves that the first dismissal left it free to
    // present again.
    for (bool fromPresented : {true, false}) {
        auto modal = LifecycleRecorder::make("modal", journal);
        root->presentViewController(modal, false);
        runPending();
        drain(journal);
        bool done = false;
        (fromPresented ? static_cast<ViewController&>(*modal) : *root)
            .dismissViewController(true, [&] { done = true; });
        // The links and on-screen state change at once although the dismissal is animated; only
        // the completion and the "did" calls wait for the 300 ms.
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_EQ(modal->presentingViewController(), nullptr);
        EXPECT_FALSE(modal->view()->isVisibleOnScreen());
        advance(std::chrono::milliseconds(300));
        EXPECT_TRUE(done);
        EXPECT_EQ(drain(journal), (Entries{"modal.viewWillDisappear", "root.viewWillAppear",
                                           "modal.viewDidDisappear", "root.viewDidAppear"}));
    }
}

// An animated presentation in one transition style: the property it moves, from where.
struct PresentationMotionCase {
    const char* name;
    ModalTransitionStyle style;
    // A plain function pointer, so the lambdas in the case table must not capture anything.
    double (*read)(const View::Presentation&);
    // Both values are given in the presenting direction.
    double start;
    double end;
};

class PresentationMotionTest : public PresentationTest,
                               public ::testing::WithParamInterface<PresentationMotionCase> {};

TEST_P(PresentationMotionTest, PresentAndDismissMoveAndCallBackAtTheEndOfTheMotion) {
    using namespace std::chrono_literals;
    const auto& tested = GetParam();
    auto look = [&] { return vlm::testing::drawnLook(*window, dataFolder()); };
    // Red for root and blue for the modal, so that their pictures differ and a half-way mix
    // matches neither.
    root->view()->setBackgroundColor(Color{1, 0, 0, 1});
    const std::string rootLook = look();
    auto modal = LifecycleRecorder::make("modal", journal);
    modal->modalTransitionStyle = tested.style;
    bool presented = false;
    root->presentViewController(modal, true, [&] { presented = true; });
    // Coloured only after presenting, so the load entries checked next come from the presentation
    // and not from this access to the view.
    modal->view()->setBackgroundColor(Color{0, 0, 1, 1});
    EXPECT_EQ(drain(journal), (Entries{"modal.loadView", "modal.viewDidLoad",
                                       "root.viewWillDisappear", "modal.viewWillAppear"}));
    EXPECT_EQ(tested.read(modal->view()->presentation()), tested.start);
    EXPECT_EQ(look(), rootLook);
    advance(150ms);
    // Half of the 300 ms must give the middle value: (667 + 0) / 2 = 333.5 for the cover and 0.5
    // for the dissolve.
    EXPECT_NEAR(tested.read(modal->view()->presentation()), (tested.start + tested.end) / 2, 1e-6);
    EXPECT_FALSE(presented);
    EXPECT_TRUE(drain(journal).empty());
    advance(150ms);
    EXPECT_TRUE(presented);
    EXPECT_EQ(drain(journal), (Entries{"modal.viewDidAppear", "root.viewDidDisappear"}));
    EXPECT_EQ(tested.read(modal->view()->presentation()), tested.end);
    const std::string modalLook = look();

    bool dismissed = false;
    modal->dismissViewController(true, [&] { dismissed = true; });
    EXPECT_EQ(drain(journal), (Entries{"modal.viewWillDisappear", "root.viewWillAppear"}));
    EXPECT_EQ(look(), modalLook) << "the presentation's last look covers the presenter at first";
    advance(150ms);
    const std::string halfWay = look();
    EXPECT_NE(halfWay, modalLook);
    EXPECT_NE(halfWay, rootLook);
    EXPECT_FALSE(dismissed);
    advance(150ms);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(drain(journal), (Entries{"modal.viewDidDisappear", "root.viewDidAppear"}));
    EXPECT_EQ(look(), rootLook);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, PresentationMotionTest,
    ::testing::Values(PresentationMotionCase{"CoverVertical", ModalTransitionStyle::CoverVertical,
                                             [](const View::Presentation& p) { return p.frame.y; },
                                             667, 0},
                      PresentationMotionCase{"CrossDissolve", ModalTransitionStyle::CrossDissolve,
                                             [](const View::Presentation& p) { return p.alpha; }, 0,
                                             1}),
    vlm::testing::CaseName{});

TEST_F(PresentationTest, AControllerOutsideTheWindowCannotPresent) {
    auto detached = LifecycleRecorder::make("detached", journal);
    auto modal = LifecycleRecorder::make("modal", journal);
    // The detached recorder was never put into a window, and the request leaves it without a
    // presentation.
    detached->presentViewController(modal, false);
    EXPECT_EQ(detached->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace vlm::ui
