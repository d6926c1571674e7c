/*
 * Runs the crop detail screen in a launched app against a stub server, from the first load through
 * changing the period to opening a disease document. Tests register replies first, then openCrop
 * launches the app and presents the screen, whose request for periods fills the timeline and the
 * card lists. The app's clock is moved by hand, so the delayed scroll and the flashing scroll bars
 * can be checked to the millisecond. Document pages come from the same server, but tests wait for
 * them with runUntil because a web view loads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "Velmorandi/farm/document_view_controller.h"
#include "Velmorandi/farm/period_collection_view_cell.h"
#include "Velmorandi/farm/pests_collection_view_cell.h"
#include "Velmorandi/farm/product_detail_view_controller.h"
#include "devserver/demo.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/storyboard.h"
#include "tests/support/app_harness.h"
#include "tests/support/case_name.h"

namespace vlm::farm {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;
using json::Json;
using testing::PrintTo;

Json period(int id, const char* name) {
    return {{"id", id}, {"name", name}, {"image", nullptr}};
}

// path decides which document the card opens. The products list is empty, as these tests look at
// cards and not at logos.
Json card(const char* name, const std::string& path) {
    return {{"name", name}, {"image", nullptr}, {"path", path}, {"aps", Json::array()}};
}

// Periods 3 to 6 (and 7, 8 for a longer timeline), current as given; no weeds, one pest,
// and diseases from two groups.
Json periodsData(int current, bool longer = false) {
    // Ids start at 3, so item n of the timeline has id n + 3; the tests tap by item and expect the
    // id in the request.
    Json periods = {period(3, "Çimlenme"), period(4, "Kardeşlenme"), period(5, "Sapa Kalkma"),
                    period(6, "Başaklanma")};
    // The two extra periods widen the timeline, so that centring a middle item is not cut short by
    // the end of the content.
    if (longer) {
        periods.push_back(period(7, "Süt Olumu"));
        periods.push_back(period(8, "Hasat"));
    }
    // The order of the groups matters: the path test replaces the data at index 1, the diseases.
    // No group for weeds is sent, which leaves that list empty.
    return {{"periodId", current},
            {"periods", periods},
            {"pests",
             {{{"name", "Zararlı Canlılar"}, {"data", {card("Süne", "/bitki-sagligi/sune")}}},
              {{"name", "Hastalıklar"},
               {"data",
                {card("Sarı Pas", "/bitki-sagligi/sari-pas"),
                 card("Septorya Yaprak Lekesi", "/bitki-sagligi/septorya")}}},
              {{"name", "Böcekler"}, {"data", {card("Trips", "/bitki-sagligi/trips")}}}}}};
}

const char* const kDocumentPage =
    "<html><body><h2>Septorya Yaprak Lekesi</h2><p>Belirtiler.</p></body></html>";

class CropDetailTest : public testing::AppHarness {
  protected:
    // The user is stored here, but the launch is left to openCrop, so a test can register its
    // replies before the app makes a request.
    void SetUp() override {
        AppHarness::SetUp();
        storeSignedInUser(userRecord("farmer", {0, 1}));
    }

    // Opens the crop detail of a field over the home screen, as its segue does.
    std::shared_ptr<ProductDetailViewController> openCrop(const Json& image = nullptr) {
        launch();
        settle();
        auto screen = std::dynamic_pointer_cast<ProductDetailViewController>(
            ui::Storyboard::named("Main")->instantiateViewController(
                ProductDetailViewController::kStoryboardIdentifier));
        EXPECT_TRUE(screen);
        // Set before the screen is presented, because the request for periods carries this id and
        // the title is built from the name.
        screen->setObjectID(7);
        screen->setProduceName("Buğday");
        screen->setProduceImage(image);
        content()->topViewController()->presentViewController(screen, true);
        // Lets the first reply arrive. The timing tests count their milliseconds from the moment
        // openCrop returns.
        settle();
        return screen;
    }

    // The timeline's items as "name:place" (earlier "-", current "*", later "+").
    static std::string timelineAsText(ProductDetailViewController& screen) {
        std::string text;
        // Asks for the cells item by item instead of reading the ones on screen, so items scrolled
        // out of view are included.
        for (int item = 0; item < screen.collPeriods->numberOfItems(0); ++item) {
            auto cell = std::dynamic_pointer_cast<PeriodCollectionViewCell>(
                screen.collPeriods->cellForItem({0, item}));
            // Reads the state back from the drawing: a 3 pt border belongs to the current period
            // alone, and a 1 pt left line to later ones, since earlier periods and the current one
            // have 2 pt.
            const bool current = cell->imgPeriod->layer().borderWidth == 3;
            const bool later = cell->constraintImgPeriodLeftHeight->constant() == 1;
            text += (text.empty() ? "" : " ") + cell->lblTitle->text() +
                    (current ? ":*"
                     : later ? ":+"
                             : ":-");
        }
        return text;
    }

    // Sends scripts through the page one after the other, count times: the page has had
    // its turns to paint once they all come back.
    bool pageRoundTrips(ui::WebView& page, int count) {
        // A new script is sent after the previous one has answered, so the trips cannot overlap.
        // An error counts as an answer too, because the callback ignores its arguments; false
        // means that a script never came back.
        for (int trip = 0; trip < count; ++trip) {
            bool answered = false;
            page.evaluateJavaScript("document.body.innerText.length",
                                    [&answered](const auto&, const auto&) { answered = true; });
            if (!runUntil([&] { return answered; }))
                return false;
        }
        return true;
    }

    // The offset that centres a timeline item, within the content.
    static double centredOffset(ProductDetailViewController& screen, int item) {
        // Four items of 123.5 make 494, so on a 375 wide list the offset can reach 119. Centring
        // item 2 would need 247 + 61.75 - 187.5 = 121.25, which is cut to 119. The content must be
        // at least as wide as the list, because std::clamp requires its lower bound not to exceed
        // the upper.
        const auto frame = screen.collPeriods->layoutAttributesForItem({0, item})->frame;
        const double width = screen.collPeriods->bounds().width;
        const double end = screen.collPeriods->contentSize().width - width;
        return std::clamp(frame.x + frame.width / 2 - width / 2, 0.0, end);
    }
};

TEST_F(CropDetailTest, OpenedCropShowsTitleTimelineAndCardListsByGroup) {
    api().on("produce/periods", Reply::envelope(periodsData(5)));
    auto screen = openCrop();
    ASSERT_EQ(presented(), screen);

    const auto request = api().lastRequestFor("produce/periods");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    // The id that openCrop gave the screen.
    EXPECT_EQ(request->queryValue("id"), "7");
    EXPECT_TRUE(request->queryValue("bearer"));
    EXPECT_EQ(ui::ProgressHUD::HUDForView(screen->view()), nullptr);

    EXPECT_EQ(screen->lblTitle->text(), "Buğday Bitkisi İçin Çözümler");
    EXPECT_EQ(screen->currentPeriod, 5);
    EXPECT_EQ(timelineAsText(*screen), "Çimlenme:- Kardeşlenme:- Sapa Kalkma:* Başaklanma:+");
    EXPECT_EQ(screen->collZararliCanlilar->numberOfSections(), 1);
    // Two cards of the diseases group and one from "Böcekler", whose card comes last as its group
    // does in the reply. That is why index 2 is "Trips".
    EXPECT_EQ(screen->collHastaliklar->numberOfSections(), 3) << "another group joins diseases";
    EXPECT_EQ(screen->arrHastaliklar[2]["name"], "Trips");

    // Just the list is hidden; the view around it, with its heading, stays.
    EXPECT_TRUE(screen->collYabanciOtlar->isHidden()) << "no weeds";
    EXPECT_TRUE(screen->viewYabanciOtlar->isVisibleOnScreen());
    EXPECT_EQ(screen->lblYabanciOtlar->text(), "Yabancı Otlar");
    EXPECT_FALSE(screen->collHastaliklar->isHidden());
    EXPECT_EQ(screen->viewBannerShade, nullptr) << "no picture, no dark layer";
}

TEST_F(CropDetailTest, TimelineCentresCurrentPeriodHalfASecondAfterReplyAndListsFlash) {
    api().on("produce/periods", Reply::envelope(periodsData(5)));
    auto screen = openCrop();
    // A timeline already scrolled here would make the checks on the delay meaningless.
    ASSERT_EQ(screen->collPeriods->contentOffset().x, 0);

    // Stops one millisecond short of the half second, then takes the last one, so the delay is
    // pinned from both sides.
    advanceAndSettle(499ms);
    EXPECT_EQ(screen->collPeriods->contentOffset().x, 0);
    advanceAndSettle(1ms);
    EXPECT_EQ(screen->collPeriods->contentOffset().x, 0) << "the timeline scrolls, animated";
    // The 20 ms are a margin past the end of the animation; they are counted in the next time step
    // below.
    advanceAndSettle(ui::ScrollView::kScrollAnimationDuration + 20ms);
    EXPECT_DOUBLE_EQ(screen->collPeriods->contentOffset().x, 119)
        << "the third of four 123.5 pt items, centred as far as the content goes";

    // Reads the counters of all four lists at once, so a comparison with four equal numbers shows
    // that they flash together.
    const auto flashes = [&] {
        return std::vector<int>{screen->collHastaliklar->scrollIndicatorFlashCount(),
                                screen->collYabanciOtlar->scrollIndicatorFlashCount(),
                                screen->collZararliCanlilar->scrollIndicatorFlashCount(),
                                screen->collPeriods->scrollIndicatorFlashCount()};
    };
    // So far 500 ms, the animation and 20 ms have passed. Adding 1979 ms less the animation gives
    // 2499 ms whatever the animation lasts, so the next millisecond lands on 2.5 s.
    advanceAndSettle(1979ms - ui::ScrollView::kScrollAnimationDuration);  // 2.499 s after it
    EXPECT_EQ(flashes(), std::vector<int>(4, 0));
    advanceAndSettle(1ms);
    EXPECT_EQ(flashes(), std::vector<int>(4, 1));
    // Three flashes in all by 5.5 s, and the ten seconds after them show that the repetition has
    // ended.
    advanceAndSettle(3s);
    EXPECT_EQ(flashes(), std::vector<int>(4, 3));
    advanceAndSettle(10s);
    EXPECT_EQ(flashes(), std::vector<int>(4, 3));
}

TEST_F(CropDetailTest, TappedPeriodIsSentAtOnceAndTimelineFollowsServersPeriod) {
    // With six periods the content is 741 wide and the offset can reach 366. Items 2 and 3 centre
    // at 121.25 and 244.75, so the move between them is visible; with four periods both would stop
    // at 119.
    api().on("produce/periods", Reply::envelope(periodsData(5, true)));
    api().on("produce/set-period", Reply::envelope(nullptr));
    auto screen = openCrop();
    // Long enough for the opening scroll and the flashes to be over before the period changes.
    advanceAndSettle(6s);
    EXPECT_DOUBLE_EQ(screen->collPeriods->contentOffset().x, centredOffset(*screen, 2));

    // The reply is replaced before the tap, because the screen asks for the periods again once the
    // change is accepted.
    api().on("produce/periods", Reply::envelope(periodsData(6, true)));
    // Item 3 is the period with id 6. Outside the editing state one tap is enough to send it.
    screen->collPeriods->selectItem({0, 3});
    settle();
    const auto sent = api().lastRequestFor("produce/set-period");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue("id"), "7");
    EXPECT_EQ(sent->queryValue("periodId"), "6");
    EXPECT_EQ(api().requestsFor("produce/periods").size(), 2u) << "the lists load again";

    EXPECT_EQ(timelineAsText(*screen),
              "Çimlenme:- Kardeşlenme:- Sapa Kalkma:- Başaklanma:* Süt Olumu:+ Hasat:+");
    // The timeline waits half a second after the new reply too, then scrolls; 20 ms are left as
    // margin.
    advanceAndSettle(520ms + ui::ScrollView::kScrollAnimationDuration);
    EXPECT_DOUBLE_EQ(screen->collPeriods->contentOffset().x, centredOffset(*screen, 3));
    EXPECT_FALSE(screen->isEditingPeriod());
}

TEST_F(CropDetailTest, FailedPeriodChangeShowsPreviousPeriodAsCurrentAgain) {
    api().on("produce/periods", Reply::envelope(periodsData(5)));
    // The connection is dropped without an answer, so the change fails in transport and not
    // through a status.
    api().on("produce/set-period", Reply::dropped());
    auto screen = openCrop();

    screen->collPeriods->selectItem({0, 0});
    settle();
    // Proves that the change was really attempted, so the unchanged period below is a return to
    // the old one and not an ignored tap.
    ASSERT_TRUE(api().lastRequestFor("produce/set-period"));
    EXPECT_EQ(api().lastRequestFor("produce/set-period")->queryValue("periodId"), "3");
    EXPECT_EQ(screen->currentPeriod, 5);
    EXPECT_EQ(timelineAsText(*screen), "Çimlenme:- Kardeşlenme:- Sapa Kalkma:* Başaklanma:+");
    // The one request is the opening load: a failed change does not fetch the lists again.
    EXPECT_EQ(api().requestsFor("produce/periods").size(), 1u);
}

TEST_F(CropDetailTest, EditingStateConfirmsOrCancelsWithItsOwnButtons) {
    api().on("produce/periods", Reply::envelope(periodsData(5)));
    api().on("produce/set-period", Reply::envelope(nullptr));
    auto screen = openCrop();

    screen->btnEdit->tap();
    EXPECT_TRUE(screen->isEditingPeriod());
    EXPECT_EQ(screen->lblTitle->text(), "Dönem Seçimi Yapın");
    EXPECT_EQ(screen->btnEdit->currentTitle(), "ONAYLA");
    EXPECT_EQ(screen->btnCancel->currentTitle(), "İPTAL");
    // In the editing state the button shows a word in place of its picture.
    EXPECT_TRUE(screen->btnEdit->imageForState(ui::ControlState::Normal).isEmpty());

    // The cancel button has two meanings: while editing it leaves that state, otherwise it closes
    // the screen. The last step of this test taps it again for the second.
    screen->btnCancel->tap();
    advanceAndSettle(1s);
    EXPECT_FALSE(screen->isEditingPeriod());
    EXPECT_EQ(presented(), screen) << "İPTAL only leaves the editing state";
    EXPECT_EQ(screen->lblTitle->text(), "Buğday Bitkisi İçin Çözümler");
    EXPECT_EQ(screen->btnEdit->currentTitle(), "");
    EXPECT_FALSE(screen->btnCancel->imageForState(ui::ControlState::Normal).isEmpty());
    EXPECT_EQ(timelineAsText(*screen), "Çimlenme:- Kardeşlenme:- Sapa Kalkma:* Başaklanma:+");
    // Neither entering the editing state nor cancelling it may send anything to the server.
    EXPECT_TRUE(api().requestsFor("produce/set-period").empty());

    // The first tap enters the editing state and the second confirms. No other period was picked
    // in between, so the current one, 5, is sent.
    screen->btnEdit->tap();
    screen->btnEdit->tap();
    settle();
    ASSERT_TRUE(api().lastRequestFor("produce/set-period"));
    EXPECT_EQ(api().lastRequestFor("produce/set-period")->queryValue("periodId"), "5");
    EXPECT_FALSE(screen->isEditingPeriod());

    screen->btnCancel->tap();
    advanceAndSettle(1s);
    EXPECT_EQ(presented(), nullptr) << "the cross closes the screen";
}

TEST_F(CropDetailTest, DiseaseCardOpensTheDocumentOfTheTappedCard) {
    api().on("produce/periods", Reply::envelope(periodsData(5)));
    // The stub also stands in for the site that documents come from, so the page is registered by
    // its path on the same server.
    api().server().onPath("/bitki-sagligi/septorya", Reply::html(200, kDocumentPage));
    auto screen = openCrop();

    // Cards are sections of one item, so the second disease is section 1, item 0.
    screen->collHastaliklar->selectItem({1, 0});
    advanceAndSettle(1s);
    auto viewer =
        std::dynamic_pointer_cast<DocumentViewController>(screen->presentedViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->titleString, "Septorya Yaprak Lekesi");
    EXPECT_EQ(viewer->urlString, api().rootAddress() + "/bitki-sagligi/septorya");
    // The overlay goes when the page has loaded, which takes real time in the web view, so
    // advancing the clock alone is not enough.
    ASSERT_TRUE(runUntil([&] { return !ui::ProgressHUD::HUDForView(viewer->view()); }));
    EXPECT_TRUE(viewer->lblUnavailable->isHidden());

    // The viewer is still open, so comparing against it shows that the tap put nothing new in its
    // place.
    screen->collZararliCanlilar->selectItem({0, 0});
    EXPECT_EQ(screen->presentedViewController(), viewer) << "pest cards open nothing";
}

TEST_F(CropDetailTest, CardDocumentPathIsEncodedAndCannotLeaveTheMakersSite) {
    Json data = periodsData(5);
    // Replaces the cards of the diseases group: the first needs encoding, the second names another
    // host.
    data["pests"][1]["data"] = {card("Kök Çürüklüğü", "/bitki-sagligi/kök çürüklüğü"),
                                card("Başka", "//elsewhere.example/page")};
    api().on("produce/periods", Reply::envelope(data));
    auto screen = openCrop();

    screen->collHastaliklar->selectItem({0, 0});
    advanceAndSettle(1s);
    auto viewer =
        std::dynamic_pointer_cast<DocumentViewController>(screen->presentedViewController());
    ASSERT_TRUE(viewer);
    // The letters outside ASCII become two encoded bytes each, "ö" giving "%C3%B6", and the space
    // becomes "%20", while the slashes stay.
    EXPECT_EQ(
        viewer->urlString,
        api().rootAddress() + "/bitki-sagligi/k%C3%B6k%20%C3%A7%C3%BCr%C3%BCkl%C3%BC%C4%9F%C3%BC");
    settle();
    // The first viewer has to be gone before the second card is tapped, otherwise the check below
    // could find the old one.
    viewer->close();
    advanceAndSettle(1s);

    screen->collHastaliklar->selectItem({1, 0});
    advanceAndSettle(1s);
    viewer = std::dynamic_pointer_cast<DocumentViewController>(screen->presentedViewController());
    ASSERT_TRUE(viewer);
    // A refused path still opens a viewer, but without an address. It shows the notice at once and
    // has no overlay, as there is nothing to load.
    EXPECT_EQ(viewer->urlString, "");
    EXPECT_FALSE(viewer->lblUnavailable->isHidden());
    EXPECT_EQ(ui::ProgressHUD::HUDForView(viewer->view()), nullptr);
}

// A reply that gives the screen nothing to show, with the name used for the test's own name.
struct UnusableLoad {
    std::string name;
    Reply reply;
};

class CropDetailUnusableLoadTest : public CropDetailTest,
                                   public ::testing::WithParamInterface<UnusableLoad> {};

TEST_P(CropDetailUnusableLoadTest, OnlyHidesTheOverlay) {
    api().on("produce/periods", GetParam().reply);
    auto screen = openCrop();
    EXPECT_EQ(ui::ProgressHUD::HUDForView(screen->view()), nullptr);
    EXPECT_EQ(screen->collPeriods->numberOfItems(0), 0);
    EXPECT_EQ(screen->collHastaliklar->numberOfSections(), 0);
    // Stays at 0 when no reply has set a period.
    EXPECT_EQ(screen->currentPeriod, 0);
    // A usable reply would have caused three flashes by 5.5 s, so six seconds would reveal one
    // that had been scheduled.
    advanceAndSettle(6s);
    EXPECT_EQ(screen->collPeriods->scrollIndicatorFlashCount(), 0) << "nothing was scheduled";
}

// One row fails in transport. The other arrives as HTTP 200 with valid JSON but has no "data", so
// the screen must check the content as well as the connection.
INSTANTIATE_TEST_SUITE_P(Replies, CropDetailUnusableLoadTest,
                         ::testing::Values(UnusableLoad{"ConnectionDropped", Reply::dropped()},
                                           UnusableLoad{"NoDataObject",
                                                        Reply::json(200, {{"status", 500}})}),
                         testing::CaseName{});

// The demo crops, with pictures and logos, as a person sees them.
TEST_F(CropDetailTest, DemoCropAndDiseaseDocumentScreenshots) {
    devserver::installCropDemo(api().server());
    auto screen = openCrop(api().rootAddress() + "/static/demo/crop/period-12.svg");
    // openCrop has already asked for field 7, so the id is changed to a demo field and the periods
    // are requested again by hand.
    screen->setObjectID(101);
    screen->getPeriods();
    settle();
    advanceAndSettle(1s);
    ASSERT_EQ(screen->collPeriods->numberOfItems(0), 5);
    // The counterpart of the first test: with a picture behind the title the dark layer exists.
    ASSERT_TRUE(screen->viewBannerShade);
    auto card = std::dynamic_pointer_cast<PestsCollectionViewCell>(
        screen->collHastaliklar->cellForItem({1, 0}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->productLogos().size(), 3u);
    EXPECT_FALSE(screenshot("crop_detail").empty());

    screen->collPeriods->selectItem({0, 3});
    settle();
    // No reply was changed by this test after the tap, so the new period comes from the demo
    // server remembering what it was sent.
    EXPECT_EQ(screen->currentPeriod, 14) << "the demo keeps the period it was given";

    screen->collHastaliklar->selectItem({1, 0});
    advanceAndSettle(1s);
    auto viewer =
        std::dynamic_pointer_cast<DocumentViewController>(screen->presentedViewController());
    ASSERT_TRUE(viewer);
    // Three conditions are met before the picture is taken: the overlay is gone, the page has a
    // height, and scripts have made their round trips. Without them the screenshot could show a
    // blank or half-painted page.
    ASSERT_TRUE(runUntil([&] { return !ui::ProgressHUD::HUDForView(viewer->view()); }));
    ASSERT_TRUE(runUntil([&] { return viewer->webViewDocument->contentSize().height > 0; }))
        << "the page is laid out";
    EXPECT_TRUE(viewer->lblUnavailable->isHidden());
    EXPECT_TRUE(pageRoundTrips(*viewer->webViewDocument, 3)) << "the page answers its scripts";
    EXPECT_FALSE(screenshot("crop_detail_disease_document").empty());
}

}  // namespace
}  // namespace vlm::farm
