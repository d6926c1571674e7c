/*
 * Tests a set of separate interface helpers: null handling for JSON, warning alerts, the header
 * gradient, the status bar backdrop and making screens from a storyboard. Most build a view or
 * screen, call one helper and inspect the resulting objects directly. The application and the main
 * screen are shared between tests, so the fixture resets the application on both sides of a test
 * and restores the screen size afterwards.
 */
#include "Velmorandi/widgets/ui_helpers.h"

#include <gtest/gtest.h>

#include "Velmorandi/resources/main_storyboard.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "tests/support/platform_test.h"

namespace vlm::widgets {
namespace {

class UiHelpersTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ui::Application::shared().reset();
    }
    void TearDown() override {
        // The gradient test sets the shared screen to 414 by 896; without this a later test would
        // inherit that size.
        ui::Screen::main().setSize({375, 667});
        ui::Application::shared().reset();
        PlatformTest::TearDown();
    }
};

TEST_F(UiHelpersTest, ValueOrNilTurnsOnlyNullIntoNothing) {
    const json::Json null = nullptr;
    // A JSON null and a null pointer both give nullptr.
    EXPECT_EQ(valueOrNil(&null), nullptr);
    EXPECT_EQ(valueOrNil(nullptr), nullptr);
    for (const json::Json& value :
         {json::Json(""), json::Json(0), json::Json::array(), json::Json::object()}) {
        // Comparing addresses shows that the same object comes back, not a copy. Empty or zero
        // values still count as values.
        EXPECT_EQ(valueOrNil(&value), &value) << value.dump();
    }
}

TEST_F(UiHelpersTest, WarningAlertWithEmptyMessageStillHasTitleAndButton) {
    auto window = ui::Window::make(ui::Screen::main().bounds());
    auto screen = std::make_shared<ui::ViewController>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();

    showWarningAlert(*screen, "");

    // The alert is looked for without advancing time, so it has to be registered as presented when
    // the helper returns.
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Uyarı");
    EXPECT_EQ(alert->message(), "");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "Tamam");
    EXPECT_TRUE(alert->tapAction("Tamam"));
    // Dismissal is checked only after this second, which gives it time to finish.
    advance(std::chrono::seconds(1));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// A reply that ends under a presented screen still tells its user: the alert goes on top.
TEST_F(UiHelpersTest, WarningAlertGoesOverTheScreenPresentedOnTop) {
    auto window = ui::Window::make(ui::Screen::main().bounds());
    auto root = std::make_shared<ui::ViewController>();
    auto child = std::make_shared<ui::ViewController>();
    root->view()->addSubview(child->view());
    // The child is joined to the root by hand in both ways, as a subview and through its parent
    // link, so it is an embedded screen and not a presented one.
    child->setParentViewController(root);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto shown = std::make_shared<ui::ViewController>();
    root->presentViewController(shown, false);
    advance(std::chrono::seconds(1));

    // The root is already presenting another screen, so the alert asked for by the embedded child
    // is expected on that screen.
    showWarningAlert(*child, "Ürün bulunamadı.");

    auto alert = std::dynamic_pointer_cast<ui::AlertController>(shown->presentedViewController());
    ASSERT_NE(alert, nullptr) << "the alert was dropped";
    EXPECT_EQ(alert->message(), "Ürün bulunamadı.");
    EXPECT_EQ(window->topPresentedViewController(), alert);
}

TEST_F(UiHelpersTest, HeaderGradientSpansScreenWidthAndViewHeightAtTopLeft) {
    // Screen width, view width and view origin all differ, so the expected frame shows where each
    // number comes from: 414 from the screen, 200 from the view, and an origin of 0, not the
    // view's 64.
    ui::Screen::main().setSize({414, 896});
    auto header = ui::View::make({0, 64, 300, 200});

    auto result = applyHeaderGradient(header);

    EXPECT_EQ(result, header);
    ASSERT_EQ(header->layer().gradients.size(), 1u);
    const ui::GradientLayer& gradient = header->layer().gradients.back();
    EXPECT_EQ(gradient.frame, (ui::Rect{0, 0, 414, 200}));
    // Both points lie at half height, so the colours change from left to right only.
    EXPECT_EQ(gradient.startPoint, (ui::Point{0, 0.5}));
    EXPECT_EQ(gradient.endPoint, (ui::Point{1, 0.5}));
    ASSERT_EQ(gradient.colors.size(), 2u);
    // These are the numbers of cerulean and leaf from the palette test, such as 144 / 255 =
    // 0.5647, but in Display P3.
    EXPECT_EQ(gradient.colors[0], ui::Color::p3(0, 0.5647058823529412, 0.7725490196078432));
    EXPECT_EQ(gradient.colors[1],
              ui::Color::p3(0.47058823529411764, 0.7254901960784313, 0.18823529411764706));
}

TEST_F(UiHelpersTest, HeaderGradientGoesOnTopOfEarlierSublayers) {
    auto header = ui::View::make({0, 0, 375, 120});
    // An empty gradient is put in first; the new one has to be added after it, leaving two, and
    // not replace it.
    header->layer().gradients.push_back({});
    applyHeaderGradient(header);
    ASSERT_EQ(header->layer().gradients.size(), 2u);
    EXPECT_EQ(header->layer().gradients.back().frame, (ui::Rect{0, 0, 375, 120}));
}

TEST_F(UiHelpersTest, StatusBarBackgroundCoversStatusBarAcrossTheView) {
    auto screen = std::make_shared<ui::ViewController>();
    screen->view()->setFrame({0, 0, 375, 667});

    setStatusBarBackground(*screen);

    auto backdrop = screen->view()->findByName("statusBarBackground");
    ASSERT_NE(backdrop, nullptr);
    // The width is that of the view, and the height is read from the application, so no fixed bar
    // height is assumed.
    EXPECT_EQ(backdrop->frame(),
              (ui::Rect{0, 0, 375, ui::Application::shared().statusBarFrame().height}));
    EXPECT_EQ(backdrop->backgroundColor(), ui::Color::p3(0, 0.4, 0.6196078431372549));
}

TEST_F(UiHelpersTest, InstantiateViewControllerGivesSceneOfThatIdentifier) {
    // The scenes of "Main" are registered before one is requested by identifier.
    resources::registerMainStoryboard();
    auto list = instantiateViewController("MaizeAllSB", "Main");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->storyboardIdentifier(), "MaizeAllSB");
}

TEST_F(UiHelpersTest, InstantiateViewControllerWithUnknownIdentifierStopsNamingIt) {
    resources::registerMainStoryboard();
    // EXPECT_DEATH runs the call in a child process and matches its error output, so the process
    // has to end with a message that contains the unknown identifier.
    EXPECT_DEATH(instantiateViewController("noSuchSB", "Main"), "noSuchSB");
}

}  // namespace
}  // namespace vlm::widgets
