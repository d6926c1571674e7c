/*
 * Drives the home screen from the launch to its alerts, its consent panel and the screens it leads
 * to, and compares what it shows, stores and sends. A typical test registers replies, launches
 * with a stored user and reads the outlets of home(). Tests of routing and of the loyalty counter
 * change the replies or the stored value after the launch and open the screen again. Alerts are
 * compared as one text: title, message and buttons parted by '|', with commas between the buttons.
 */
#include "Velmorandi/farm/view_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/farm/document_view_controller.h"
#include "Velmorandi/farm/main_farms_collection_view_cell.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/application.h"
#include "platform/ui/progress_hud.h"
#include "tests/farm/home_screen_fixture.h"
#include "tests/support/case_name.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;

constexpr const char* kAnnouncement =
    "Bilgilendirme|Verimtar Kulübümüz başladı, tıklayın, siz de kazanın!|Verimtar Kulübü,Kapat";

// The text a web view shows once its page has some: the page is asked again after each
// empty answer (the lazily started engine may still be loading it).
std::string bodyText(ui::WebView& webView) {
    // answered starts true so that the first pass asks at once; afterwards it is false while a
    // question is out, so only one runs at a time. A missing or non-text result counts as empty
    // and leads to another question.
    std::string shown;
    bool answered = true;
    foundation::RunLoop::main().runUntil([&] {
        if (!shown.empty() || !answered)
            return !shown.empty();
        answered = false;
        webView.evaluateJavaScript(
            "document.body ? document.body.innerText : ''",
            [&](const std::optional<json::Json>& result, const std::optional<std::string>&) {
                shown = result && result->is_string() ? result->get<std::string>() : "";
                answered = true;
            });
        return false;
    });
    return shown;
}

// Whether view lies wholly inside ancestor's bounds (view's frame taken up the tree).
bool liesWithin(const ui::View& view, const ui::View& ancestor) {
    // Each superview's origin is added until ancestor is reached: a control at x 10 in a box at x
    // 20 ends up at 30, and with a width of 50 it needs bounds at least 80 wide. Touching an edge
    // counts as inside. view must be a descendant of ancestor; otherwise the sum runs on to the
    // root.
    ui::Rect frame = view.frame();
    for (auto above = view.superview(); above && above.get() != &ancestor;
         above = above->superview()) {
        frame.x += above->frame().x;
        frame.y += above->frame().y;
    }
    const ui::Rect bounds = ancestor.bounds();
    return frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= bounds.width &&
           frame.y + frame.height <= bounds.height;
}

