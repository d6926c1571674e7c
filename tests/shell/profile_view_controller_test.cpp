/*
 * Opens the profile screen from the side menu against scripted replies and checks what it shows,
 * what it asks the server for and what it stores. The fixture registers default replies and a
 * signed-in user before the app starts; a test replaces a reply before the request that should get
 * it. openProfile() returns with the loads under way and openProfileAndWait() once they are
 * answered, which matters to tests that act in between. City choices go through choose() or
 * chooseCity(), the latter also passing the delay and waiting for the counties.
 */
#include "Velmorandi/shell/profile_view_controller.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "Velmorandi/api/stored_state.h"
#include "devserver/demo.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "platform/ui/button.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/app_harness.h"
#include "tests/support/case_name.h"

namespace vlm::testing {
namespace {

using devserver::Handler;
using devserver::Reply;
using devserver::Request;
using shell::ProfileViewController;

// How far tests move the clock after a city choice. If it were shorter than the screen's own
// delay, the counties request would not have been sent yet when the replies are waited for.
constexpr auto kCountiesDelay = std::chrono::milliseconds(500);
// A recognisable fake token a reply may carry; never printed.
constexpr const char* kReplyToken = "tok-REPLY-9f3b2c";

// Two cities of one name: the later entry's id is the one used.
json::Json cities() {
    return json::Json::array({{{"id", 6}, {"name", "Ankara"}},
                              {{"id", 41}, {"name", "Konya"}},
                              {{"id", 42}, {"name", "Konya"}},
                              {{"id", 35}, {"name", "İzmir"}}});
}

json::Json countiesOf(const std::string& cityId) {
    if (cityId == "42") {
        // Two entries share a name, so the id in the update request tells which of them the screen
        // took: 4203 is the later one.
        return json::Json::array({{{"id", 4201}, {"name", "Karatay"}},
                                  {{"id", 4202}, {"name", "Ereğli"}},
                                  {{"id", 4203}, {"name", "Ereğli"}}});
    }
    if (cityId == "6")
        return json::Json::array({{{"id", 601}, {"name", "Polatlı"}}});
    if (cityId == "35")
        return json::Json::array(
            {{{"id", 3501}, {"name", "Ödemiş"}}, {{"id", 3502}, {"name", "Tire"}}});
    // The first Konya, id 41, ends here as well, so a screen that asked with that id would be left
    // without counties.
    return json::Json::array();
}

Reply countiesReply(const Request& request) {
    // A request without cityId gets an empty list and not an error.
    return Reply::envelope({{"counties", countiesOf(request.queryValue("cityId").value_or(""))}});
}

json::Json profile() {
    // The ids match entries of cities() and countiesOf(), so the loaded profile agrees with the
    // lists offered on the screen.
    return {{"fullname", "Mehmet Yılmaz"},
            {"email", "mehmet@example.com"},
            {"location",
             {{"city", {{"id", 42}, {"name", "Konya"}}},
              {"county", {{"id", 4201}, {"name", "Karatay"}}}}}};
}

// Whether any file of folder holds text.
bool folderHolds(const std::string& folder, const std::string& text) {
    // The iterator throws if folder does not exist, so a wrong path fails the test and cannot pass
    // for "text not found".
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        if (bytes.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::string join(const std::vector<std::string>& texts) {
    std::string joined;
    // The comma depends on joined having text already, so an empty first name leaves no trace:
    // {"", "Tire"} gives "Tire".
    for (const auto& text : texts)
        joined += (joined.empty() ? "" : ",") + text;
    return joined;
}

// The profile screen opened from the side menu of a signed-in farmer.
class ProfileViewControllerTest : public AppHarness {
  protected:
    // The screen goes before the application, as it would with the app's content.
    void TearDown() override {
        screen.reset();
        AppHarness::TearDown();
    }

    void SetUp() override {
        AppHarness::SetUp();
        // Defaults for a complete profile. Calling api().on() again for the same command replaces
        // the reply, as several tests do.
        api().on("region/cities", Reply::envelope({{"cities", cities()}}));
        api().on("region/counties", Handler(countiesReply));
        api().on("farmer/profile", Reply::envelope(profile()));
        // Stored before launch(), because openProfile() goes straight to the menu and has no
        // sign-in step.
        storeSignedInUser(userRecord("farmer", {0, 1}));
    }

    // Chooses "Profilim" in the menu; the screen's loads are still on their way.
    void openProfile() {
        launch();
        // Rows count from 0: "Anasayfa" is row 0 and "Profilim" row 1.
        chooseMenuRow(1);
        ASSERT_EQ(topScreen(), ProfileViewController::kStoryboardIdentifier);
        screen = std::dynamic_pointer_cast<ProfileViewController>(content()->topViewController());
        ASSERT_TRUE(screen && screen->isViewLoaded());
    }

    void openProfileAndWait() {
        openProfile();
        waitForReplies();
    }

    // Until every request the screen sent has been answered and its callback has run.
    void waitForReplies() { settle(); }

    // Opens the list of button and chooses the row titled title, as a person would.
    void choose(const std::shared_ptr<ui::Button>& button, const std::string& title) {
        button->tap();
        // Both buttons put their list in this one field, so it is read after the tap.
        auto list = screen->dropDownCityCounty;
        ASSERT_TRUE(list) << "no list opened";
        // The search stops at the first match, so a title that occurs twice is chosen by its upper
        // row. For "Ereğli" that is the row of 4202, yet the update is expected to send 4203: the
        // screen goes by the name, not by the row.
        const auto found = std::find(list->list.begin(), list->list.end(), title);
        ASSERT_NE(found, list->list.end()) << title << " is not in " << join(list->list);
        list->table->selectRow({0, static_cast<int>(found - list->list.begin())});
    }

    // A city choice and the counties request it makes 0.5 s later, answered.
    void chooseCity(const std::string& city) {
        choose(screen->btnCity, city);
        // The county button takes no taps from the choice until the reply, which keeps a county of
        // the previous city from being picked for the new one.
        EXPECT_FALSE(screen->btnCounty->isUserInteractionEnabled());
        // The request leaves when this delay is over; waiting for replies without it would find
        // nothing to wait for.
        advance(kCountiesDelay);
        waitForReplies();
    }

    std::string countyTitles() const {
        std::vector<std::string> names;
        for (const auto& county : screen->arrCounties)
            names.push_back(county.value("name", ""));
        return join(names);
    }

    // The JSON body of the last request for command, its `bearer` checked against the stored
    // token and left out (so no token reaches the output).
    std::string lastBodyWithoutBearer(const std::string& command) {
        // With no request, or a body that is not JSON, the result is a sentence, so the caller's
        // comparison fails with a readable text instead of reading an empty optional.
        const auto request = api().lastRequestFor(command);
        auto body = request ? request->jsonBody() : std::nullopt;
        if (!body)
            return "no JSON " + command + " request";
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both tokens on failure. If no
        // token is stored the comparison is false, so a missing bearer is noticed too.
        EXPECT_TRUE(body->value("bearer", "") == api::storedToken());
        body->erase("bearer");
        return body->dump();
    }

    // Null until openProfile() has found the screen.
    std::shared_ptr<ProfileViewController> screen;
};

TEST_F(ProfileViewControllerTest, LoadShowsProfileAndAsksCountiesOfItsCityById) {
    openProfileAndWait();

    EXPECT_EQ(screen->txtName->text(), "Mehmet Yılmaz");
    EXPECT_EQ(screen->txtMail->text(), "mehmet@example.com");
    EXPECT_EQ(screen->txtCity->text(), "Konya");
    EXPECT_EQ(screen->btnCity->titleForState(ui::ControlState::Normal), "Konya");
    EXPECT_EQ(screen->txtCounty->text(), "Karatay");
    EXPECT_EQ(countyTitles(), "Karatay,Ereğli,Ereğli");
    EXPECT_TRUE(screen->btnCounty->isUserInteractionEnabled());
    // The id comes from the profile's own location; the name alone would not settle it, as two
    // cities are called Konya.
    const auto counties = api().lastRequestFor("region/counties");
    ASSERT_TRUE(counties);
    EXPECT_EQ(counties->queryValue("cityId"), "42");
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(content()->view()));
    ASSERT_TRUE(screen->bell);
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem, screen->bell->item());

    EXPECT_FALSE(screenshot("profile").empty());
    // Opens the list for the second picture; no row is chosen.
    screen->btnCounty->tap();
    EXPECT_FALSE(screenshot("profile-county-list").empty());
}

struct EmailCase {
    std::string name;
    // A missing key and a null value are different replies, so no value here stands for the first
    // and a JSON null for the second.
    std::optional<json::Json> email;  // none: the key is missing
    std::string shown;
};

void PrintTo(const EmailCase& tested, std::ostream* out) {
    *out << tested.name;
}

class ProfileEmailTest : public ProfileViewControllerTest,
                         public ::testing::WithParamInterface<EmailCase> {};

// The three replies have three effects on an address typed while the profile is loading: null
// leaves it, a missing key empties the field, and a text replaces it.
TEST_P(ProfileEmailTest, EmailFieldFollowsTheReply) {
    json::Json data = profile();
    // Erased first, so the case without a value really sends a reply without the key.
    data.erase("email");
    if (GetParam().email)
        data["email"] = *GetParam().email;
    api().on("farmer/profile", Reply::envelope(data));

    // Not openProfileAndWait(): the typing has to happen before the reply, or the reply could no
    // longer touch it and the cases would look alike.
    openProfile();
    screen->txtMail->type("yazilan@example.com");  // before the reply arrives
    waitForReplies();

    EXPECT_EQ(screen->txtMail->text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileEmailTest,
    ::testing::Values(EmailCase{"NullKeepsTheField", json::Json(nullptr), "yazilan@example.com"},
                      EmailCase{"MissingClearsTheField", std::nullopt, ""},
                      EmailCase{"TextReplacesTheField", json::Json("yeni@example.com"),
                                "yeni@example.com"}),
    vlm::testing::CaseName{});

TEST_F(ProfileViewControllerTest, NewCityEmptiesCountyAndUpdateAsksForCountyFirst) {
    openProfileAndWait();
    chooseCity("İzmir");

    EXPECT_EQ(screen->txtCity->text(), "İzmir");
    EXPECT_EQ(screen->txtCounty->text(), "");
    EXPECT_EQ(countyTitles(), "Ödemiş,Tire");
    EXPECT_EQ(api().lastRequestFor("region/counties")->queryValue("cityId"), "35");
    EXPECT_TRUE(screen->btnCounty->isUserInteractionEnabled());

    // Forgets the requests made so far, so the check below concerns what the update button sends.
    api().clearRequests();
    screen->btnUpdate->tap();
    // alertAsText() gives title, message and button joined by "|", and an empty text when no alert
    // is up.
    EXPECT_EQ(alertAsText(), "Uyarı|Önce ilçe seçiniz.|Tamam");
    EXPECT_TRUE(api().requestsFor("farmer/update-profile").empty());
}

TEST_F(ProfileViewControllerTest, CountyTapWithoutCountiesAsksForCityFirst) {
    // Without a location there is no city to ask counties for, so the load sends no counties
    // request and the county button has nothing to offer.
    api().on("farmer/profile", Reply::envelope({{"fullname", "Mehmet Yılmaz"}}));
    openProfileAndWait();
    EXPECT_EQ(screen->txtCity->text(), "");
    EXPECT_TRUE(api().requestsFor("region/counties").empty());

    screen->btnCounty->tap();

    EXPECT_EQ(alertAsText(), "Uyarı|Önce şehir seçiniz.|Tamam");
    EXPECT_FALSE(screen->dropDownCityCounty);
}

TEST_F(ProfileViewControllerTest, CountyTapWhileTheCityListIsOpenAsksForCityFirst) {
    api().on("farmer/profile", Reply::envelope({{"fullname", "Mehmet Yılmaz"}}));
    openProfileAndWait();
    screen->btnCity->tap();
    ASSERT_TRUE(screen->dropDownCityCounty);
    // The two buttons share one list field. The tap must close the open city list and ask for a
    // city, and must not leave that list up as if it held counties.
    screen->btnCounty->tap();
    EXPECT_EQ(alertAsText(), "Uyarı|Önce şehir seçiniz.|Tamam");
    EXPECT_FALSE(screen->dropDownCityCounty) << "the city list is closed";
}

TEST_F(ProfileViewControllerTest, SuccessfulUpdateStoresTheRecordWithoutTokenAndSaysSo) {
    json::Json record = userRecord("farmer", {0, 1});
    record["fullname"] = "Mehmet Can Yılmaz";
    // The reply carries a token beside the record. It must be dropped before the record is stored,
    // and must not replace the token the user signed in with.
    record["token"] = kReplyToken;
    api().on("farmer/update-profile", Reply::envelope(record));
    openProfileAndWait();

    screen->txtName->setText("Mehmet Can Yılmaz");
    choose(screen->btnCounty, "Ereğli");
    EXPECT_EQ(screen->txtCounty->text(), "Ereğli");
    // The body of this request is compared as text below, so the order of its keys and the county
    // id being a string, "4203", are part of what is checked.
    screen->btnUpdate->tap();
    waitForReplies();

    // The later of the two counties named "Ereğli".
    EXPECT_EQ(lastBodyWithoutBearer("farmer/update-profile"),
              R"({"email":"mehmet@example.com","countyId":"4203","fullname":"Mehmet Can Yılmaz"})");
    EXPECT_EQ(alertAsText(), "Başarılı|Profil bilgileriniz güncellendi.|Tamam");
    const auto stored = api::storedUserInfo();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value("fullname", ""), "Mehmet Can Yılmaz");
    EXPECT_FALSE(stored->contains("token"));
    // Searches the files of the data folder as well, since a token missing from the stored record
    // could still have been written elsewhere.
    EXPECT_FALSE(folderHolds(dataFolder(), kReplyToken)) << "the reply's token is kept nowhere";
    EXPECT_TRUE(api::storedToken() == "demo-token") << "the keychain keeps the signed-in token";
}

struct RefusalCase {
    std::string name;
    json::Json errors;
    std::string alert;
};

void PrintTo(const RefusalCase& tested, std::ostream* out) {
    *out << tested.name;
}

class ProfileRefusalTest : public ProfileViewControllerTest,
                           public ::testing::WithParamInterface<RefusalCase> {};

// The refusal is in the body, status 400 inside an HTTP 200 reply. The alert takes its message
// from the fullname error alone: an e-mail error is passed over, and without a name error the
// message is empty.
TEST_P(ProfileRefusalTest, RefusedUpdateShowsNameErrorAndKeepsEverything) {
    api().on("farmer/update-profile",
             Reply::json(200, {{"status", 400}, {"data", nullptr}, {"errors", GetParam().errors}}));
    // Taken before the screen opens, so neither loading the profile nor the refused update may
    // change the stored record.
    const auto before = api::storedUserInfo();
    openProfileAndWait();

    screen->txtName->setText("");
    screen->btnUpdate->tap();
    waitForReplies();

    EXPECT_EQ(alertAsText(), GetParam().alert);
    // The emptied name stays as the user left it; the refusal does not bring the old one back.
    EXPECT_EQ(screen->txtName->text(), "");
    EXPECT_EQ(screen->txtCounty->text(), "Karatay");
    EXPECT_EQ(api::storedUserInfo(), before);
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(content()->view()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRefusalTest,
    ::testing::Values(RefusalCase{"NameError",
                                  {{"email", "E-posta geçersiz."},
                                   {"fullname", "Ad soyad giriniz."}},
                                  "Uyarı|Ad soyad giriniz.|Tamam"},
                      RefusalCase{"NoNameError", {{"email", "E-posta geçersiz."}}, "Uyarı||Tamam"}),
    vlm::testing::CaseName{});

// Ankara's counties are held until released, so they arrive after İzmir was chosen and
// answered.
TEST_F(ProfileViewControllerTest, LateCountiesOfAnEarlierCityAreIgnored) {
    std::promise<void> release;
    // A shared future, so each call of the handler can wait on its own copy.
    std::shared_future<void> released = release.get_future().share();
    // Holds back the reply for city 6 and answers the others at once. The wait ends after 10 s, so
    // a release that never comes cannot hang the test.
    api().on("region/counties", Handler([released](const Request& request) {
                 if (request.queryValue("cityId") == "6")
                     released.wait_for(std::chrono::seconds(10));
                 return countiesReply(request);
             }));
    openProfileAndWait();

    choose(screen->btnCity, "Ankara");
    advance(kCountiesDelay);
    // Ankara's request must have reached the server before the next choice; otherwise no late
    // reply would exist and the test would prove nothing.
    ASSERT_TRUE(runUntil(
        [&] { return api().lastRequestFor("region/counties")->queryValue("cityId") == "6"; }));
    choose(screen->btnCity, "İzmir");
    advance(kCountiesDelay);
    // İzmir's counties have to be on screen before the release, which makes Ankara's reply the
    // last to arrive.
    ASSERT_TRUE(runUntil([&] { return countyTitles() == "Ödemiş,Tire"; }));

    release.set_value();
    waitForReplies();

    EXPECT_EQ(countyTitles(), "Ödemiş,Tire");
    EXPECT_EQ(screen->txtCity->text(), "İzmir");
    EXPECT_TRUE(screen->btnCounty->isUserInteractionEnabled());
    // The opened list is checked too, not just the stored counties, since it is what the user
    // picks from.
    screen->btnCounty->tap();
    ASSERT_TRUE(screen->dropDownCityCounty);
    EXPECT_EQ(join(screen->dropDownCityCounty->list), "Ödemiş,Tire");
}

// A choice made within the 0.5 s sends only the counties of the city on the button.
TEST_F(ProfileViewControllerTest, QuickSecondCityChoiceAsksOnlyItsCounties) {
    openProfileAndWait();
    // Drops the request for Konya's counties that the load made, so the count below covers the two
    // choices alone.
    api().clearRequests();

    // The clock does not move between the choices, so the second falls inside the first one's
    // delay and Ankara must never be asked for.
    choose(screen->btnCity, "Ankara");
    choose(screen->btnCity, "İzmir");
    advance(kCountiesDelay);
    waitForReplies();

    const auto requests = api().requestsFor("region/counties");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryValue("cityId"), "35");
    EXPECT_EQ(countyTitles(), "Ödemiş,Tire");
}

TEST_F(ProfileViewControllerTest, FailedCountiesRequestGivesTheCountyButtonBack) {
    openProfileAndWait();
    // Replaced after the load, so Konya's counties are on the screen when the failing request is
    // made.
    api().on("region/counties", Reply::html(500, "<html>hata</html>"));

    chooseCity("Ankara");

    EXPECT_TRUE(screen->btnCounty->isUserInteractionEnabled());
    EXPECT_EQ(screen->txtCounty->text(), "");
    // A city is chosen, yet the alert asks for one: the button goes by whether there are counties
    // to show, and after the failure there are none.
    screen->btnCounty->tap();
    EXPECT_EQ(alertAsText(), "Uyarı|Önce şehir seçiniz.|Tamam") << "Konya's counties are gone";
}

// Against the demo data of the executable: the record of the update reply is a whole user
// record, so the side menu built from it still has its rows.
TEST_F(ProfileViewControllerTest, DemoUpdateStoresAWholeUserRecord) {
    // These replies take over from the fixture's for the commands they cover, so they are
    // installed before the screen sends its first request.
    devserver::installSignInDemo(api().server());
    devserver::installAccountDemo(api().server());
    openProfileAndWait();

    choose(screen->btnCounty, "Ereğli");
    screen->btnUpdate->tap();
    waitForReplies();

    EXPECT_EQ(alertAsText(), "Başarılı|Profil bilgileriniz güncellendi.|Tamam");
    const auto stored = api::storedUserInfo();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value("type", ""), "farmer");
    // Builds the menu again from the stored record. A record with missing parts would show here as
    // missing rows.
    menu()->checkMenuList();
    EXPECT_TRUE(menuRowsAsText().starts_with("Anasayfa\nProfilim\nTarlalarım\n"))
        << menuRowsAsText();
}

}  // namespace
}  // namespace vlm::testing
