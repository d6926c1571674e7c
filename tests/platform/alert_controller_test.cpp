/*
 * Tests alerts and action sheets presented from the root controller of a visible window. The
 * fixture gives each test a new root and window; a test then presents an alert, answers it through
 * tapAction or its button view, and looks at what the root still presents or at the card's named
 * views and frames. Tests that read views present without animation and run the pending work
 * first, so the layout is in place when they measure it.
 */
#include <gtest/gtest.h>

#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/label.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

class AlertControllerTest : public vlm::testing::PlatformTest {
  protected:
    void SetUp() override {
        // The base class is set up first and torn down last, so the window is created and released
        // while the platform's test environment exists.
        PlatformTest::SetUp();
        root = std::make_shared<ViewController>();
        window = Window::make(Screen::main().bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The window is released before the shared application is reset. The root stays referenced
        // by the fixture until the fixture itself is destroyed, which happens after TearDown.
        window.reset();
        Application::shared().reset();
        PlatformTest::TearDown();
    }

    // The handler is moved into the action. Passing nullptr gives an empty std::function, for
    // tests that do not care about the tap.
    std::shared_ptr<AlertController> warning(std::function<void()> handler) {
        auto alert = AlertController::make("Uyarı", "Lütfen telefon numaranızı girin.");
        alert->addAction({"Tamam", AlertController::Action::Style::Default, std::move(handler)});
        return alert;
    }

    std::shared_ptr<ViewController> root;
    std::shared_ptr<Window> window;
};

TEST_F(AlertControllerTest, TapActionDismissesThenRunsTheHandler) {
    std::shared_ptr<AlertController> alert;
    bool dismissedWhenHandled = false;
    // The value is read inside the handler, so it records the order: it becomes true only if the
    // root has already let go of the alert when the handler runs.
    alert = warning([&] { dismissedWhenHandled = root->presentedViewController() == nullptr; });
    root->presentViewController(alert, true);
    // No button has this title, so the tap must report false and leave the alert presented.
    EXPECT_FALSE(alert->tapAction("İptal"));
    EXPECT_EQ(root->presentedViewController(), alert);
    EXPECT_TRUE(alert->tapAction("Tamam"));
    EXPECT_TRUE(dismissedWhenHandled);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    advance(std::chrono::seconds(1));
}

TEST_F(AlertControllerTest, HandlerMayPresentAnotherAlert) {
    auto second = warning(nullptr);
    // Relies on the dismissal coming before the handler: the root can take the second alert only
    // once it no longer presents the first. The second is built earlier because the handler
    // captures it by reference.
    auto first = warning([&] { root->presentViewController(second, true); });
    root->presentViewController(first, true);
    first->tapAction("Tamam");
    EXPECT_EQ(root->presentedViewController(), second);
    // Both presentations were animated; this lets the animations run out before the test's objects
    // go away.
    advance(std::chrono::seconds(1));
}

TEST_F(AlertControllerTest, CardShowsTitleMessageAndButtonsThatWork) {
    bool tapped = false;
    auto alert = warning([&] { tapped = true; });
    root->presentViewController(alert, false);
    runPending();
    auto title = std::dynamic_pointer_cast<Label>(alert->view()->findByName("alertTitle"));
    auto message = std::dynamic_pointer_cast<Label>(alert->view()->findByName("alertMessage"));
    // A missing view and a view of another type both give null after the cast, so this guards the
    // reads below.
    ASSERT_TRUE(title && message);
    EXPECT_EQ(title->text(), "Uyarı");
    EXPECT_EQ(message->text(), "Lütfen telefon numaranızı girin.");
    EXPECT_TRUE(root->isVisible()) << "an alert leaves its presenter on screen";
    EXPECT_TRUE(window->grabToFile(std::string(VLM_BUILD_DIR) + "/alert_controller_test.png"));
    auto button = alert->view()->findByName("Tamam");
    ASSERT_NE(button, nullptr);
    // Taps the button's view instead of calling tapAction, so the link between the drawn button
    // and its handler is tested too.
    button->tap();
    EXPECT_TRUE(tapped);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// The representative's call prompt wraps to four lines on the card (the words decide where
// it breaks, not its length alone); every line stays inside the label, above the buttons.
TEST_F(AlertControllerTest, MessageLabelHoldsEveryWrappedLine) {
    auto alert = AlertController::make(
        "Uyarı",
        "Size en yakın Talvenco yetkilisi Murat Demir aranacaktır. 05321234567 no'lu numara "
        "aransın mı?");
    alert->addAction({"Ara", AlertController::Action::Style::Default, nullptr});
    root->presentViewController(alert, false);
    runPending();
    auto label = std::dynamic_pointer_cast<Label>(alert->view()->findByName("alertMessage"));
    auto button = alert->view()->findByName("Ara");
    ASSERT_TRUE(label && button);
    // Four line heights less 1 for rounding: with a line height of 20 the label must be at least
    // 79 high.
    EXPECT_GE(label->frame().height, 4 * lineHeight(label->font()) - 1);
    // y grows downwards, so the button's top edge must lie at or below the label's bottom edge.
    EXPECT_GE(button->frame().y, label->frame().maxY());
    EXPECT_TRUE(window->grabToFile(std::string(VLM_BUILD_DIR) + "/alert_wrapped_message.png"));
}

// A sheet without title and message starts with its first button: no empty band above it.
TEST_F(AlertControllerTest, SheetWithoutTextsStartsWithItsButtons) {
    auto sheet = AlertController::make("", "", AlertController::Style::ActionSheet);
    sheet->addAction({"Kamera", AlertController::Action::Style::Default, nullptr});
    sheet->addAction({"Vazgeç", AlertController::Action::Style::Cancel, nullptr});
    root->presentViewController(sheet, false);
    runPending();
    auto card = sheet->view()->findByName("alertCard");
    auto first = sheet->view()->findByName("Kamera");
    ASSERT_TRUE(card && first);
    // A top edge at 0 or 1 passes; space kept for an absent title would push the first button
    // further down.
    EXPECT_LE(first->frame().y, 1);
    // Two buttons at 45 each allow a card of at most 90, which leaves no height for an empty text
    // area.
    EXPECT_LE(card->frame().height, 2 * 45.0);
}

}  // namespace
}  // namespace vlm::ui