TEST_F(HomeScreenTest, SignedInFarmerSeesFieldsUnderTheSplashThatGoesAtOnce) {
    replyFarms(
        {farm("Domates", {{"title", "Çiçeklenme Dönemi"}, {"pdf", "https://x.example/a.pdf"}}),
         farm("Buğday")});
    api().on("weather/weather-json", Reply::envelope(json::Json::array({{{"time", 10},
                                                                         {"temperature", 14.6},
                                                                         {"precipitation", 2.2},
                                                                         {"windspeed", 9.5},
                                                                         {"pictocode", 4}}})));
    // The icon's file name carries the entry's pictocode, 4 here, and is served by plain path
    // instead of by command.
    api()->onPath("/static/media/images/weather/4_day.svg",
                  Reply::bytes(fixtureFile("images/sun.svg"), "image/svg+xml"));
    launchAs(homeUser());
    auto screen = home();
    ASSERT_TRUE(screen);
    EXPECT_EQ(topScreen(), "firstViewController");
    EXPECT_FALSE(window()->findByName("imgLoading"));
    EXPECT_EQ(ui::ProgressHUD::HUDForView(content()->view()), nullptr);
    // Two fields make three items: 0 and 1 are the fields, and 2 is the card for a new one.
    ASSERT_EQ(screen->collFarms->numberOfItems(0), 3);
    auto card = std::dynamic_pointer_cast<farm::MainFarmsCollectionViewCell>(
        screen->collFarms->cellForItem({0, 1}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->lblFarm->text(), "Buğday");
    EXPECT_EQ(card->lblPeriod->text(), "Çiçeklenme");
    EXPECT_FALSE(card->imgBack->image().isEmpty());
    // 14.6 is cut to 14, not rounded to 15.
    EXPECT_EQ(screen->lblWeatherTemprature->text(), "14");
    EXPECT_TRUE(runUntil([&] { return !screen->imgWeatherCondition->image().isEmpty(); }));
    EXPECT_EQ(screen->collFarms->cellForItem({0, 2})->reuseIdentifier(), "NewFarmCell");
    EXPECT_FALSE(screenshot("home_fields").empty());
}

// loadsHome and signedInAfter vary separately: a dealer gets the screen without its requests and
// stays signed in, while a farmer whose refreshed type is loyalty causes all the requests and is
// then signed out.
struct RoutingCase {
    const char* name;
    std::optional<std::string> storedType;  // none: no user record
    std::string profileType;                // data.type of the refreshed record
    std::string top;                        // the content's screen afterwards
    bool loadsHome;                         // fields, weather, bell and profile asked for
    bool signedInAfter;
};

class HomeRoutingTest : public HomeScreenTest, public ::testing::WithParamInterface<RoutingCase> {};

// The screen is opened again after the launch, so every case starts from a shown container.
TEST_P(HomeRoutingTest, AppearanceRoutesByStoredUser) {
    const RoutingCase& tested = GetParam();
    replyFarms(json::Json::array());
    if (tested.storedType)
        storeSignedInUser(homeUser(*tested.storedType));
    launch();
    settle();
    // The changed type is given only now; before the launch it could sign FarmerTurnedLoyalty out
    // ahead of the opening under test.
    replyProfile(homeUser(tested.profileType));
    // Requests made by the launch are dropped here, so the counts below belong to openHome alone.
    api().clearRequests();
    openHome();
    advanceAndSettle(farm::ViewController::kSplashDelay);

    EXPECT_EQ(topScreen(), tested.top);
    for (const char* command :
         {"farmer/produces", "weather/weather-json", "notifications", "farmer/profile"})
        EXPECT_EQ(count(command), tested.loadsHome ? 1 : 0) << command;
    EXPECT_EQ(api::isSignedIn(), tested.signedInAfter);
    EXPECT_EQ(api::storedToken().has_value(), tested.signedInAfter);
    if (tested.signedInAfter) {
        // storedType can be dereferenced because every row that ends signed in names one.
        EXPECT_EQ(api::storedUserType(), *tested.storedType);
    }
    // A logout is sent only for a user who was stored and then signed out: 1 for
    // FarmerTurnedLoyalty, but 0 for NoUserRecord, who had no session to end.
    EXPECT_EQ(count("farmer/logout"), tested.storedType && !tested.signedInAfter ? 1 : 0);
    EXPECT_FALSE(window()->findByName("imgLoading"));
}

INSTANTIATE_TEST_SUITE_P(
    Users, HomeRoutingTest,
    ::testing::Values(
        RoutingCase{"NoUserRecord", std::nullopt, "farmer", "loginVC", false, false},
        RoutingCase{"Farmer", "farmer", "farmer", "firstViewController", true, true},
        RoutingCase{"Loyalty", "loyalty", "loyalty", "firstViewController", true, true},
        RoutingCase{"FarmerTurnedLoyalty", "farmer", "loyalty", "loginVC", true, false},
        RoutingCase{"Dealer", "dealer", "dealer", "firstViewController", false, true}),
    CaseName{});

TEST_F(HomeScreenTest, FirstStartWithoutUserShowsSplashForASecondOverSignIn) {
    launch();
    settle();
    EXPECT_EQ(topScreen(), "loginVC");
    EXPECT_TRUE(window()->findByName("imgLoading"));
    // One millisecond short of the delay the splash must still be there; the next millisecond
    // completes the delay and removes it, so the two advances pin the boundary from both sides.
    advanceAndSettle(farm::ViewController::kSplashDelay - std::chrono::milliseconds(1));
    EXPECT_TRUE(window()->findByName("imgLoading"));
    advanceAndSettle(std::chrono::milliseconds(1));
    EXPECT_FALSE(window()->findByName("imgLoading"));
    for (const char* command : {"farmer/produces", "weather/weather-json", "farmer/profile"})
        EXPECT_EQ(count(command), 0) << command;
}

TEST_F(HomeScreenTest, RefusedFieldListSendsToSignIn) {
    // The HTTP status is 200 and the refusal lies in the body's own status, so a completed
    // exchange must not be taken for acceptance.
    api().on("farmer/produces", Reply::json(200, {{"status", 401}}));
    launchAs(homeUser());
    EXPECT_EQ(topScreen(), "loginVC");
    EXPECT_FALSE(window()->findByName("imgLoading"));
}

// A refreshed record that names no user type would leave a stored user the app cannot route.
TEST_F(HomeScreenTest, RefreshedRecordWithoutTypeIsNotStored) {
    replyFarms(json::Json::array());
    json::Json typeless = homeUser();
    typeless["type"] = nullptr;
    replyProfile(typeless);
    launchAs(homeUser());
    // The stored record is still the one from the launch, and the user is not sent to sign-in.
    EXPECT_EQ(api::storedUserType(), "farmer");
    EXPECT_EQ(topScreen(), "firstViewController");
}

TEST_F(HomeScreenTest, MarketPricesCardOpensMarketPricesAsContent) {
    replyFarms(json::Json::array());
    launchAs(homeUser());
    ASSERT_TRUE(home());
    home()->viewEvent->tap();
    advanceAndSettle(kContentTransition);
    // A stack of one means the prices replaced the container's content instead of being pushed
    // over the home screen.
    EXPECT_EQ(contentStack(), std::vector<std::string>{"farmingStockVC"});
}

// items includes the extra card: 2 fields give 3 items and 4 give 5, but exactly 3 give 3. That
// same case shows the product alert, and topMargin goes with it: 32 with the alert, 0 without.
struct FieldCountCase {
    const char* name;
    int fields;
    int items;
    bool alertShown;
    double topMargin;
};

class HomeFieldCountTest : public HomeScreenTest,
                           public ::testing::WithParamInterface<FieldCountCase> {};

TEST_P(HomeFieldCountTest, NewFieldCardOnlyBelowThreeFields) {
    json::Json farms = json::Json::array();
    for (int i = 0; i < GetParam().fields; ++i)
        farms.push_back(farm("Ürün " + std::to_string(i)));
    replyFarms(farms);
    launchAs(homeUser());
    auto screen = home();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->collFarms->numberOfItems(0), GetParam().items);
    EXPECT_EQ(screen->lblProductAlert->isHidden(), !GetParam().alertShown);
    EXPECT_EQ(screen->constCollTopMargin->constant(), GetParam().topMargin);
    const auto last = screen->collFarms->cellForItem({0, GetParam().items - 1});
    EXPECT_EQ(last->reuseIdentifier(), GetParam().fields == 3 ? "FarmCell" : "NewFarmCell");
}

