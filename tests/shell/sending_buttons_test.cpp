// Every button of the account screens that sends a request sends one per tap while its
// request is in flight: a second tap before the reply sends nothing.

#include <functional>
#include <memory>
#include <string>

#include "Velmorandi/shell/dealer_view_controller.h"
#include "Velmorandi/shell/profile_view_controller.h"
#include "tests/shell/registration_test_support.h"
#include "tests/support/case_name.h"

namespace vlm::testing {
namespace {

using devserver::Reply;

// Declared ahead because the functions in SendingCase take the fixture, while the fixture is
// itself parameterised by SendingCase.
class SendingButtonTest;

// One button to try. The test calls reach first and button second; button may still tap its way
// forward, as FarmerRegister does.
struct SendingCase {
    std::string name;
    // The API command whose requests are counted.
    std::string command;
    // Brings the app to the button, with what the request needs typed or chosen.
    std::function<void(SendingButtonTest&)> reach;
    // Gives null when the expected screen did not open, which the test reports as a failure.
    std::function<std::shared_ptr<ui::Button>(SendingButtonTest&)> button;
};

// Members of the base are named again as public so that the lambdas in the table, which are not
// members of the class, can use them.
class SendingButtonTest : public RegistrationTest,
                          public ::testing::WithParamInterface<SendingCase> {
  public:
    using RegistrationTest::launchToLogin;
    using RegistrationTest::screen;
    using RegistrationTest::settle;

    // Asks for a code and settles, so the reply is in before the code is typed. The code is left
    // unsent: the first tap on btnLoginValidate belongs to the test.
    void toLoginCode() {
        launchToLogin();
        screen->txtLoginPhone->type(kNewPhone);
        screen->btnLoginGetCode->tap();
        settle();
        screen->txtLoginCode->type(kDemoCode);
    }

    // Stops just before btnFarmContinue. With false the walk ends at the tap on devamButton; with
    // true it goes on to fill the three dealer fields that the dealer check needs.
    void toFinalStep(bool dealer) {
        startRegistration();
        chooseTypeAndConsent(dealer ? screen->dealerButton : screen->farmerButton);
        fillPersonalData();
        screen->devamButton->tap();
        if (dealer) {
            screen->bayiAdiText->type("Demir Tarım Ltd. Şti.");
            screen->vergiNoText->type("5230041987");
            screen->tcKimlikText->type("31847265094");
        }
    }

    void openDealer() {
        // Registered before the screen is opened, so that a request made while it opens already
        // finds this answer.
        api().on("dealer/information", Reply::envelope({{"dealerName", "Kaya Tarım"},
                                                        {"taxNumber", "5230041987"},
                                                        {"TCNo", "31847265094"}}));
        // A menu list with a single entry puts the wanted screen at row 0, the row openFromMenu
        // chooses.
        dealerScreen = openFromMenu<shell::DealerViewController>("dealer", {2});
    }

    // A profile whose county is in the counties list, so the update goes out.
    void openProfile() {
        api().on("region/cities", Reply::envelope({{"cities", {{{"id", 42}, {"name", "Konya"}}}}}));
        api().on("region/counties",
                 Reply::envelope({{"counties", {{{"id", 4201}, {"name", "Karatay"}}}}}));
        // City 42 and county 4201 are the same pairs the two lists above offer, so the profile's
        // choice can be found in them.
        api().on("farmer/profile",
                 Reply::envelope({{"fullname", "Mehmet Yılmaz"},
                                  {"email", "mehmet@example.com"},
                                  {"location",
                                   {{"city", {{"id", 42}, {"name", "Konya"}}},
                                    {"county", {{"id", 4201}, {"name", "Karatay"}}}}}}));
        profileScreen = openFromMenu<shell::ProfileViewController>("farmer", {1});
    }

    // Stores the user before launching, since the menu comes from the record. The cast gives null
    // when another screen is on top, so a failed opening ends as a missing button and not as a
    // call on the wrong type.
    template <class Screen>
    std::shared_ptr<Screen> openFromMenu(const std::string& type, const json::Json& menu) {
        storeSignedInUser(userRecord(type, menu));
        launch();
        chooseMenuRow(0);
        settle();
        return std::dynamic_pointer_cast<Screen>(content()->topViewController());
    }

    // Kept in the fixture for the button functions of the table. Each stays null unless its own
    // open function has run.
    std::shared_ptr<shell::DealerViewController> dealerScreen;
    std::shared_ptr<shell::ProfileViewController> profileScreen;

  protected:
    // The held screens go first: the harness's teardown counts the observers left in the
    // notification centre, and a screen kept alive here could still be among them.
    void TearDown() override {
        dealerScreen.reset();
        profileScreen.reset();
        RegistrationTest::TearDown();
    }
};

TEST_P(SendingButtonTest, SecondTapBeforeTheReplySendsNothing) {
    const SendingCase& tested = GetParam();
    tested.reach(*this);
    // An ASSERT that fails inside a helper ends only that helper, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    auto button = tested.button(*this);
    ASSERT_TRUE(button);
    // Counted after the button was reached, so requests sent on the way do not matter. With none
    // before, exactly 1 is expected: a button that sends nothing fails as well as one that sends
    // twice.
    const auto before = api().requestsFor(tested.command).size();
    // No settle() comes between the two taps, so the second one meets a request that is still in
    // flight.
    button->tap();
    button->tap();
    // A wrongly sent second request gets time to reach the stub before the count.
    settle();
    EXPECT_EQ(api().requestsFor(tested.command).size(), before + 1);
}

// Two buttons appear for both user types. For a farmer btnFarmContinue leads straight on, for a
// dealer it sends the check; completeRegistrationButton then sends the register command of the
// chosen type.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SendingButtonTest,
    ::testing::Values(
        SendingCase{"LoginCode", "sms/get",
                    [](SendingButtonTest& test) {
                        test.launchToLogin();
                        // The number is typed but not sent, which leaves the first sms/get to the
                        // test.
                        test.screen->txtLoginPhone->type("05559876543");
                    },
                    [](SendingButtonTest& test) { return test.screen->btnLoginGetCode; }},
        SendingCase{"LoginCheck", "sms/check", [](SendingButtonTest& test) { test.toLoginCode(); },
                    [](SendingButtonTest& test) { return test.screen->btnLoginValidate; }},
        SendingCase{"FarmerRegister", "farmer/register",
                    [](SendingButtonTest& test) { test.toFinalStep(false); },
                    [](SendingButtonTest& test) {
                        // No settle() is needed here, unlike in DealerRegister, because the
                        // farmer's step does not wait for a reply.
                        test.screen->btnFarmContinue->tap();
                        return test.screen->completeRegistrationButton;
                    }},
        SendingCase{"DealerCheck", "dealer/check-information-field",
                    [](SendingButtonTest& test) { test.toFinalStep(true); },
                    [](SendingButtonTest& test) { return test.screen->btnFarmContinue; }},
        SendingCase{
            "DealerRegister", "dealer/register",
            [](SendingButtonTest& test) {
                test.toFinalStep(true);
                // This tap sends the dealer check. Its reply has to arrive before the registration
                // can be completed, hence the settle() that follows.
                test.screen->btnFarmContinue->tap();
                test.settle();
            },
            [](SendingButtonTest& test) { return test.screen->completeRegistrationButton; }},
        SendingCase{"DealerUpdate", "dealer/update-information",
                    [](SendingButtonTest& test) { test.openDealer(); },
                    [](SendingButtonTest& test) {
                        // Null if the menu led elsewhere, so ASSERT_TRUE(button) ends the test
                        // before anything is tapped.
                        return test.dealerScreen ? test.dealerScreen->btnUpdate : nullptr;
                    }},
        SendingCase{"ProfileUpdate", "farmer/update-profile",
                    [](SendingButtonTest& test) { test.openProfile(); },
                    [](SendingButtonTest& test) {
                        return test.profileScreen ? test.profileScreen->btnUpdate : nullptr;
                    }}),
    CaseName{});

}  // namespace
}  // namespace vlm::testing
