/*
 * Checks how views move: the model takes its end state at once, while the presentation, which is
 * what gets drawn, follows over time. A test starts a motion on a box in a visible window, steps
 * time with advance() and then looks at the presentation, the drawn window or the calls of the
 * completion. Two tables run one test body each, the first over the properties that can be
 * animated, the second over kinds of motion whose view goes away. The steps add up, so each check
 * describes one known moment of a motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/ui/application.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "tests/platform/drawn_look.h"
#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

using namespace std::chrono_literals;

// Holds the window the motions are drawn in. The tests need it visible, because look() compares
// whole drawn pictures of it.
class AnimationTest : public vlm::testing::PlatformTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first here and torn down last, so the window lives wholly
        // inside its setup.
        PlatformTest::SetUp();
        window = Window::make({0, 0, 200, 200});
        window->setBackgroundColor(Color::whiteColor());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The window goes before the shared application is reset. The application is one object
        // for the whole process, so state left in it would reach the next test.
        window.reset();
        Application::shared().reset();
        PlatformTest::TearDown();
    }

    // Results are only compared with each other: equal strings stand for the same look, different
    // ones for a changed look.
    std::string look() { return vlm::testing::drawnLook(*window, dataFolder()); }

    // Tests start from this frame, a 100 x 100 square at (20, 20). The start values in the table
    // and the half-way values in the tests are worked out from it.
    std::shared_ptr<View> box(Color color) {
        auto view = View::make({20, 20, 100, 100});
        view->setBackgroundColor(color);
        window->addSubview(view);
        return view;
    }

    std::shared_ptr<Window> window;
};

// One animated property: its value before, the change, and what is drawn at a quarter, half
// and the whole of 400 ms (the ease-in-out curve is 0.129 at a quarter, 0.5 half-way).
struct AnimationCase {
    const char* name;
    std::function<void(View&)> change;
    // Takes one number out of a presentation, so the same checks serve a position, a size, an
    // alpha, a scale or a colour channel.
    std::function<double(const View::Presentation&)> read;
    // Must be what box() gives (x 20, height 100, alpha 1), because it is compared exactly before
    // any time has passed.
    double start;
    double end;
};

class AnimationTableTest : public AnimationTest,
                           public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(AnimationTableTest, DrawnStateMovesOnTheEaseInOutCurveAndTheModelEndsAtOnce) {
    const auto& tested = GetParam();
    auto view = box(Color{1, 0, 0, 1});
    // A count, not a flag, so that a completion called twice fails the test.
    int completions = 0;
    bool finished = false;
    View::animate(
        400ms, [&] { tested.change(*view); },
        [&](bool done) {
            ++completions;
            finished = done;
        });
    EXPECT_EQ(tested.read(view->presentation()), tested.start);
    // The model's own values are packed into a Presentation so that the case's read function works
    // on them too.
    EXPECT_NEAR(tested.read(View::Presentation{view->frame(), view->alpha(), view->transform(),
                                               view->backgroundColor()}),
                tested.end, 1e-9)
        << "the model reads the end state at once";
    // Negative when the value falls: alpha from 1 to 0.2 spans -0.8. That is why the tolerance
    // below takes the absolute value.
    const double span = tested.end - tested.start;
    advance(100ms);
    // For FrameOrigin this is 20 + 0.1292 * 40 = 25.168, within 0.04. Linear motion would give 30
    // here, so this is the check that tells the curve from a straight line.
    EXPECT_NEAR(tested.read(view->presentation()), tested.start + 0.1292 * span,
                std::abs(span) * 1e-3);
    advance(100ms);
    // The curve is symmetric, so half-way needs no rounded factor and the tolerance can be tight:
    // x from 20 to 60 is drawn at 40.
    EXPECT_NEAR(tested.read(view->presentation()), tested.start + 0.5 * span, 1e-6);
    EXPECT_EQ(completions, 0);
    // The steps now total the full 400 ms. The end is compared exactly: the last frame must land
    // on the end value, not close to it.
    advance(200ms);
    EXPECT_EQ(tested.read(view->presentation()), tested.end);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished);
    // A further second shows that nothing fires again once the motion is over.
    advance(1s);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(foundation::RunLoop::main().pendingTimedCount(), 0u)
        << "the frame timer stops when nothing moves";
}

INSTANTIATE_TEST_SUITE_P(
    Properties, AnimationTableTest,
    ::testing::Values(
        AnimationCase{"FrameOrigin",
                      [](View& v) {
                          v.setFrame({60, 20, 100, 100});
                      },
                      [](const View::Presentation& p) { return p.frame.x; }, 20, 60},
        AnimationCase{"FrameSize",
                      [](View& v) {
                          v.setFrame({20, 20, 100, 180});
                      },
                      [](const View::Presentation& p) { return p.frame.height; }, 100, 180},
        AnimationCase{"Center",
                      [](View& v) {
                          // Only y changes, so the centre moves from 20 + 50 = 70 to 100 + 50 =
                          // 150.
                          v.setFrame({20, 100, 100, 100});
                      },
                      [](const View::Presentation& p) { return p.frame.y + p.frame.height / 2; },
                      70, 150},
        AnimationCase{"Alpha", [](View& v) { v.setAlpha(0.2); },
                      [](const View::Presentation& p) { return p.alpha; }, 1, 0.2},
        AnimationCase{"Transform", [](View& v) { v.setTransform(Transform::scale(2, 2)); },
                      [](const View::Presentation& p) { return p.transform.scaleX; }, 1, 2},
        AnimationCase{"BackgroundColor",
                      [](View& v) {
                          // Red falls while blue rises; only the blue channel is read, which runs
                          // from 0 to 1.
                          v.setBackgroundColor(Color{0, 0, 1, 1});
                      },
                      [](const View::Presentation& p) { return p.backgroundColor->blue; }, 0, 1}),
    vlm::testing::CaseName{});

TEST_F(AnimationTest, WidgetIsDrawnInBetweenDuringTheMotion) {
    auto view = box(Color{1, 0, 0, 1});
    const std::string before = look();
    View::animate(400ms, [&] { view->setFrame({80, 80, 100, 100}); });
    EXPECT_EQ(look(), before) << "nothing moved yet";
    advance(200ms);
    const std::string halfWay = look();
    advance(200ms);
    const std::string after = look();
    EXPECT_NE(halfWay, before);
    EXPECT_NE(halfWay, after);
    // Set outside an animation, the frame applies at once, with no time to advance. The look
    // matching the first one shows that the motion left nothing behind in the drawing.
    view->setFrame({20, 20, 100, 100});
    EXPECT_EQ(look(), before) << "the end look is the look of the end state";
}

TEST_F(AnimationTest, LaterAnimationOfAPropertyTakesOverFromWhatIsDrawn) {
    auto view = box(Color{1, 0, 0, 1});
    std::vector<bool> first;
    std::vector<bool> second;
    View::animate(
        400ms, [&] { view->setAlpha(0); }, [&](bool done) { first.push_back(done); });
    advance(200ms);
    // Starts when alpha is drawn at 0.5, though the model already reads 0. Starting from the model
    // would make the box jump to invisible.
    View::animate(
        400ms, [&] { view->setAlpha(1); }, [&](bool done) { second.push_back(done); });
    // Lets the first animation's completion arrive without moving time on, so the second is still
    // at its very start when it is checked.
    runPending();
    EXPECT_EQ(first, std::vector<bool>{false}) << "taken over: ends unfinished, once";
    EXPECT_NEAR(view->presentation().alpha, 0.5, 1e-6) << "the second starts where it is drawn";
    advance(200ms);
    // Half of the way from 0.5 to 1, since the second animation has its own full 400 ms.
    EXPECT_NEAR(view->presentation().alpha, 0.75, 1e-6);
    advance(200ms);
    // The first animation's 400 ms have long passed by now; its completion must not be called a
    // second time.
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(view->presentation().alpha, 1);
}

TEST_F(AnimationTest, ChangeOutsideAnAnimationStopsTheMotionAtOnce) {
    auto view = box(Color{1, 0, 0, 1});
    std::vector<bool> ends;
    View::animate(
        400ms,
        [&] {
            view->setFrame({80, 20, 100, 100});
        },
        [&](bool done) { ends.push_back(done); });
    view->setAlpha(0.5);  // another property: the frame keeps moving
    advance(200ms);
    // Half-way from 20 to 80. The alpha change above did not disturb this motion, because a
    // takeover goes by property and not by view.
    EXPECT_NEAR(view->presentation().frame.x, 50, 1e-6);
    // The same property set directly: the motion is dropped, the drawn frame jumps to the new
    // value, and the completion hears false.
    view->setFrame({0, 0, 100, 100});
    runPending();
    EXPECT_EQ(view->presentation().frame, (Rect{0, 0, 100, 100}));
    EXPECT_EQ(ends, std::vector<bool>{false});
}

TEST_F(AnimationTest, BounceIsDrawnLargeAndShrinksBack) {
    auto view = box(Color{1, 0, 0, 1});
    const std::string still = look();
    view->bounce(300ms);
    // Largest at the very start, with no time passed. It then shrinks from 1.5 to 1, which makes
    // 1.25 at 150 of the 300 ms.
    EXPECT_EQ(view->presentation().transform, Transform::scale(1.5, 1.5));
    EXPECT_EQ(view->transform(), Transform::identity()) << "the model never grows";
    EXPECT_NE(look(), still);
    advance(150ms);
    EXPECT_NEAR(view->presentation().transform.scaleX, 1.25, 1e-6);
    advance(150ms);
    EXPECT_EQ(view->presentation().transform, Transform::identity());
    EXPECT_EQ(look(), still);
}

TEST_F(AnimationTest, CrossDissolveDrawsTheOldLookFadingIntoTheNew) {
    auto view = box(Color{1, 0, 0, 1});
    // A child is included because the old look has to cover the whole subtree: the child is hidden
    // by the changes but must still be seen at the start.
    auto inner = View::make({10, 10, 30, 30});
    inner->setBackgroundColor(Color{0, 1, 0, 1});
    view->addSubview(inner);
    const std::string before = look();
    bool finished = false;
    View::transition(
        view, 400ms, View::TransitionOption::CrossDissolve,
        [&] {
            view->setBackgroundColor(Color{0, 0, 1, 1});
            inner->setHidden(true);
        },
        [&](bool done) { finished = done; });
    EXPECT_TRUE(inner->isHidden()) << "the changes apply at once";
    EXPECT_EQ(look(), before) << "the old look covers the new one";
    advance(200ms);
    const std::string halfWay = look();
    EXPECT_NE(halfWay, before);
    EXPECT_FALSE(finished);
    advance(200ms);
    EXPECT_TRUE(finished);
    const std::string after = look();
    EXPECT_NE(halfWay, after);
    // No timer may be left once the old look has faded out.
    EXPECT_EQ(foundation::RunLoop::main().pendingTimedCount(), 0u);
}

// A view that goes away in the middle of its motion: the motion ends without touching it,
// and what waits for the end is still told, once.
struct VanishingCase {
    const char* name;
    // Starts the motion and must arrange for the given completion to be called once; the test body
    // knows nothing else about the motion.
    std::function<void(const std::shared_ptr<View>&, std::function<void(bool)>)> start;
};

class VanishingViewTest : public AnimationTest,
                          public ::testing::WithParamInterface<VanishingCase> {};

TEST_P(VanishingViewTest, ViewGoingAwayMidMotionEndsWithoutHarm) {
    auto view = box(Color{1, 0, 0, 1});
    view->addSubview(View::make({0, 0, 10, 10}));
    int completions = 0;
    GetParam().start(view, [&](bool) { ++completions; });
    advance(150ms);
    // Taken out of the window at 150 of 400 ms, then the test drops its own reference, so the
    // motion is left with a view nobody shows.
    view->removeFromSuperview();
    view.reset();
    advance(150ms);
    // The time adds up to 700 ms, well past the end of each motion, so a completion still due
    // would have been called by now.
    advance(400ms);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(foundation::RunLoop::main().pendingTimedCount(), 0u);
    // Draws the window once more without the view. The result is not used; the drawing only has to
    // work.
    look();
}

INSTANTIATE_TEST_SUITE_P(
    Motions, VanishingViewTest,
    ::testing::Values(
        VanishingCase{"CrossDissolve",
                      [](const std::shared_ptr<View>& view, std::function<void(bool)> done) {
                          View::transition(
                              view, 400ms, View::TransitionOption::CrossDissolve,
                              [view] { view->setBackgroundColor(Color::black()); },
                              std::move(done));
                      }},
        VanishingCase{"FrameAndAlpha",
                      [](const std::shared_ptr<View>& view, std::function<void(bool)> done) {
                          View::animate(
                              400ms,
                              [view] {
                                  view->setFrame({0, 0, 50, 50});
                                  view->setAlpha(0.3);
                              },
                              std::move(done));
                      }},
        VanishingCase{"Bounce",
                      [](const std::shared_ptr<View>& view, std::function<void(bool)> done) {
                          view->bounce(400ms);
                          // bounce() is given no completion here, so an animation of equal length
                          // with no changes carries it instead.
                          View::animate(400ms, nullptr, std::move(done));
                      }}),
    vlm::testing::CaseName{});

}  // namespace
}  // namespace vlm::ui