INSTANTIATE_TEST_SUITE_P(Counts, HomeFieldCountTest,
                         ::testing::Values(FieldCountCase{"None", 0, 1, false, 0},
                                           FieldCountCase{"Two", 2, 3, false, 0},
                                           FieldCountCase{"Three", 3, 3, true, 32},
                                           FieldCountCase{"Four", 4, 5, false, 0}),
                         CaseName{});

TEST_F(HomeScreenTest, FieldWithPeriodDocumentOpensTheViewerWithItsTitle) {
    api()->onPath("/docs/period.html",
                  Reply::html(200, "<html><body><h1>Çiçeklenme Dönemi</h1></body></html>"));
    replyFarms({farm("Domates", {{"title", "Çiçeklenme Dönemi"},
                                 {"pdf", api().rootAddress() + "/docs/period.html"}}),
                farm("Buğday")});
    launchAs(homeUser());
    auto screen = home();
    ASSERT_TRUE(screen);
    // Asked directly, without a selection: a field whose period_pdf is null leads to the detail
    // segue, not to the viewer.
    EXPECT_STREQ(farm::ViewController::segueForFarm(screen->arrFarms.at(1)), "ProductDetailSegue");
    screen->collFarms->selectItem({0, 0});
    advanceAndSettle(1s);
    auto viewer =
        std::dynamic_pointer_cast<farm::DocumentViewController>(screen->presentedViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->titleString, "Çiçeklenme Dönemi");
    EXPECT_EQ(viewer->urlString, api().rootAddress() + "/docs/period.html");
    EXPECT_TRUE(runUntil([&] { return !ui::ProgressHUD::HUDForView(viewer->view()); }));
    EXPECT_EQ(bodyText(*viewer->webViewDocument), "Çiçeklenme Dönemi");
    EXPECT_FALSE(screenshot("home_document").empty());
}

