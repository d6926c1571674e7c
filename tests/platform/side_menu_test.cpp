
/*
 * Checks a container that lays a sliding left menu beside its content: showing and hiding the
 * menu, swapping the content and passing on lifecycle callbacks. The recording controllers and the
 * delegate recorder write to one shared journal, so a test can compare the order of events across
 * all of them. Draining the journal returns its entries and empties it, which lets a test look at
 * one step at a time. Transitions run on the test's clock: "will" events come when they start, and
 * "did" events are checked after that clock has moved on by 300 ms.
 */
#include "platform/ui/side_menu.h"
#include <gtest/gtest.h>
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/window.h"
#include "tests/platform/lifecycle_recorder.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

using vlm::testing::drain;
using vlm::testing::LifecycleRecorder;
using vlm::testing::makeJournal;
using Entries = std::vector<std::string>;

class MenuDelegateRecorder : public SideMenuDelegate {
  public:
    explicit MenuDelegateRecorder(LifecycleRecorder::Journal journal)
        : journal_(std::move(journal)) {}
    void willShowMenu(SideMenuViewController&, ViewController&) override { note("willShow"); }
    void didShowMenu(SideMenuViewController&, ViewController&) override { note("didShow"); }
    void willHideMenu(SideMenuViewController&, ViewController&) override { note("willHide"); }
    void didHideMenu(SideMenuViewController&, ViewController&) override { note("didHide"); }

  private:
    // The prefix keeps these entries apart from the controllers' own in the shared journal, as in
    // "delegate.willShow" next to "menu.viewWillAppear".
    void note(const std::string& what) { journal_->push_back("delegate." + what); }
    LifecycleRecorder::Journal journal_;
};

class SideMenuTest : public vlm::testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        container = std::make_shared<SideMenuViewController>();
        menu = LifecycleRecorder::make("menu", journal);
        content = LifecycleRecorder::make("content", journal);
        container->setLeftMenuViewController(menu);
        // The content goes in wrapped in a navigation controller, so the container's direct child
        // is that wrapper and not the recorder.
        container->setContentViewController(std::make_shared<NavigationController>(content));
        container->setDelegate(delegate);
        window = Window::make(Screen::main().bounds());
    }
    void TearDown() override {
        // Undoes the set-up from the end: the window goes first, then the shared application
        // state, and the base fixture last.
        window.reset();
        Application::shared().reset();
        PlatformTest::TearDown();
    }
    // Kept out of SetUp so that a test can still change the container while it is off screen, or
    // give the window another root.
    void showWindow() {
        window->setRootViewController(container);
        window->makeKeyAndVisible();
    }

    // Must stay declared above the delegate, whose initializer uses it: members are initialized in
    // the order of their declaration.
    LifecycleRecorder::Journal journal = makeJournal();
    std::shared_ptr<MenuDelegateRecorder> delegate =
        std::make_shared<MenuDelegateRecorder>(journal);
    std::shared_ptr<SideMenuViewController> container;
    std::shared_ptr<LifecycleRecorder> menu;
    std::shared_ptr<LifecycleRecorder> content;
    std::shared_ptr<Window> window;
};

TEST_F(SideMenuTest, MenuLoadsWithTheContainerAndContentAppears) {
    showWindow();
    // The menu's view loads with the container but gets no appear callbacks, since the menu is
    // still closed.
    EXPECT_EQ(drain(journal),
              (Entries{"menu.loadView", "menu.viewDidLoad", "content.loadView",
                       "content.viewDidLoad", "content.viewWillAppear", "content.viewDidAppear"}));
    // The lookup has to climb past the navigation controller to reach the container.
    EXPECT_EQ(content->sideMenuViewController(), container);
    EXPECT_EQ(menu->sideMenuViewController(), container);
    EXPECT_FALSE(menu->view()->isVisibleOnScreen());
}

