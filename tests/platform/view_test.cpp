
/*
 * Exercises the view tree the way application code uses it: who owns a subview, how subviews are
 * ordered, how frames follow masks and constraints, and when a view is visible, tapped, drawn or
 * animated. Tests build small trees, change them, and read back frames, counters or a picture
 * written to disk. Repaints and the deletion of widgets happen on turns of the event loop, so a
 * test has to turn it with runPending, runUntil or advance before it checks their effects. The
 * fixture resets the shared application after a test, so that a window made key does not carry
 * over to the next.
 */
#include "platform/ui/view.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"
#include "tests/support/platform_test.h"
#include "tests/support/web_paint.h"
#include "tests/support/widget_watch.h"

namespace vlm::ui {
namespace {

class ViewTest : public vlm::testing::PlatformTest {
  protected:
    // The application goes first because it can still hold the window a test made key, and through
    // it a whole tree of views. The base fixture is torn down after that.
    void TearDown() override {
        Application::shared().reset();
        PlatformTest::TearDown();
    }
};

TEST_F(ViewTest, SubviewsAreHeldByTheirSuperviewAndLeaveOnRemoval) {
    auto parent = View::make({0, 0, 100, 100});
    auto child = View::make({10, 10, 20, 20});
    // The weak pointer tells ownership apart from mere reachability: once the local pointer is
    // reset, only the parent can be keeping the child alive.
    std::weak_ptr<View> weakChild = child;
    parent->addSubview(child);
    child.reset();
    ASSERT_FALSE(weakChild.expired());
    EXPECT_EQ(weakChild.lock()->superview(), parent);

    // The pointer returned by lock() lives to the end of this statement, so the child is not
    // destroyed while its own member function runs. It goes right after, which the next line sees.
    weakChild.lock()->removeFromSuperview();
    EXPECT_TRUE(weakChild.expired());
    EXPECT_TRUE(parent->subviews().empty());
}

// The superview dies first here. Its subview must end up with a null superview rather than a
// dangling one, and must not lose its own widget along with the parent's.
TEST_F(ViewTest, SubviewOutlivingItsSuperviewKeepsAWorkingWidget) {
    auto child = View::make({0, 0, 10, 10});
    {
        auto parent = View::make({0, 0, 100, 100});
        parent->addSubview(child);
    }
    EXPECT_EQ(child->superview(), nullptr);
    // Still usable: re-added elsewhere and drawn.
    auto other = View::make({0, 0, 50, 50});
    other->addSubview(child);
    child->setBackgroundColor(Color::red255());
    const auto path = std::string(VLM_BUILD_DIR) + "/view_test_outlived.png";
    EXPECT_TRUE(other->grabToFile(path));
}

// A view that goes from the test's own code (as a screen torn down does) leaves a widget to
// be deleted on the loop's next turn; left over, such widgets would pile up as top-level
// ones over a run.
TEST_F(ViewTest, TheWidgetsOfAViewThatWentAreDeletedOnTheNextTurn) {
    // The watches are declared outside the block so that they outlive both views and can still be
    // asked about the widgets afterwards.
    std::unique_ptr<vlm::testing::WidgetWatch> parentWidget;
    std::unique_ptr<vlm::testing::WidgetWatch> childWidget;
    {
        auto parent = View::make({0, 0, 100, 100});
        auto child = View::make({10, 10, 20, 20});
        parent->addSubview(child);
        parentWidget = std::make_unique<vlm::testing::WidgetWatch>(*parent);
        childWidget = std::make_unique<vlm::testing::WidgetWatch>(*child);
    }
    // Both views are gone by now, yet the widget still stands: deletion waits for the loop.
    // Without this check the test would also pass if widgets were deleted on the spot.
    ASSERT_TRUE(parentWidget->alive());

    runPending();

    EXPECT_FALSE(parentWidget->alive());
    EXPECT_FALSE(childWidget->alive());
}

// A test's clock jump passes over states no one sees: a view changed by ten timers in one
// jump is drawn once, where the clock stops; outside a jump a change is drawn at once.
TEST_F(ViewTest, AClockJumpDrawsAChangedViewOnceWhereItStops) {
    using namespace std::chrono_literals;
    auto window = Window::make({0, 0, 100, 100});
    auto box = View::make({10, 10, 40, 40});
    window->addSubview(box);
    window->makeKeyAndVisible();
    const vlm::testing::WidgetWatch drawn(*box);
    // The first paint after showing the window has to be over before counting starts, or it would
    // be mistaken for one caused by the timers.
    ASSERT_TRUE(runUntil([&drawn] { return drawn.paints() > 0; }));
    const int before = drawn.paints();
    for (int step = 1; step <= 10; ++step) {
        // The timers fall due at 100 ms, 200 ms and so on up to 1000 ms, all inside the 2 s jump
        // below. Odd steps paint red and even ones white, so each timer changes the colour left by
        // the one before and none is a change to the same value.
        foundation::dispatchAfter(step * 100ms, [&box, step] {
            box->setBackgroundColor(step % 2 ? Color::red255() : Color::whiteColor());
        });
    }

    advance(2s);

    // Ten changes in the jump add one paint, not ten. The black set afterwards, outside a jump,
    // adds one more, which makes before + 2.
    EXPECT_EQ(drawn.paints(), before + 1);
    box->setBackgroundColor(Color::black());
    runPending();
    EXPECT_EQ(drawn.paints(), before + 2);
}

// A screen that sets its texts on every tick of a clock (a player's position) repaints only
// what changed.
TEST_F(ViewTest, TheSameTextOrTitleSetAgainRepaintsNothing) {
    auto window = Window::make({0, 0, 200, 100});
    auto label = Label::make({0, 0, 100, 40});
    auto button = Button::make({100, 0, 100, 40});
    label->setText("0:00");
    button->setTitle("Oynat");
    window->addSubview(label);
    window->addSubview(button);
    window->makeKeyAndVisible();
    const vlm::testing::WidgetWatch labelPaints(*label);
    const vlm::testing::WidgetWatch buttonPaints(*button);
    // Both widgets must have had their first paint before the counts are taken, since a late one
    // would look like a repaint caused by setting the same text.
    ASSERT_TRUE(runUntil([&] { return labelPaints.paints() > 0 && buttonPaints.paints() > 0; }));
    const int labelBefore = labelPaints.paints();
    const int buttonBefore = buttonPaints.paints();

    label->setText("0:00");
    button->setTitle("Oynat");
    // The loop is turned so that a repaint, had one been asked for, would have happened before the
    // counts are compared.
    runPending();
    EXPECT_EQ(labelPaints.paints(), labelBefore);
    EXPECT_EQ(buttonPaints.paints(), buttonBefore);

    label->setText("0:01");
    button->setTitle("Duraklat");
    runPending();
    // Greater than is enough here: the test asks that a new text is drawn, not in how many paints.
    EXPECT_GT(labelPaints.paints(), labelBefore);
    EXPECT_GT(buttonPaints.paints(), buttonBefore);
    EXPECT_EQ(label->text(), "0:01");
    EXPECT_EQ(button->currentTitle(), "Duraklat");
}

// A view has one superview at a time. The second addSubview takes the child out of the first
// parent's list, so callers need not remove it themselves.
TEST_F(ViewTest, AddingAViewToAnotherSuperviewMovesIt) {
    auto first = View::make();
    auto second = View::make();
    auto child = View::make();
    first->addSubview(child);
    second->addSubview(child);
    EXPECT_TRUE(first->subviews().empty());
    ASSERT_EQ(second->subviews().size(), 1u);
    EXPECT_EQ(child->superview(), second);
}

// Accepting the ancestor would make parent and child hold each other, a cycle that shared
// ownership cannot free and a walk up the superviews would not leave. The call changes neither
// view.
TEST_F(ViewTest, AddingAnAncestorAsSubviewIsIgnored) {
    auto parent = View::make();
    auto child = View::make();
    parent->addSubview(child);
    child->addSubview(parent);
    EXPECT_TRUE(child->subviews().empty());
    EXPECT_EQ(parent->superview(), nullptr);
}

TEST_F(ViewTest, InsertAndBringToFrontOrderSubviews) {
    auto parent = View::make();
    auto a = View::make(), b = View::make(), c = View::make();
    a->setName("a"), b->setName("b"), c->setName("c");
    parent->addSubview(a);
    parent->addSubview(b);
    // Index 0 is the back of the stack and the end of the list is the front. With a and b added,
    // inserting c at 0 gives c, a, b; bringing c to the front moves it to the end, giving a, b, c.
    parent->insertSubview(c, 0);
    // The list is read anew at each call, so the same lambda shows the order before and after the
    // move.
    auto names = [&] {
        std::string text;
        for (const auto& view : parent->subviews())
            text += view->name();
        return text;
    };
    EXPECT_EQ(names(), "cab");
    parent->bringSubviewToFront(c);
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(parent->findByName("b"), b);
    EXPECT_EQ(parent->findByName("missing"), nullptr);
}

// One row of the table below: the mask bits set on the child, and the frame it must have after its
// superview has grown.
struct AutoresizingCase {
    unsigned mask;
    Rect expected;
};

class ViewAutoresizingTest : public ViewTest,
                             public ::testing::WithParamInterface<AutoresizingCase> {};

// The superview grows from 100x100 to 200x150; the child starts at (10, 20, 30, 40).
TEST_P(ViewAutoresizingTest, SuperviewResizeMovesOrStretchesTheChild) {
    auto parent = View::make({0, 0, 100, 100});
    auto child = View::make({10, 20, 30, 40});
    // The mask is set before the superview is resized, because it is the resize that applies it.
    child->setAutoresizingMask(GetParam().mask);
    parent->addSubview(child);
    parent->setFrame({0, 0, 200, 150});
    EXPECT_EQ(child->frame(), GetParam().expected);
}

// The superview gains 100 in width and 50 in height, and what is flexible takes it. A flexible
// width gives 30 + 100 = 130, a flexible left margin x = 10 + 100 = 110, a flexible top margin y =
// 20 + 50 = 70. In the last row both side margins share the 100 in proportion to their old sizes,
// 10 on the left and 100 - 40 = 60 on the right, so the left one gains 100 * 10 / 70. Mask 0
// leaves the frame alone.
INSTANTIATE_TEST_SUITE_P(
    Masks, ViewAutoresizingTest,
    ::testing::Values(AutoresizingCase{0, {10, 20, 30, 40}},
                      AutoresizingCase{2, {10, 20, 130, 40}},       // flexible width
                      AutoresizingCase{1, {110, 20, 30, 40}},       // flexible left margin
                      AutoresizingCase{2 | 16, {10, 20, 130, 90}},  // width and height
                      AutoresizingCase{8, {10, 70, 30, 40}},        // flexible top margin
                      AutoresizingCase{1 | 4, {10 + 100.0 * 10 / 70, 20, 30, 40}}));

TEST_F(ViewTest, LayoutSubviewsRunsWhenTheSizeChangesOnly) {
    // The subclass counts calls of the layout hook. It is built with make_shared because
    // View::make would give a plain View.
    struct Counting : View {
        int layouts = 0;
        void layoutSubviews() override { ++layouts; }
    };
    auto view = std::make_shared<Counting>();
    view->setFrame({0, 0, 10, 10});
    const int afterResize = view->layouts;
    // This frame has a new origin but the same 10 x 10 size, so the count stays at the one layout
    // of the first setFrame.
    view->setFrame({5, 5, 10, 10});
    EXPECT_EQ(afterResize, 1);
    EXPECT_EQ(view->layouts, 1);
}

TEST_F(ViewTest, HiddenAndAlphaDecideVisibilityOnScreen) {
    auto window = Window::make({0, 0, 375, 667});
    auto parent = View::make({0, 0, 100, 100});
    auto child = View::make({0, 0, 10, 10});
    parent->addSubview(child);
    window->addSubview(parent);
    // Visibility needs the whole chain: the view and its superviews neither hidden nor at alpha 0,
    // and a shown window at the top. Each step below breaks one link, mostly on the parent, and
    // asks the child.
    EXPECT_FALSE(child->isVisibleOnScreen()) << "window not shown yet";
    window->makeKeyAndVisible();
    EXPECT_TRUE(child->isVisibleOnScreen());

    parent->setHidden(true);
    EXPECT_FALSE(child->isHidden()) << "hidden is the view's own flag";
    EXPECT_FALSE(child->isVisibleOnScreen());
    // Hidden is undone before alpha is set to 0, so that the next answer rests on alpha alone.
    parent->setHidden(false);
    parent->setAlpha(0);
    EXPECT_FALSE(child->isVisibleOnScreen());
    parent->setAlpha(0.5);
    EXPECT_TRUE(child->isVisibleOnScreen());
    child->removeFromSuperview();
    EXPECT_FALSE(child->isVisibleOnScreen());
}

// A red view under a white one that covers it, in a shown window.
class CoveredViewTest : public ViewTest {
  protected:
    // The window, below and above exist before SetUp runs, as they are initialised with the
    // fixture. The order of adding matters: above is added last and so covers below. The closing
    // runPending lets the window be drawn before a test changes anything.
    void SetUp() override {
        ViewTest::SetUp();
        below->setBackgroundColor(Color::rgb255(255, 0, 0));
        above->setBackgroundColor(Color::whiteColor());
        window->addSubview(below);
        window->addSubview(above);
        window->makeKeyAndVisible();
        runPending();
    }