// No value stands for a missing key, which must stay missing and not be created as "0". A counter
// above zero announces, even when the step takes it from "1" to "0".
struct CountdownCase {
    const char* name;
    std::optional<std::string> before;
    std::optional<std::string> after;
    bool announces;
};

class HomeLoyaltyCountdownTest : public HomeScreenTest,
                                 public ::testing::WithParamInterface<CountdownCase> {};

// The launch lowers the counter itself, so the value is set once the app runs; the screen
// is then opened twice, and only the first opening may announce.
TEST_P(HomeLoyaltyCountdownTest, LoyaltyRecordLowersCounterOncePerProcess) {
    replyFarms(json::Json::array());
    launchAs(homeUser("loyalty"));
    replyProfile(homeUser("loyalty"));
    auto& defaults = foundation::UserDefaults::standard();
    if (GetParam().before)
        defaults.setString(api::kLibStatKey, *GetParam().before);
    else
        defaults.removeObjectForKey(api::kLibStatKey);
    openHome();
    EXPECT_EQ(alertAsText(), GetParam().announces ? kAnnouncement : "");
    EXPECT_EQ(preference(api::kLibStatKey), GetParam().after);
    // The result is not asserted, because the rows without an announcement have no such button to
    // tap.
    tapAlertButton("Kapat");
    settle();
    // With "3" the first opening left "2"; a second countdown would show as "1" below.
    openHome();
    EXPECT_EQ(alertAsText(), "");
    EXPECT_EQ(preference(api::kLibStatKey), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Counter, HomeLoyaltyCountdownTest,
    ::testing::Values(CountdownCase{"Three", "3", "2", true}, CountdownCase{"One", "1", "0", true},
                      CountdownCase{"Zero", "0", "0", false},
                      CountdownCase{"Absent", std::nullopt, std::nullopt, false}),
    CaseName{});

TEST_F(HomeScreenTest, AnnouncementButtonOpensTheLoyaltyClub) {
    replyFarms(json::Json::array());
    launchAs(homeUser("loyalty"));
    replyProfile(homeUser("loyalty"));
    foundation::UserDefaults::standard().setString(api::kLibStatKey, "2");
    openHome();
    ASSERT_TRUE(tapAlertButton("Verimtar Kulübü"));
    settle();
    EXPECT_EQ(topScreen(), "loyaltyVC");
}

struct ConsentCase {
    const char* name;
    Reply reply;
    bool panelStays;
    std::string alert;
};

class HomeConsentTest : public HomeScreenTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(HomeConsentTest, ChoicesGoAsTextsAndOnlyAcceptanceClosesThePanel) {
    replyFarms(json::Json::array());
    json::Json refreshed = homeUser();
    // Only the refreshed record asks for the panel. The one stored by launchAs lacks the field, so
    // the panel appears only if the profile reply is acted on.
    refreshed["etkPopup"] = 1;
    replyProfile(refreshed);
    api().on("page/detail", Reply::envelope({{"page", {{"text", "<p>Aydınlatma metni</p>"}}}}));
    api().on("farmer/etk", GetParam().reply);
    launchAs(homeUser());
    auto screen = home();
    ASSERT_TRUE(screen);
    ASSERT_FALSE(screen->viewKVKK->isHidden());
    // A control that is not hidden may still be laid out past the screen's edge, out of a user's
    // reach, so the frames are checked too.
    for (const auto& control :
         std::vector<std::shared_ptr<ui::View>>{screen->radioETK3, screen->buttonAcceptKVKK})
        EXPECT_TRUE(liesWithin(*control, *screen->view())) << control->name() << " is cut off";
    const auto page = api().lastRequestFor("page/detail");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->queryValue("slug"), "kvkk");
    EXPECT_EQ(bodyText(*screen->webviewETK), "Aydınlatma metni");
    EXPECT_FALSE(screenshot("home_consent").empty());

    // The first and third choices are tapped and the second is left alone, which gives "1", "0"
    // and "1" for sms, email and advertising.
    screen->radioETK1->tap();
    screen->radioETK3->tap();
    screen->buttonAcceptKVKK->tap();
    settle();
    const auto sent = api().lastRequestFor("farmer/etk");
    ASSERT_TRUE(sent);
    const auto body = sent->jsonBody();
    ASSERT_TRUE(body);
    // A missing key would read as an empty text and fail, so the untouched choice has to be sent
    // as "0", not left out.
    EXPECT_EQ(body->value("etk-sms", ""), "1");
    EXPECT_EQ(body->value("etk-email", ""), "0");
    EXPECT_EQ(body->value("etk-advertising", ""), "1");
    EXPECT_EQ(screen->viewKVKK->isHidden(), !GetParam().panelStays);
    EXPECT_EQ(alertAsText(), GetParam().alert);
}

