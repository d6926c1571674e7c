/*
 * Runs the grant screens against a scripted local server and checks both what the person sees and
 * what is sent. SetUp scripts the replies, and the fixture's helpers then build on one another:
 * openGrants leads to searchMaize, that to openFirstGrant, that to openFirstDocument, so a test
 * joins the path at the depth it needs. Replies must be scripted before the step that requests
 * them, which is why some tests replace one before opening a screen and others after. Flags such
 * as isSearching and isDownloading are read right after a tap, before settle lets the answer in.
 * The permission to send mail and the list of opened addresses are shared beyond one test, so the
 * first is reset in TearDown and the second compared by size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Velmorandi/farm/grant_collection_view_cell.h"
#include "Velmorandi/farm/grant_detail_view_controller.h"
#include "Velmorandi/farm/grant_doc_detail_view_controller.h"
#include "Velmorandi/farm/grant_docs_view_controller.h"
#include "Velmorandi/farm/grant_values.h"
#include "Velmorandi/farm/grant_view_controller.h"
#include "devserver/demo/demo_pdf.h"
#include "platform/ui/application.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/navigation_controller.h"
#include "tests/farm/home_screen_fixture.h"
#include "tests/support/screen_text.h"

// The grant search, a grant, its documents and the mail of one, driven as a person does.
namespace vlm::testing {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;

// One grant record as the server sends it. The files go in as given, so nullptr makes a grant
// whose FileList is null. The text carries tags and a script on purpose: the screens must show
// "Yatırımlara %50 hibe." with neither the markup nor "x()".
json::Json grant(const std::string& name, const json::Json& files) {
    return {{"GrantSupportName", name},
            {"TypeName", "Hibe"},
            {"EndDateStr", "31.01.2027"},
            {"SMSTemplateName", "<p>Yatırımlara <b>%50</b> hibe.</p><script>x()</script>"},
            {"FileList", files}};
}

class GrantScreensTest : public HomeScreenTest {
  protected:
    void SetUp() override {
        HomeScreenTest::SetUp();
        // A static switch that outlives the fixture; TearDown hands it back by setting nullopt.
        ui::MailComposeViewController::setCanSendMailForTesting(true);
        replyFarms(json::Json::array());
        replyProfile(farmer());
        api().on("weather/weather-json", Reply::envelope(json::Json::array()));
        // Two cities of one name: the find functions take the first, the counties request
        // the last.
        api().on(
            "region/cities",
            Reply::envelope({{"cities", json::Json::array({{{"id", 42}, {"name", "Konya"}},
                                                           {{"id", 6}, {"name", "Ankara"}},
                                                           {{"id", 142}, {"name", "Konya"}}})}}));
        // City 6 gets Polatlı, and other values, a missing cityId included, get the second list.
        // Karatay is in it twice, as 4201 and 4299, so the id that a search sends tells which of
        // the two entries was taken.
        api().on("region/counties", devserver::Handler([](const devserver::Request& request) {
                     const auto city = request.queryValue("cityId").value_or("");
                     json::Json counties =
                         city == "6" ? json::Json::array({{{"id", 601}, {"name", "Polatlı"}}})
                                     : json::Json::array({{{"id", 4201}, {"name", "Karatay"}},
                                                          {{"id", 4299}, {"name", "Karatay"}},
                                                          {{"id", 4202}, {"name", "Ereğli"}}});
                     return Reply::envelope({{"counties", counties}});
                 }));
        api().on(
            "produces",
            Reply::envelope({{"produces", json::Json::array({{{"id", 1}, {"name", "Buğday"}},
                                                             {{"id", 3}, {"name", "Mısır"}}})}}));
        // Document addresses start with the test server's own root, which the document screen
        // accepts. An address elsewhere is refused, as the last test of this fixture shows.
        const std::string root = api().server().rootAddress();
        documents = json::Json::array(
            {{{"ConstantValue", "Başvuru Formu"}, {"AppendixA", root + "/docs/form.pdf"}},
             {{"ConstantValue", "Proje Özeti"}, {"AppendixA", root + "/docs/ozet.pdf"}},
             {{"ConstantValue", "Taahhütname"}, {"AppendixA", root + "/docs/taahhut.pdf"}}});
        pdf = devserver::demoPdf("Başvuru Formu", {"Ad Soyad:"});
        // Just the first document has a body to serve; the other two exist to fill rows of the
        // document list.
        api()->onPath("/docs/form.pdf", Reply::bytes(pdf, "application/pdf"));
        // Item 0 has three documents and item 1 has a null list. Tests pick their case by that
        // position.
        api().on("agridata/grants",
                 Reply::envelope({{"grants", json::Json::array({grant("Kırsal Kalkınma", documents),
                                                                grant("Genç Çiftçi", nullptr)})}}));
    }
    void TearDown() override {
        ui::MailComposeViewController::setCanSendMailForTesting(std::nullopt);
        HomeScreenTest::TearDown();
    }

    // The signed-in user with a mail address, which later becomes the recipient, and the city
    // Konya under id 42. The county is the one homeUser() already carries.
    static json::Json farmer() {
        json::Json record = homeUser();
        record["email"] = "ayse@example.com";
        record["location"]["city"] = {{"id", 42}, {"name", "Konya"}};
        return record;
    }

    // Signs in, opens the grant screen from the menu and waits for the transition, since top()
    // would otherwise be read too early. The cast gives null when another screen is on top, so
    // callers must check the result.
    std::shared_ptr<farm::GrantViewController> openGrants(const json::Json& record = farmer()) {
        launchAs(record);
        EXPECT_TRUE(shell::showAsContent(*menu(), "grantVC"));
        advanceAndSettle(kContentTransition);
        return std::dynamic_pointer_cast<farm::GrantViewController>(top());
    }

    // Covers pushed screens alone. The document screen is presented over the navigation
    // controller, so it is reached through presented() instead.
    std::shared_ptr<ui::ViewController> top() const {
        auto navigation = content();
        return navigation ? navigation->topViewController() : nullptr;
    }

    // Opens the list behind a button and selects the row with the given title. A title listed
    // twice resolves to its first row. The ASSERT macros leave this helper but not the calling
    // test, which carries on with nothing chosen.
    void choose(farm::GrantViewController& screen, const std::shared_ptr<ui::Button>& button,
                const std::string& title) {
        button->tap();
        auto list = screen.dropDown;
        ASSERT_TRUE(list) << "no list opened";
        const auto found = std::find(list->list.begin(), list->list.end(), title);
        ASSERT_NE(found, list->list.end()) << title;
        list->table->selectRow({0, static_cast<int>(found - list->list.begin())});
    }

    static std::string title(const std::shared_ptr<ui::Button>& button) {
        return button->titleForState(ui::ControlState::Normal);
    }

    // A search for maize in the farmer's county, answered; the screen afterwards.
    std::shared_ptr<farm::GrantViewController> searchMaize() {
        auto screen = openGrants();
        // ASSERT macros need a function that returns void, so the helpers that return a screen
        // record the failure with EXPECT and then hand back null.
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        choose(*screen, screen->btnProduct, "Mısır");
        screen->btnSearch->tap();
        settle();
        return screen;
    }

    // Selects item 0, "Kırsal Kalkınma", the grant that has documents. The second of waiting lets
    // the new screen arrive before top() is read.
    std::shared_ptr<farm::GrantDetailViewController> openFirstGrant() {
        auto screen = searchMaize();
        if (!screen)
            return nullptr;
        screen->collGrant->selectItem({0, 0});
        advanceAndSettle(1s);
        return std::dynamic_pointer_cast<farm::GrantDetailViewController>(top());
    }

    // Goes on from the grant through its document list to row 0, "Başvuru Formu". Null means that
    // a step on the way did not reach its screen.
    std::shared_ptr<farm::GrantDocDetailViewController> openFirstDocument() {
        auto detail = openFirstGrant();
        EXPECT_TRUE(detail);
        if (!detail)
            return nullptr;
        detail->btnDocs->tap();
        advanceAndSettle(1s);
        auto docs = std::dynamic_pointer_cast<farm::GrantDocsViewController>(top());
        EXPECT_TRUE(docs);
        if (!docs)
            return nullptr;
        docs->tblDocs->selectRow({0, 0});
        advanceAndSettle(1s);
        return std::dynamic_pointer_cast<farm::GrantDocDetailViewController>(presented());
    }

    // The alert over whatever is on top (the document screen is itself presented).
    std::string topAlertText() const {
        // The qualified name picks the namespace's function that takes an alert; the tests call
        // the form without arguments for alerts over the home screens.
        return vlm::testing::alertAsText(
            std::dynamic_pointer_cast<ui::AlertController>(window()->topPresentedViewController())
                .get());
    }
    // Dismisses through the presenter, so the alert goes and the document screen under it stays.
    // Tests that provoke two alerts in a row need this, or the second check could read the first
    // alert again.
    void closeTopAlert() {
        auto alert =
            std::dynamic_pointer_cast<ui::AlertController>(window()->topPresentedViewController());
        ASSERT_TRUE(alert);
        alert->presentingViewController()->dismissViewController(false);
        runPending();
    }

    // Entries of a title (ConstantValue) and an address (AppendixA). The grants reply holds its
    // own copy from SetUp, so a test that edits an entry must script that reply again.
    json::Json documents;
    std::string pdf;
};

TEST_F(GrantScreensTest, FarmerStartsWithCityAndCountyAndFindsGrantsForACrop) {
    auto screen = openGrants();
    ASSERT_TRUE(screen);
    EXPECT_EQ(title(screen->btnCity), "Konya");
    EXPECT_EQ(title(screen->btnCounty), "Karatay");
    const auto counties = api().lastRequestFor("region/counties");
    ASSERT_TRUE(counties);
    // The user's record says 42, yet the request carries 142, the id of the last city named Konya.
    EXPECT_EQ(counties->queryValue("cityId"), "142");
    EXPECT_EQ(title(screen->btnCounty), "Karatay");
    EXPECT_TRUE(screen->btnCounty->isUserInteractionEnabled());
    const auto produces = api().lastRequestFor("produces");
    ASSERT_TRUE(produces);
    EXPECT_EQ(produces->queryValue("farmerprio"), "1");
    EXPECT_TRUE(screen->btnProduct->isUserInteractionEnabled());

    screen->btnSearch->tap();
    EXPECT_EQ(alertAsText(), "Uyarı|Hibe Desteği sorgulamak için ürün seçmelisiniz.|Tamam");
    ASSERT_TRUE(tapAlertButton("Tamam"));
    // The crop check comes before the network: with no crop chosen, no search may have gone out.
    EXPECT_FALSE(api().lastRequestFor("agridata/grants"));

    choose(*screen, screen->btnProduct, "Mısır");
    EXPECT_EQ(title(screen->btnProduct), "Mısır");
    screen->btnSearch->tap();
    // Holds just between the tap and the answer, so it has to be read before settle.
    EXPECT_TRUE(screen->isSearching());
    settle();
    EXPECT_FALSE(screen->isSearching());
    const auto sent = api().lastRequestFor("agridata/grants");
    ASSERT_TRUE(sent);
    // The search takes the first match by name: 42 rather than 142 for Konya, and 4201 rather than
    // 4299 for Karatay. Reading ids the other way round would change both values.
    EXPECT_EQ(sent->queryValue("city"), "42");
    EXPECT_EQ(sent->queryValue("county"), "4201");
    EXPECT_EQ(sent->queryValue("produce"), "3");
    ASSERT_EQ(screen->collGrant->numberOfItems(0), 2);
    EXPECT_FALSE(screen->collGrant->isHidden());
    auto card = std::dynamic_pointer_cast<farm::GrantCollectionViewCell>(
        screen->collGrant->cellForItem({0, 0}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->lblTitle->text(), "Kırsal Kalkınma");
    EXPECT_EQ(card->lblType->text(), "Destek Tipi: Hibe");
    // The card pads its date with two spaces on both sides; the detail screen shows the same date
    // without them.
    EXPECT_EQ(card->lblDate->text(), "  Son Başvuru Tarihi: 31.01.2027  ");
    EXPECT_EQ(card->lblText->text(), "Yatırımlara %50 hibe.");
    ASSERT_TRUE(card->lblText->attributedText());
    advanceAndSettle(1s);
    EXPECT_FALSE(screenshot("grant_list").empty());
}

// With no city in the record both buttons keep their prompts and no counties are requested. The
// alerts then follow in a fixed order: crop first, county second, and the county button itself
// asks for a city.
TEST_F(GrantScreensTest, ChecksTheCropBeforeTheCountyAndUsersWithoutARecordChooseACity) {
    json::Json dealer = userRecord("dealer", {12});
    auto screen = openGrants(dealer);
    ASSERT_TRUE(screen);
    EXPECT_EQ(title(screen->btnCity), "İl Seçiniz");
    EXPECT_EQ(title(screen->btnCounty), "İlçe Seçiniz");
    EXPECT_FALSE(api().lastRequestFor("region/counties"));
    // Crop and county are both missing here, and the alert names the crop.
    screen->btnSearch->tap();
    EXPECT_EQ(alertAsText(), "Uyarı|Hibe Desteği sorgulamak için ürün seçmelisiniz.|Tamam");
    ASSERT_TRUE(tapAlertButton("Tamam"));
    choose(*screen, screen->btnProduct, "Buğday");
    screen->btnSearch->tap();
    EXPECT_EQ(alertAsText(), "Uyarı|Hibe Desteği sorgulamak için ilçe seçmelisiniz.|Tamam");
    ASSERT_TRUE(tapAlertButton("Tamam"));
    screen->btnCounty->tap();
    EXPECT_EQ(alertAsText(), "Uyarı|Önce şehir seçiniz.|Tamam");
    ASSERT_TRUE(tapAlertButton("Tamam"));

    choose(*screen, screen->btnCity, "Ankara");
    // Choosing a city locks the county button until its counties are in, so an old county cannot
    // be picked for the new city. The check must come before time is advanced.
    EXPECT_FALSE(screen->btnCounty->isUserInteractionEnabled());
    advanceAndSettle(500ms);
    EXPECT_EQ(api().lastRequestFor("region/counties")->queryValue("cityId"), "6");
    EXPECT_TRUE(screen->btnCounty->isUserInteractionEnabled());
    choose(*screen, screen->btnCounty, "Polatlı");
    screen->btnSearch->tap();
    settle();
    const auto sent = api().lastRequestFor("agridata/grants");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue("city"), "6");
    // The ids belong to the chosen names: Ankara 6, Polatlı 601, Buğday 1.
    EXPECT_EQ(sent->queryValue("county"), "601");
    EXPECT_EQ(sent->queryValue("produce"), "1");
}

TEST_F(GrantScreensTest, CountiesOfACityNoLongerChosenAreIgnoredAndAFailureGivesTheButtonBack) {
    auto screen = openGrants();
    ASSERT_TRUE(screen);
    // Replaced after the screen has opened, so the first load still used the reply from SetUp.
    // Ankara's answer is held back by 400 ms while Konya's comes without delay, which lets the
    // older request finish last.
    api().on(
        "region/counties", devserver::Handler([](const devserver::Request& request) {
            if (request.queryValue("cityId") == "6")
                return Reply::envelope(
                           {{"counties", json::Json::array({{{"id", 601}, {"name", "Polatlı"}}})}})
                    .withDelay(400ms);
            return Reply::envelope(
                {{"counties", json::Json::array({{{"id", 4202}, {"name", "Ereğli"}}})}});
        }));
    choose(*screen, screen->btnCity, "Ankara");
    advance(500ms);
    choose(*screen, screen->btnCity, "Konya");
    // A new city puts the county title back to its prompt at once, without waiting for the
    // counties.
    EXPECT_EQ(title(screen->btnCounty), "İlçe Seçiniz");
    advanceAndSettle(500ms);
    // Gives Ankara's delayed answer its chance to arrive. Had it been accepted, the list would
    // hold Polatlı instead of Ereğli.
    settle();
    ASSERT_EQ(screen->arrCounties.size(), 1u);
    EXPECT_EQ(screen->arrCounties[0].value("name", ""), "Ereğli");

    // A dropped connection must unlock the button again, or the person could not retry. The list
    // ends up empty, so Konya's Ereğli is not offered under Ankara.
    api().on("region/counties", Reply::dropped());
    choose(*screen, screen->btnCity, "Ankara");
    EXPECT_FALSE(screen->btnCounty->isUserInteractionEnabled());
    advanceAndSettle(500ms);
    EXPECT_TRUE(screen->btnCounty->isUserInteractionEnabled());
    EXPECT_TRUE(screen->arrCounties.empty());
}

TEST_F(GrantScreensTest, FailedCropsAndCitiesLeaveTheButtonsToTryAgain) {
    // Both failures are scripted before opening because the screen loads crops and cities by
    // itself as it opens.
    api().on("produces", Reply::dropped());
    api().on("region/cities", Reply::dropped());
    auto screen = openGrants();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->btnProduct->isUserInteractionEnabled());
    api().on("produces",
             Reply::envelope({{"produces", json::Json::array({{{"id", 1}, {"name", "Buğday"}}})}}));
    api().on("region/cities",
             Reply::envelope({{"cities", json::Json::array({{{"id", 42}, {"name", "Konya"}}})}}));
    // With no crops loaded, a tap requests them again instead of leaving the button dead; the city
    // button does the same below. The later choose() taps once more and finds the list filled.
    screen->btnProduct->tap();
    settle();
    EXPECT_EQ(screen->arrProducts.size(), 1u);
    screen->btnCity->tap();
    settle();
    EXPECT_EQ(screen->arrCities.size(), 1u);
    choose(*screen, screen->btnProduct, "Buğday");
    EXPECT_EQ(title(screen->btnProduct), "Buğday");
}

// Sends six different answers to one screen in turn. Each alert is closed before the next search,
// and what the previous answer left behind is part of the next check.
TEST_F(GrantScreensTest, RefusalsFailuresAndEmptyAnswers) {
    auto screen = searchMaize();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->collGrant->numberOfItems(0), 2);

    // The refusal travels as HTTP 200 with status 400 inside the body, so the screen has to look
    // at the content. The text comes from errors and is shown as it is.
    api().on("agridata/grants",
             Reply::json(200, {{"status", 400},
                               {"data", nullptr},
                               {"errors", {{"produce", "Bu ürün için destek yok."}}}}));
    screen->btnSearch->tap();
    settle();
    EXPECT_EQ(alertAsText(), "Uyarı|Bu ürün için destek yok.|Tamam");
    ASSERT_TRUE(tapAlertButton("Tamam"));
    // A refusal empties the two earlier cards but leaves the collection visible.
    EXPECT_EQ(screen->collGrant->numberOfItems(0), 0);
    EXPECT_FALSE(screen->collGrant->isHidden());
    EXPECT_FALSE(screen->isSearching());

    // With no text in errors, the app's own failure message takes its place.
    api().on(
        "agridata/grants",
        Reply::json(200, {{"status", 400}, {"data", nullptr}, {"errors", json::Json::array()}}));
    screen->btnSearch->tap();
    settle();
    EXPECT_EQ(alertAsText(), std::string("Uyarı|") + farm::kGrantSearchFailedMessage + "|Tamam");
    ASSERT_TRUE(tapAlertButton("Tamam"));

    // Null grants hide the collection and raise no alert, whereas the empty array in the next step
    // shows it with no cards. The two replies must not be treated alike.
    api().on("agridata/grants", Reply::envelope({{"grants", nullptr}}));
    screen->btnSearch->tap();
    settle();
    EXPECT_TRUE(screen->collGrant->isHidden());
    EXPECT_FALSE(presentedAlert());

    api().on("agridata/grants", Reply::envelope({{"grants", json::Json::array()}}));
    screen->btnSearch->tap();
    settle();
    EXPECT_FALSE(screen->collGrant->isHidden());
    EXPECT_EQ(screen->collGrant->numberOfItems(0), 0);

    // Puts one card on screen first, so the zero after the dropped connection proves that the
    // failure cleared it.
    api().on("agridata/grants",
             Reply::envelope({{"grants", json::Json::array({grant("A", nullptr)})}}));
    screen->btnSearch->tap();
    settle();
    ASSERT_EQ(screen->collGrant->numberOfItems(0), 1);
    api().on("agridata/grants", Reply::dropped());
    screen->btnSearch->tap();
    settle();
    EXPECT_FALSE(screen->isSearching());
    EXPECT_EQ(screen->collGrant->numberOfItems(0), 0);
    EXPECT_EQ(alertAsText(), std::string("Uyarı|") + farm::kGrantSearchFailedMessage + "|Tamam");
}

// The title is neither the prompt nor a listed county, so the county check passes but no id is
// found. The search still goes out, with the city and without a county parameter.
TEST_F(GrantScreensTest, ACountyTitleWithoutAnEntrySearchesWithoutCounty) {
    json::Json record = farmer();
    record["location"]["county"]["name"] = "Bilinmeyen";
    // SetUp scripted the profile with farmer(), so it is replaced by the same changed record that
    // signs in.
    replyProfile(record);
    auto screen = openGrants(record);
    ASSERT_TRUE(screen);
    choose(*screen, screen->btnProduct, "Buğday");
    screen->btnSearch->tap();
    settle();
    const auto sent = api().lastRequestFor("agridata/grants");
    ASSERT_TRUE(sent);
    EXPECT_FALSE(sent->queryValue("county"));
    EXPECT_EQ(sent->queryValue("city"), "42");
}

TEST_F(GrantScreensTest, GrantDetailShowsItsTextsAndItsDocuments) {
    auto detail = openFirstGrant();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->lblTitle->text(), "Kırsal Kalkınma");
    EXPECT_EQ(detail->lblType->text(), "Destek Tipi: Hibe");
    EXPECT_EQ(detail->lblDate->text(), "Son Başvuru Tarihi: 31.01.2027");
    EXPECT_EQ(detail->txtContent->text(), "Yatırımlara %50 hibe.");
    ASSERT_TRUE(detail->txtContent->attributedText());
    EXPECT_FALSE(detail->viewTitle->layer().gradients.empty());
    EXPECT_FALSE(screenshot("grant_detail").empty());

    detail->btnDocs->tap();
    advanceAndSettle(1s);
    auto docs = std::dynamic_pointer_cast<farm::GrantDocsViewController>(top());
    ASSERT_TRUE(docs);
    EXPECT_EQ(docs->navigationItem().title, "Başvuru Belgeleri");
    ASSERT_EQ(docs->tblDocs->numberOfRows(0), 3);
    for (int row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<farm::GrantDocsTableViewCell>(
            docs->tblDocs->cellForRow({0, row}));
        ASSERT_TRUE(cell);
        // Rows keep the order of FileList, so the row number is also the index into documents.
        EXPECT_EQ(cell->lblTitle->text(),
                  documents[static_cast<std::size_t>(row)]["ConstantValue"]);
    }
}

TEST_F(GrantScreensTest, AGrantWithoutDocumentsSaysSoAndStays) {
    auto screen = searchMaize();
    ASSERT_TRUE(screen);
    // Item 1 is "Genç Çiftçi", whose FileList is null.
    screen->collGrant->selectItem({0, 1});
    advanceAndSettle(1s);
    auto detail = std::dynamic_pointer_cast<farm::GrantDetailViewController>(top());
    ASSERT_TRUE(detail);
    detail->btnDocs->tap();
    EXPECT_EQ(alertAsText(), "Uyarı|Belge bulunamadı.|Tamam");
    ASSERT_TRUE(tapAlertButton("Tamam"));
    advanceAndSettle(1s);
    // Compared after another second, so a document list still on its way would have become the top
    // screen by now.
    EXPECT_EQ(top(), detail);
}

TEST_F(GrantScreensTest, ADocumentIsMailedAsAnAttachmentAndStaysOnScreen) {
    auto document = openFirstDocument();
    ASSERT_TRUE(document);
    EXPECT_EQ(document->navBar->topItem().title, "Başvuru Formu");
    // The page is given up to 60 seconds to finish loading, so the download that follows is not
    // mixed with it.
    EXPECT_TRUE(runUntil([&] { return !document->isLoading(); }, 60s));
    document->sendMail();
    // The flag is set within sendMail() itself; after settle it must be off again.
    EXPECT_TRUE(document->isDownloading());
    settle();
    advanceAndSettle(1s);
    EXPECT_FALSE(document->isDownloading());
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_FALSE(opened.empty());
    const std::string mail = opened.back();
    // The recipient is the user's own address from farmer() and the subject is the document's
    // title. It is percent-encoded as UTF-8, so "ş" becomes %C5%9F and the space %20.
    EXPECT_TRUE(mail.starts_with("mailto:ayse@example.com?subject=Ba%C5%9Fvuru%20Formu")) << mail;
    const auto attach = mail.find("&attach=");
    ASSERT_NE(attach, std::string::npos) << mail;
    // The attachment is called grantdoc.pdf although the address ended in form.pdf.
    EXPECT_NE(mail.find("grantdoc.pdf"), std::string::npos);
    advanceAndSettle(1s);
    // Nothing is left over the document, and the document itself is still presented.
    EXPECT_FALSE(document->presentedViewController());
    EXPECT_EQ(presented(), document);
}

TEST_F(GrantScreensTest, NoMailAccountDownloadsNothing) {
    auto document = openFirstDocument();
    ASSERT_TRUE(document);
    // The page must have finished loading before the requests are cleared, or its own fetch could
    // be counted as a download.
    settle();
    ui::MailComposeViewController::setCanSendMailForTesting(false);
    api().clearRequests();
    document->sendMail();
    EXPECT_FALSE(document->isDownloading());
    settle();
    // The mail check runs before the download: without an account no request leaves the app.
    EXPECT_TRUE(api().requests().empty());
    EXPECT_EQ(topAlertText(), "Uyarı|Mail hesabınız telefonunuza kurulu değildir.|Tamam");
}

TEST_F(GrantScreensTest, AFailedOrOversizedDownloadSaysSoAndAttachesNothing) {
    auto document = openFirstDocument();
    ASSERT_TRUE(document);
    settle();
    // The list of opened addresses belongs to the shared application, so the test compares its
    // size before and after instead of expecting it to be empty.
    const std::size_t before = ui::Application::shared().openedURLs().size();
    // One byte above the limit, the smallest size that must be refused. It replaces the reply
    // after the document was opened, so the page itself loaded the normal file.
    api()->onPath("/docs/form.pdf", Reply::bytes(std::string(farm::kMaxGrantDocumentBytes + 1, 'x'),
                                                 "application/pdf"));
    document->sendMail();
    settle();
    advanceAndSettle(1s);
    EXPECT_FALSE(document->isDownloading());
    EXPECT_EQ(topAlertText(),
              std::string("Uyarı|") + farm::kDocumentDownloadFailedMessage + "|Tamam");
    closeTopAlert();
    api()->onPath("/docs/form.pdf", Reply::dropped());
    document->sendMail();
    settle();
    advanceAndSettle(1s);
    EXPECT_EQ(topAlertText(),
              std::string("Uyarı|") + farm::kDocumentDownloadFailedMessage + "|Tamam");
    closeTopAlert();
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), before);
}

TEST_F(GrantScreensTest, ADocumentAddressOutsideTheGateIsNeitherShownNorDownloaded) {
    // Changing the entry is not enough, because the reply from SetUp was built from the old one.
    // The new reply has to be in place before openFirstDocument() searches.
    documents[0]["AppendixA"] = "http://10.0.0.8/form.pdf";
    api().on(
        "agridata/grants",
        Reply::envelope({{"grants", json::Json::array({grant("Kırsal Kalkınma", documents)})}}));
    auto document = openFirstDocument();
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->isLoading());
    EXPECT_FALSE(document->lblUnavailable->isHidden());
    document->sendMail();
    // Refused on the spot: no download starts, and the alert is up without waiting for an answer.
    EXPECT_FALSE(document->isDownloading());
    EXPECT_EQ(topAlertText(),
              std::string("Uyarı|") + farm::kDocumentDownloadFailedMessage + "|Tamam");
}

}  // namespace
}  // namespace vlm::testing