    // The share of the 3 x 3 pixels at (x, y) of the drawn window whose grey level lies in
    // [low, high].
    double greyShareAt(int x, int y, int low, int high) {
        const auto path = std::string(VLM_BUILD_DIR) + "/view_test_covered.png";
        // EXPECT rather than ASSERT, since this function returns a value and ASSERT needs a void
        // one. The same file is overwritten by each call, so the picture read next is the one just
        // taken.
        EXPECT_TRUE(window->grabToFile(path));
        return vlm::testing::greyShareOfPicture(path, low, high, Rect{double(x), double(y), 3, 3});
    }
    // A share of exactly 1 means that all nine pixels agree, so a pixel on an edge or in a blend
    // makes the answer false.
    bool whiteAt(int x, int y) { return greyShareAt(x, y, 250, 255) == 1; }
    // The limit of 200 lets through pure red and also red seen through half-transparent white:
    // that blend is about (255, 128, 128), a grey level near 166 with the usual luminance weights,
    // while white is 255.
    bool redShowsAt(int x, int y) { return greyShareAt(x, y, 0, 200) == 1; }

    std::shared_ptr<Window> window = Window::make({0, 0, 100, 100});
    std::shared_ptr<View> below = View::make({0, 0, 100, 100});
    std::shared_ptr<View> above = View::make({0, 0, 100, 100});
};

// Each change lets the red view show through where a stale opaque flag would leave the
// white of the last drawing.
TEST_F(CoveredViewTest, TheViewUnderShowsAgainOnceTheCoverIsSeeThrough) {
    struct Case {
        const char* name;
        std::function<void(View&)> change;
        int x, y;  // where red must show through
    };
    // The probe points are places the changed cover no longer fills. With a corner radius of 30,
    // the pixels from (1, 1) to (4, 4) lie outside the arc around (30, 30). Scaled to half its
    // size about its centre, the cover spans 25 to 75 and leaves (5, 5) free.
    const Case cases[] = {
        {"half alpha", [](View& v) { v.setAlpha(0.5); }, 50, 50},
        {"no background", [](View& v) { v.setBackgroundColor(std::nullopt); }, 50, 50},
        {"translucent background",
         [](View& v) { v.setBackgroundColor(Color::rgb255(255, 255, 255, 0.5)); }, 50, 50},
        {"rounded corners",
         [](View& v) {
             v.layer().cornerRadius = 30;
             v.layerDidChange();
         },
         1, 1},
        {"scaled down", [](View& v) { v.setTransform(Transform::scale(0.5, 0.5)); }, 5, 5},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.name);
        // The cases share one cover, so every property a case can change is put back first. The
        // layer is written to directly, which is why layerDidChange has to follow.
        above->setAlpha(1);
        above->setBackgroundColor(Color::whiteColor());
        above->layer().cornerRadius = 0;
        above->layerDidChange();
        above->setTransform(Transform::identity());
        runPending();
        // The cover must have been drawn opaque at the probe point just before the change.
        // Otherwise red seen afterwards would prove nothing about a stale flag.
        ASSERT_TRUE(whiteAt(tested.x, tested.y));
        tested.change(*above);
        runPending();
        EXPECT_TRUE(redShowsAt(tested.x, tested.y)) << "the white cover stayed";
    }
}

TEST_F(ViewTest, TapRunsActionsOnlyWhenShownAndTakingTouches) {
    auto parent = View::make({0, 0, 100, 100});
    auto view = View::make({0, 0, 10, 10});
    parent->addSubview(view);
    int taps = 0;
    view->addTapAction([&] { ++taps; });
    view->tap();
    EXPECT_EQ(taps, 1);
    parent->setHidden(true);
    view->tap();
    // The parent is shown again first, so that the third tap can only be turned away by the
    // disabled interaction. Both refused taps leave the count at 1.
    parent->setHidden(false);
    view->setUserInteractionEnabled(false);
    view->tap();
    EXPECT_EQ(taps, 1);
}

TEST_F(ViewTest, ConstraintConstantMovesAndResizesTheView) {
    auto parent = View::make({0, 0, 200, 300});
    auto view = View::make({10, 10, 50, 50});
    parent->addSubview(view);
    auto height = view->addConstraint(LayoutConstraint::Attribute::Height, 50);
    auto bottom = view->addConstraint(LayoutConstraint::Attribute::Bottom, 20);
    // The bottom constant is the gap to the superview's bottom edge: y = 300 - 20 - 50 = 230. With
    // height 0 and then bottom 0 the same sum gives y = 300 - 0 - 0 = 300.
    EXPECT_EQ(view->frame(), (Rect{10, 230, 50, 50}));
    height->setConstant(0);
    EXPECT_EQ(view->frame().height, 0);
    bottom->setConstant(0);
    EXPECT_EQ(view->frame().y, 300);
    height->setActive(false);
    height->setConstant(80);
    EXPECT_EQ(view->frame().height, 0) << "an inactive constraint does not move the view";
}

// A top margin moves a stretching view's top edge and keeps its bottom on the superview's,
// as a view pinned to both edges does; a view of fixed height moves whole.
TEST_F(ViewTest, TopAndLeadingConstantsMoveOnlyThatEdgeOfAStretchingView) {
    auto parent = View::make({0, 0, 200, 300});
    auto stretching = View::make({0, 0, 200, 300});
    // The flexible mask is what makes this view stretch; the fixed view has no such mask and keeps
    // its size when its top constraint moves it.
    stretching->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    auto fixed = View::make({0, 0, 50, 50});
    parent->addSubview(stretching);
    parent->addSubview(fixed);
    auto top = stretching->addConstraint(LayoutConstraint::Attribute::Top, 0);
    auto leading = stretching->addConstraint(LayoutConstraint::Attribute::Leading, 0);
    top->setConstant(32);
    leading->setConstant(10);
    // The right and bottom edges stay at 200 and 300, so the width becomes 200 - 10 = 190 and the
    // height 300 - 32 = 268.
    EXPECT_EQ(stretching->frame(), (Rect{10, 32, 190, 268}));
    top->setConstant(0);
    EXPECT_EQ(stretching->frame(), (Rect{10, 0, 190, 300}));
    // The superview grows by 100 and the flexible height takes it all, which puts the bottom edge
    // at 400. The top constant of 32 then leaves 400 - 32 = 368.
    parent->setFrame({0, 0, 200, 400});
    top->setConstant(32);
    EXPECT_EQ(stretching->frame(), (Rect{10, 32, 190, 368})) << "the bottom follows the resize";
    fixed->addConstraint(LayoutConstraint::Attribute::Top, 32);
    EXPECT_EQ(fixed->frame(), (Rect{0, 32, 50, 50}));
}

TEST_F(ViewTest, AnimateAppliesChangesAtOnceAndCompletesAfterTheDuration) {
    auto view = View::make({0, 0, 10, 10});
    bool finished = false;
    View::animate(
        std::chrono::milliseconds(500), [&] { view->setAlpha(0); },
        [&](bool done) { finished = done; });
    // The new value is readable as soon as animate returns; only the completion waits for the
    // duration. It comes at exactly 500 ms, not at 499, and passes true.
    EXPECT_EQ(view->alpha(), 0);
    advance(std::chrono::milliseconds(499));
    EXPECT_FALSE(finished);
    advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(finished);
}

TEST_F(ViewTest, GrabToFileWritesAScreenshotOfTheHierarchy) {
    auto root = View::make({0, 0, 120, 80});
    root->setBackgroundColor(Color::whiteColor());
    auto box = View::make({10, 10, 60, 40});
    box->setBackgroundColor(Color::rgb255(120, 185, 48));
    box->layer().cornerRadius = 8;
    box->layer().borderWidth = 2;
    box->layer().gradients.push_back({{0, 0, 60, 20}, {Color::black(), Color::clear()}});
    box->layerDidChange();
    root->addSubview(box);
    auto label = Label::make({10, 55, 100, 20});
    label->setText("Merhaba Dünya");
    root->addSubview(label);

    const auto path = std::string(VLM_BUILD_DIR) + "/view_test_hierarchy.png";
    // A picture left by an earlier run would satisfy the checks below even if nothing were
    // written, so it is removed first.
    std::filesystem::remove(path);
    ASSERT_TRUE(root->grabToFile(path));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    // The file is read back and decoded, since a size above 100 bytes does not show that it is a
    // picture. The image measures 120 x 80, one pixel per point of the root's frame.
    const auto image = Image::fromData([&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    EXPECT_EQ(image.size(), (Size{120, 80}));
}

TEST_F(ViewTest, EndEditingResignsTheFirstResponderInside) {
    auto form = View::make({0, 0, 300, 100});
    auto field = TextField::make({0, 0, 200, 30});
    form->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    auto elsewhere = View::make();
    // endEditing looks only inside the view it is called on. A view that does not contain the
    // field answers false and leaves the focus where it is.
    EXPECT_FALSE(elsewhere->endEditing(true));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(form->endEditing(true));
    EXPECT_FALSE(field->isFirstResponder());
}

}  // namespace
}  // namespace vlm::ui