// Of the two errors in the refusal, the alert shows the text under etk and leaves out the one
// under x.
INSTANTIATE_TEST_SUITE_P(
    Replies, HomeConsentTest,
    ::testing::Values(
        ConsentCase{"Accepted", Reply::envelope(nullptr), false, ""},
        ConsentCase{"Refused",
                    Reply::json(200, {{"status", 400},
                                      {"errors", {{"etk", "Onay kaydedilemedi."}, {"x", "y"}}}}),
                    true, "Uyarı|Onay kaydedilemedi.|Tamam"}),
    CaseName{});

TEST_F(HomeScreenTest, ConsentPanelStaysHiddenWithoutTheRecordsRequest) {
    replyFarms(json::Json::array());
    replyProfile(homeUser());
    launchAs(homeUser());
    ASSERT_TRUE(home());
    EXPECT_TRUE(home()->viewKVKK->isHidden());
    EXPECT_EQ(count("page/detail"), 0);
}

// phone is a JSON value so that a row can give null as well as a text; without dialled, no call is
// attempted.
struct CallCase {
    const char* name;
    json::Json phone;
    std::string alert;
    std::optional<std::string> dialled;  // after "ARA", when offered
};

class HomeCallTest : public HomeScreenTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(HomeCallTest, CallPromptNamesTheContactOnlyWithANumber) {
    replyFarms(json::Json::array());
    json::Json record = homeUser();
    record["location"]["region"]["phonenumber"] = GetParam().phone;
    replyProfile(record);
    // The stored and the refreshed record carry the same phone, so neither can bring back the
    // default number of homeUser.
    launchAs(record);
    ASSERT_TRUE(home());
    home()->callPerson();
    settle();
    EXPECT_EQ(alertAsText(), GetParam().alert);
    EXPECT_EQ(alertAsText().find("null"), std::string::npos);
    if (GetParam().dialled) {
        ASSERT_TRUE(tapAlertButton("ARA"));
        settle();
        ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
        EXPECT_EQ(ui::Application::shared().openedURLs().back(), *GetParam().dialled);
    }
}

// The contact's name comes in capitals; the prompt writes it as a name, in Turkish.
TEST(HomeCallPromptTest, WritesTheContactsNameWithTurkishCapitals) {
    const json::Json record = {
        {"location",
         {{"region", {{"fullname", "İSMAİL YILDIZ"}, {"phonenumber", "0332 555 12 34"}}}}}};
    EXPECT_EQ(farm::ViewController::callPrompt(record),
              "Size en yakın Talvenco yetkilisi İsmail Yıldız aranacaktır. 0332 555 12 34 no'lu "
              "numara aransın mı?");
}

// The prompt keeps the number's spaces, while the tel: address drops them. A null, an empty text
// and a text with letters, '@' and '/' all end in the no-contact message, whose one button is
// "Tamam".
INSTANTIATE_TEST_SUITE_P(
    Contacts, HomeCallTest,
    ::testing::Values(
        CallCase{"WithPhone", "0332 555 12 34",
                 "Uyarı|Size en yakın Talvenco yetkilisi Mehmet Öztürk aranacaktır. 0332 555 12 "
                 "34 no'lu numara aransın mı?|ARA,İPTAL",
                 "tel:03325551234"},
        CallCase{"NullPhone", nullptr,
                 std::string("Uyarı|") + farm::ViewController::kNoContactMessage + "|Tamam",
                 std::nullopt},
        CallCase{"EmptyPhone", "",
                 std::string("Uyarı|") + farm::ViewController::kNoContactMessage + "|Tamam",
                 std::nullopt},
        CallCase{"PhoneNamingAHost", "0532@evil.example/x",
                 std::string("Uyarı|") + farm::ViewController::kNoContactMessage + "|Tamam",
                 std::nullopt}),
    CaseName{});

}  // namespace
}  // namespace vlm::testing
