
/*
 * Checks a storyboard that builds screens from registered scenes and moves between them by named
 * segues. Performing a segue makes the destination, hands it to the source's prepareForSegue and
 * then pushes or presents that same object. The source screen here records what it was handed, so
 * the tests can compare it with what ends up on the navigation stack or presented. Unknown names
 * and wrong classes end the process with a message that names the culprit.
 */
#include "platform/ui/storyboard.h"
#include <gtest/gtest.h>
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/window.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

class StoryboardTest : public vlm::testing::PlatformTest {
  protected:
    void TearDown() override {
        // Tests that made no window hold a null pointer here, and resetting that does nothing.
        window.reset();
        Application::shared().reset();
        PlatformTest::TearDown();
    }
    std::shared_ptr<Window> window;
};

class SourceScreen : public ViewController {
  public:
    std::string preparedSegue;
    std::shared_ptr<ViewController> preparedDestination;
    // Kept as a bare address to compare with the one passed in; it is not dereferenced here.
    const void* preparedSender = nullptr;
    void prepareForSegue(StoryboardSegue& segue, const void* sender) override {
        preparedSegue = segue.identifier;
        preparedDestination = segue.destination;
        preparedSender = sender;
        // Leaves a mark on the destination before it is shown, so that a title found on the top
        // controller proves the preparation came through.
        segue.destination->setTitle("Hibe Detayı");
    }
};

// Adds nothing to its base; it exists so that asking for a scene as the wrong class can be tested.
class DetailScreen : public ViewController {};

// Both segues join the same two scenes and differ in their kind, so a difference in outcome comes
// from Show against PresentModally.
std::shared_ptr<Storyboard> makeStoryboard(const std::string& name) {
    auto storyboard = std::make_shared<Storyboard>(name);
    storyboard->registerScene("grantVC", [] { return std::make_shared<SourceScreen>(); });
    storyboard->registerScene("grantDetailVC", [] { return std::make_shared<DetailScreen>(); });
    storyboard->registerSegue("grantVC", "GrantDetailSegue", "grantDetailVC",
                              Storyboard::SegueKind::Show);
    storyboard->registerSegue("grantVC", "PopupSegue", "grantDetailVC",
                              Storyboard::SegueKind::PresentModally);
    storyboard->setInitialScene("grantVC");
    return storyboard;
}

TEST_F(StoryboardTest, InstantiatedScenesKnowTheirIdentifierAndStoryboard) {
    auto storyboard = makeStoryboard("Test");
    auto screen = instantiate<SourceScreen>(*storyboard, "grantVC");
    EXPECT_EQ(screen->storyboardIdentifier(), "grantVC");
    EXPECT_EQ(screen->storyboard(), storyboard);
    EXPECT_NE(storyboard->instantiateViewController("grantVC"), screen) << "a fresh one each time";
    EXPECT_EQ(storyboard->instantiateInitialViewController()->storyboardIdentifier(), "grantVC");
    EXPECT_TRUE(storyboard->hasScene("grantDetailVC"));
    EXPECT_FALSE(storyboard->hasScene("xyz"));
    // Asking twice for one name gives the same storyboard object, unlike scenes, which are made
    // anew.
    EXPECT_EQ(Storyboard::named("Main"), Storyboard::named("Main"));
}

TEST_F(StoryboardTest, ShowSeguePreparesThenPushes) {
    auto storyboard = makeStoryboard("Test");
    auto source = instantiate<SourceScreen>(*storyboard, "grantVC");
    auto navigation = std::make_shared<NavigationController>(source);
    // Asks for the view up front, so that the push happens on a navigation controller that already
    // has one.
    navigation->view();
    int sender = 0;
    source->performSegue("GrantDetailSegue", &sender);
    EXPECT_EQ(source->preparedSegue, "GrantDetailSegue");
    EXPECT_EQ(source->preparedSender, &sender);
    // Has to be the very object that prepareForSegue saw, not another instance of the same scene.
    ASSERT_EQ(navigation->topViewController(), source->preparedDestination);
    EXPECT_EQ(navigation->topViewController()->title(), "Hibe Detayı");
    EXPECT_EQ(navigation->topViewController()->storyboardIdentifier(), "grantDetailVC");
    // Lets the push run to its end while the controllers are still alive.
    advance(std::chrono::seconds(1));
}

TEST_F(StoryboardTest, ModalSeguePresentsFromTheSource) {
    auto storyboard = makeStoryboard("Test");
    auto source = instantiate<SourceScreen>(*storyboard, "grantVC");
    // The source is put on screen first, since it is the one that presents.
    window = Window::make(Screen::main().bounds());
    window->setRootViewController(source);
    window->makeKeyAndVisible();
    source->performSegue("PopupSegue");
    EXPECT_EQ(source->presentedViewController(), source->preparedDestination);
    advance(std::chrono::seconds(1));
}

using StoryboardDeathTest = StoryboardTest;

// GoogleTest runs suites whose names end in DeathTest ahead of the others. Each EXPECT_DEATH
// statement runs in a child process, so the storyboard stays usable after the aborts, and the text
// is matched as a pattern against the child's error output.
TEST_F(StoryboardDeathTest, UnknownSceneOrWrongClassAbortsNamingIt) {
    auto storyboard = makeStoryboard("Main");
    EXPECT_DEATH(storyboard->instantiateViewController("xyz"),
                 "Storyboard 'Main' has no scene 'xyz'");
    EXPECT_DEATH(instantiate<DetailScreen>(*storyboard, "grantVC"), "grantVC");
    auto source = instantiate<SourceScreen>(*storyboard, "grantVC");
    EXPECT_DEATH(source->performSegue("NoSuchSegue"), "NoSuchSegue");
}

}  // namespace
}  // namespace vlm::ui
