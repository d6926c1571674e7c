/*
 * Checks callbacks that bind a member function to a screen without owning the screen: while it
 * lives they call the member with the arguments given, and once it is gone they do nothing. The
 * screen writes what it hears into one string, so both the calls and their order can be compared.
 */
#include "platform/ui/weak_action.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/view_controller.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

// A screen as the application writes one: its actions call members.
class RecordingScreen : public ViewController {
  public:
    void refresh() { heard += "refresh;"; }
    void choose(int row, const std::string& title) {
        heard += "choose " + std::to_string(row) + " " + title + ";";
    }
    std::string heard;
};

class WeakActionTest : public vlm::testing::PlatformTest {};

TEST_F(WeakActionTest, ActionCallsMemberWithItsArgumentsWhileScreenLives) {
    auto screen = std::make_shared<RecordingScreen>();
    auto button = Button::make({0, 0, 10, 10});
    button->addAction(weakAction(screen.get(), &RecordingScreen::refresh));
    auto choose = weakAction(screen.get(), &RecordingScreen::choose);
    // The dropping variant gives a callable that takes an int and ignores it, so refresh, which
    // has no parameters, can serve a callback that passes one.
    auto tick = weakActionDroppingArguments<int>(screen.get(), &RecordingScreen::refresh);

    button->sendActions();
    choose(3, "Tarlalarım");
    tick(42);

    EXPECT_EQ(screen->heard, "refresh;choose 3 Tarlalarım;refresh;");
}

TEST_F(WeakActionTest, ActionsNeitherKeepScreenAliveNorCallItOnceGone) {
    auto screen = std::make_shared<RecordingScreen>();
    std::weak_ptr<RecordingScreen> watched = screen;
    auto button = Button::make({0, 0, 10, 10});
    button->addAction(weakAction(screen.get(), &RecordingScreen::refresh));
    // Here the target is given as a weak pointer, while the other two actions start from a raw
    // one. Both ways must notice that the screen has gone.
    auto choose = weakAction(watched, &RecordingScreen::choose);
    auto tick = weakActionDroppingArguments<int>(screen.get(), &RecordingScreen::refresh);

    screen.reset();

    // Three actions still exist at this point, so an expired pointer shows that none of them owns
    // the screen. Its record is gone with it, and what is left to check is that the calls return.
    EXPECT_TRUE(watched.expired());
    button->sendActions();  // a use after free would fail under the sanitizer
    choose(1, "Anasayfa");
    tick(1);
}

}  // namespace
}  // namespace vlm::ui
