/*
 * Checks when the update prompt appears, which buttons it offers and what each button leads to. A
 * test writes an installed and a store version into the main bundle, calls checkVersion() and
 * looks for an alert presented on the root view controller. The prompt, the bundle and the
 * application are shared by the whole process, so the fixture resets the prompt and the
 * application around each test. A second check within one test needs the first alert to be gone,
 * which dismissAlert() takes care of.
 */
#include "platform/media/app_update_prompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/bundle.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "tests/support/platform_test.h"

namespace vlm::media {
namespace {

using namespace std::chrono_literals;

// One row of the table: two versions and the button titles expected, in their order on the alert.
struct VersionCase {
    std::string installed;
    std::string store;
    std::vector<std::string> buttons;  // empty: no prompt
};

// Found by the test framework through the namespace of VersionCase, so it has to stay beside it.
// It makes failures show the two versions instead of raw bytes.
void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << c.installed << " vs store " << c.store;
}

class AppUpdatePromptTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ui::Application::shared().reset();
        window = ui::Window::make({0, 0, 375, 667});
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Clears what an earlier test left in the shared prompt, such as a skipped version or the
        // count of checks, before it is configured.
        prompt.reset();
        // As the application configures it at launch.
        prompt.setPresentingViewController(root);
        // One type each for a change in the first, second and third part of the version. The table
        // below shows the effect: 2.0.0 and 1.1 get two buttons, 1.0.1 gets three.
        prompt.setAlertTypes(1, 1, 2);
    }
    void TearDown() override {
        prompt.reset();
        ui::Application::shared().reset();
        window.reset();
        PlatformTest::TearDown();
    }

    void setVersions(const std::string& installed, const std::string& store) {
        foundation::Bundle::main().setInfoValue(foundation::kShortVersionKey, installed);
        foundation::Bundle::main().setInfoValue(foundation::kStoreVersionKey, store);
    }

    // Null when nothing is presented, and also when what is presented is not an alert.
    std::shared_ptr<ui::AlertController> shownAlert() const {
        return std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController());
    }

    static std::vector<std::string> buttons(const ui::AlertController& alert) {
        std::vector<std::string> titles;
        for (const auto& action : alert.actions()) {
            titles.push_back(action.title);
        }
        return titles;
    }

    // Needs an alert on screen. The second lets the dismissal finish, and the last check makes
    // sure that an alert found later comes from a later check.
    void dismissAlert(const std::string& button) {
        ASSERT_TRUE(shownAlert()->tapAction(button));
        advance(1s);
        ASSERT_EQ(root->presentedViewController(), nullptr);
    }

    AppUpdatePrompt& prompt = AppUpdatePrompt::shared();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
};

class AppUpdatePromptVersionTest : public AppUpdatePromptTest,
                                   public ::testing::WithParamInterface<VersionCase> {};

TEST_P(AppUpdatePromptVersionTest, PromptsOnlyWhenStoreVersionIsNewer) {
    setVersions(GetParam().installed, GetParam().store);
    prompt.checkVersion();
    // The check is counted even when no prompt follows.
    EXPECT_EQ(prompt.checkCount(), 1);
    auto alert = shownAlert();
    if (GetParam().buttons.empty()) {
        EXPECT_EQ(alert, nullptr);
        return;
    }
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Güncelleme Mevcut");
    EXPECT_EQ(buttons(*alert), GetParam().buttons);
}

// Without and with the "Sonra" button, which puts the question off until the next check.
const std::vector<std::string> kTypeOne{"Güncelle", "Atla"};
const std::vector<std::string> kTypeTwo{"Güncelle", "Sonra", "Atla"};

// Parts are compared as numbers, so 1.10.0 is newer than 1.9.0 although it sorts lower as text.
// Missing parts count as zero: 1.0 equals 1.0.0. An empty store version or one that is no number
// gives no prompt.
INSTANTIATE_TEST_SUITE_P(
    Versions, AppUpdatePromptVersionTest,
    ::testing::Values(VersionCase{"1.0.0", "", {}}, VersionCase{"1.0.0", "1.0.0", {}},
                      VersionCase{"1.2.0", "1.1.9", {}}, VersionCase{"1.0", "1.0.0", {}},
                      VersionCase{"1.0.0", "beta", {}}, VersionCase{"1.0.0", "2.0.0", kTypeOne},
                      VersionCase{"1.0.0", "1.1", kTypeOne},
                      VersionCase{"1.9.0", "1.10.0", kTypeOne},
                      VersionCase{"1.0.0", "1.0.1", kTypeTwo}));

TEST_F(AppUpdatePromptTest, UpdateOpensTheStorePage) {
    setVersions("1.0.0", "1.1.0");
    prompt.checkVersion();
    dismissAlert("Güncelle");
    EXPECT_EQ(ui::Application::shared().openedURLs(),
              std::vector<std::string>{AppUpdatePrompt::storePageURL()});
}

TEST_F(AppUpdatePromptTest, SkippedVersionIsNotOfferedAgainButANewerOneIs) {
    setVersions("1.0.0", "1.1.0");
    prompt.checkVersion();
    dismissAlert("Atla");

    // The same store version is offered a second time; the skip from the first alert must hold it
    // back.
    prompt.checkVersion();
    EXPECT_EQ(shownAlert(), nullptr);

    // The skip belongs to version 1.1.0 alone, so 1.2.0 is offered.
    setVersions("1.0.0", "1.2.0");
    prompt.checkVersion();
    EXPECT_NE(shownAlert(), nullptr);
}

TEST_F(AppUpdatePromptTest, LaterAsksAgainAtTheNextCheck) {
    setVersions("1.0.0", "1.0.1");
    prompt.checkVersion();
    dismissAlert("Sonra");
    prompt.checkVersion();
    EXPECT_NE(shownAlert(), nullptr);
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
}

TEST(AnalyticsTest, ConfigureMarksTheStart) {
    Analytics::configure();
    EXPECT_TRUE(Analytics::isConfigured());
}

}  // namespace
}  // namespace vlm::media
