#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "Velmorandi/shell/login_view_controller.h"
#include "devserver/demo.h"
#include "platform/ui/button.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/radio_button.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "tests/support/app_harness.h"

namespace vlm::testing {

// The sign-in screen's registration, driven as a person does against the demo replies of
// the sign-in: a new number, the demo code, the type choice, the terms and consent panels,
// the personal data.
class RegistrationTest : public AppHarness {
  protected:
    static constexpr const char* kNewPhone = "05559876543";
    static constexpr const char* kDemoCode = "123456";

    void SetUp() override {
        AppHarness::SetUp();
        devserver::installSignInDemo(api().server());
    }

    void launchToLogin() {
        launch();
        ASSERT_EQ(topScreen(), "loginVC");
        screen =
            std::dynamic_pointer_cast<shell::LoginViewController>(content()->topViewController());
        ASSERT_TRUE(screen);
        settle();
        advanceAndSettle(std::chrono::seconds(1));  // the terms text's overlay goes
    }

    // Up to the type choice: the number gets a code and the code check sends it on.
    void startRegistration() {
        launchToLogin();
        screen->txtLoginPhone->type(kNewPhone);
        screen->btnLoginGetCode->tap();
        settle();
        screen->txtLoginCode->type(kDemoCode);
        screen->btnLoginValidate->tap();
        settle();
        ASSERT_FALSE(screen->memberShipView->isHidden()) << "not on the type choice";
    }

    // A type button, the terms alert accepted, the notice closed, consent given to SMS and
    // advertising.
    void chooseTypeAndConsent(const std::shared_ptr<ui::Button>& typeButton) {
        typeButton->tap();
        runPending();
        ASSERT_TRUE(tapAlertButton("Onaylıyorum")) << alertAsText();
        runPending();
        screen->buttonCloseETKWeb->tap();
        screen->radioETK1->tap();
        screen->radioETK3->tap();
        screen->buttonAcceptETK->tap();
        ASSERT_TRUE(screen->viewETK->isHidden());
    }

    // Opens the list of button and chooses the row titled title.
    void choose(const std::shared_ptr<ui::Button>& button, const std::string& title) {
        button->tap();
        auto list = screen->dropDownCityCounty;
        ASSERT_TRUE(list) << "no list opened";
        const auto found = std::find(list->list.begin(), list->list.end(), title);
        ASSERT_NE(found, list->list.end()) << title;
        list->table->selectRow({0, static_cast<int>(found - list->list.begin())});
    }

    // A city choice and the counties request it makes 0.5 s later, answered.
    void chooseCity(const std::string& city) {
        choose(screen->btnCity, city);
        advanceAndSettle(std::chrono::milliseconds(500));
    }

    // The e-mail may stay empty.
    void fillPersonalData(const std::string& mail = "ali@example.com") {
        screen->txtName->type("Ali");
        screen->txtLastName->type("Demir");
        screen->txtMail->type(mail);
        chooseCity("Konya");
        choose(screen->btnCounty, "Ereğli");
    }

    // Taps a button whose action shows the progress overlay, and waits until it goes.
    void tapAndWaitForOverlay(const std::shared_ptr<ui::Button>& button) {
        button->tap();
        auto hud = ui::ProgressHUD::HUDForView(content()->view());
        ASSERT_TRUE(hud) << "no progress overlay";
        ASSERT_TRUE(runUntil([&] { return !hud->superview(); })) << "no reply arrived";
        runPending();
    }

    std::shared_ptr<shell::LoginViewController> screen;
};

}  // namespace vlm::testing