TEST_F(SideMenuTest, PresentAndHideMenuTellTheDelegateAndSlideTheContent) {
    showWindow();
    // Throws away the events of the first showing, so that the lists below hold those of the menu
    // alone.
    drain(journal);
    container->presentLeftMenuViewController();
    EXPECT_TRUE(container->isMenuVisible());
    EXPECT_TRUE(menu->view()->isVisibleOnScreen());
    // Read before the clock moves: the content's frame already has its slid position when the call
    // returns.
    EXPECT_GT(container->contentViewController()->view()->frame().x, 0);
    advance(std::chrono::milliseconds(300));
    EXPECT_EQ(drain(journal), (Entries{"delegate.willShow", "menu.viewWillAppear",
                                       "menu.viewDidAppear", "delegate.didShow"}));
    container->hideMenuViewController();
    advance(std::chrono::milliseconds(300));
    EXPECT_EQ(drain(journal), (Entries{"delegate.willHide", "menu.viewWillDisappear",
                                       "menu.viewDidDisappear", "delegate.didHide"}));
    EXPECT_FALSE(container->isMenuVisible());
    EXPECT_EQ(container->contentViewController()->view()->frame().x, 0);
    EXPECT_FALSE(menu->view()->isVisibleOnScreen());
}

TEST_F(SideMenuTest, TappingTheSlidContentHidesTheMenu) {
    showWindow();
    container->presentLeftMenuViewController();
    container->view()->findByName("sideMenuContentCover")->tap();
    EXPECT_FALSE(container->isMenuVisible());
    // The menu counts as hidden at once; moving the clock lets the transition run out before the
    // fixture is torn down.
    advance(std::chrono::milliseconds(300));
}

TEST_F(SideMenuTest, SwipeOpensTheMenuOnlyWithThePanGesture) {
    showWindow();
    // The same swipe is made twice with the flag alone changed, so the flag must be what decides.
    container->panGestureEnabled = false;
    container->swipeFromLeftEdge();
    EXPECT_FALSE(container->isMenuVisible());
    container->panGestureEnabled = true;
    container->swipeFromLeftEdge();
    EXPECT_TRUE(container->isMenuVisible());
    advance(std::chrono::milliseconds(300));
}

TEST_F(SideMenuTest, ContentSwapSendsDisappearAndAppearCallbacks) {
    showWindow();
    // Held here so that its parent can still be checked once the container has let it go.
    auto oldNavigation = container->contentViewController();
    drain(journal);
    auto next = LifecycleRecorder::make("next", journal);
    container->setContentViewController(std::make_shared<NavigationController>(next), true);
    // The new content loads before the old one is told that it will disappear; both "did" events
    // wait for the transition to end.
    EXPECT_EQ(drain(journal), (Entries{"next.loadView", "next.viewDidLoad",
                                       "content.viewWillDisappear", "next.viewWillAppear"}));
    advance(std::chrono::milliseconds(300));
    EXPECT_EQ(drain(journal), (Entries{"content.viewDidDisappear", "next.viewDidAppear"}));
    EXPECT_EQ(oldNavigation->parentViewController(), nullptr);
    EXPECT_EQ(next->sideMenuViewController(), container);
    EXPECT_FALSE(content->view()->isVisibleOnScreen());
    EXPECT_TRUE(next->view()->isVisibleOnScreen());
}

TEST_F(SideMenuTest, ContentSwapOffScreenSendsNoCallbacks) {
    auto next = LifecycleRecorder::make("next", journal);
    container->setContentViewController(std::make_shared<NavigationController>(next));
    // Gives deferred work a chance to run, so that an empty journal also rules out late callbacks.
    runPending();
    EXPECT_TRUE(journal->empty());
    showWindow();
    EXPECT_EQ(drain(journal),
              (Entries{"menu.loadView", "menu.viewDidLoad", "next.loadView", "next.viewDidLoad",
                       "next.viewWillAppear", "next.viewDidAppear"}));
}

// Takes its children while its constructor is still running. No shared_ptr owns the object at that
// point, so shared_from_this() cannot yet supply the reference that the children are later
// expected to find.
class ConfiguredInConstructor : public SideMenuViewController {
  public:
    ConfiguredInConstructor(std::shared_ptr<ViewController> content,
                            std::shared_ptr<ViewController> menu) {
        setContentViewController(std::move(content));
        setLeftMenuViewController(std::move(menu));
    }
};

TEST_F(SideMenuTest, ContainerConfiguredInItsConstructorAdoptsItsChildren) {
    auto configured = std::make_shared<ConfiguredInConstructor>(content, menu);
    window->setRootViewController(configured);
    window->makeKeyAndVisible();
    EXPECT_EQ(content->sideMenuViewController(), configured);
    EXPECT_EQ(menu->sideMenuViewController(), configured);
    EXPECT_TRUE(content->isVisible());
}

}  // namespace
}  // namespace vlm::ui
