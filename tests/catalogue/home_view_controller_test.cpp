/*
 * Drives the catalogue's filter screen inside the launched app: choosing options, searching,
 * clearing and going on to the results. SetUp serves the filter and product replies, signs a user
 * in, opens the screen from the menu and waits for the first full load, so each test starts with
 * all options present and the opening warning showing. Choices live in the shared module state and
 * their names on three labels, and the tests compare both. Request paths show whether an action
 * asked the server again and with which choice.
 */
#include "Velmorandi/catalogue/home_view_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/selected_product_view_controller.h"
#include "platform/json/json.h"
#include "platform/net/http_client.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "tests/support/app_harness.h"
#include "tests/support/screen_text.h"

namespace vlm::catalogue {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;
using json::Json;

// The one menu id the test user gets, which makes the catalogue row 0 of the menu.
constexpr int kCatalogueMenuId = 15;

// The tests compare names and ids; the group is filler.
Json option(long long id, const char* name) {
    return Json{{"id", id}, {"name", name}, {"group", "-"}};
}

Reply filters(Json plants, Json illness, Json groups) {
    return Reply::envelope({{"plants", plants}, {"illness", illness}, {"pgroups", groups}});
}

// All options, and the narrowed ones of the choices the tests make; the plant's narrowing
// reply can be held back to arrive after a newer request.
Reply filtersReply(const devserver::Request& request, std::chrono::milliseconds plantDelay) {
    // Plant 11 leaves one illness, 102, so the narrowed illness list is shorter than the full one.
    if (request.queryValue("plant") == "11")
        return filters(Json::array({option(11, "Buğday")}), Json::array({option(102, "Külleme")}),
                       Json::array({option(51, "Fungisit")}))
            .withDelay(plantDelay);
    // Any illness gets this answer, so choosing 102 or 103 leaves Domates as the single plant.
    if (request.queryValue("illness"))
        return filters(Json::array({option(21, "Domates")}), Json::array({option(103, "Mildiyö")}),
                       Json::array());
    return filters(Json::array({option(11, "Buğday"), option(12, "Mısır")}),
                   Json::array({option(102, "Külleme"), option(103, "Mildiyö")}),
                   Json::array({option(51, "Fungisit")}));
}

class HomeViewControllerTest : public testing::AppHarness {
  protected:
    void SetUp() override {
        AppHarness::SetUp();
        // The bar's look is shared by the whole process, so it is reset before and after each test
        // to keep one test's colours out of the next.
        ui::NavigationBarAppearance::shared() = {};
        // Reads plantDelay when a request comes in, so a test can still change it after the
        // launch.
        api().on("productCatalog/filters", [this](const devserver::Request& request) {
            return filtersReply(request, plantDelay);
        });
        api().on("productCatalog/products",
                 Reply::json(200, {{"status", 200}, {"data", Json::array()}}));
        // Stored before the launch, so that the app starts signed in and its menu has the
        // catalogue.
        storeSignedInUser(userRecord("farmer", {kCatalogueMenuId}));
        launch();
        chooseMenuRow(0);
        screen = std::dynamic_pointer_cast<HomeViewController>(content()->topViewController());
        ASSERT_TRUE(screen);
        settle();
    }
    void TearDown() override {
        // Lets go of the screen before the harness takes the app down.
        screen.reset();
        ui::NavigationBarAppearance::shared() = {};
        AppHarness::TearDown();
    }

    std::string options() { return testing::rowsAsText(*screen->tableView); }
    std::string labels() {
        return screen->plantNameLbl->text() + " | " + screen->productGrpLbl->text() + " | " +
               screen->disasterLbl->text();
    }
    std::vector<std::string> filterPaths() {
        std::vector<std::string> paths;
        for (const auto& request : api().requestsFor("productCatalog/filters"))
            paths.push_back(testing::requestLine(request));
        return paths;
    }
    // Advancing one second covers the closing of the category panel; settling then brings in the
    // narrowed options.
    void chooseRow(int row) {
        screen->tableView->selectRow({0, row});
        advanceAndSettle(1s);
    }
    // Waits for the open requests to end, held ones included, then runs what they left pending, so
    // the lists are final when a test reads them.
    bool allRepliesIn() {
        const bool done = runUntil([] { return net::HttpClient::openRequestCount() == 0; });
        runPending();
        return done;
    }

    std::chrono::milliseconds plantDelay{0};
    std::shared_ptr<HomeViewController> screen;
};

TEST_F(HomeViewControllerTest, OpensOnTheWarningWithEveryOptionUnderBlackBars) {
    EXPECT_EQ(alertAsText(), "Uyarı|Kullanmadan önce talimatları mutlaka okuyunuz!|Tamam");
    ASSERT_TRUE(tapAlertButton("Tamam"));
    EXPECT_EQ(
        filterPaths(),
        (std::vector<std::string>{"GET /api/?do=productCatalog/filters&catalog=product-catalog"}));
    EXPECT_TRUE(screen->categoriesView->isHidden());
    EXPECT_EQ(labels(), "Bitki Adı | Ürün Grubu | Hastalık/Zararlı/Yabancı Ot");
    EXPECT_EQ(ui::NavigationBarAppearance::shared().titleColor, ui::Color::black());
    EXPECT_EQ(ui::NavigationBarAppearance::shared().tintColor, ui::Color::black());

    screen->bitkiAdiView->tap();
    advance(1s);
    EXPECT_FALSE(screen->categoriesView->isHidden());
    EXPECT_EQ(options(), "Buğday\nMısır");
    // The panel is already open, so the other category's options show at once, without advancing
    // the clock.
    screen->urunGrubuView->tap();
    EXPECT_EQ(options(), "Fungisit");
    screen->hastalikView->tap();
    EXPECT_EQ(options(), "Külleme\nMildiyö");
    screen->closeButton->tap();
    advance(1s);
    EXPECT_TRUE(screen->categoriesView->isHidden());
}

// A choice asks for the options of that one choice; earlier choices stay stored for the
// results but do not narrow the request. The emptied lists are drawn empty at once.
TEST_F(HomeViewControllerTest, AChoiceNarrowsByItselfAndKeepsTheEarlierChoices) {
    tapAlertButton("Tamam");
    screen->bitkiAdiView->tap();
    chooseRow(0);
    EXPECT_TRUE(screen->categoriesView->isHidden());
    EXPECT_EQ(labels(), "Buğday | Ürün Grubu | Hastalık/Zararlı/Yabancı Ot");
    screen->hastalikView->tap();
    EXPECT_EQ(options(), "Külleme");
    // Külleme is row 0 because the plant's reply left it as the only illness. The request that
    // follows carries illness=102 and no plant, though 11 stays stored.
    chooseRow(0);
    EXPECT_EQ(filterPaths().back(),
              "GET /api/?do=productCatalog/filters&illness=102&catalog=product-catalog");
    EXPECT_EQ(api::moduleState().selectedPlantId, "11");
    EXPECT_EQ(api::moduleState().selectedIllnessId, "102");
    screen->bitkiAdiView->tap();
    EXPECT_EQ(options(), "Domates");
    screenshot("catalogue_filter_with_choice");
}

// The narrowing reply of an earlier choice that comes after a newer request (here the
// clearing's full load) is dropped, so the lists hold the newer answer once.
TEST_F(HomeViewControllerTest, ALateNarrowingReplyIsDroppedAndLoadsNeverDuplicate) {
    tapAlertButton("Tamam");
    // Holds back just the plant's narrowing reply, so the full loads below can overtake it.
    plantDelay = 400ms;
    screen->bitkiAdiView->tap();
    // Selected directly, since chooseRow() would settle and give the held reply time to arrive
    // before the clearing.
    screen->tableView->selectRow({0, 0});
    EXPECT_EQ(screen->tableView->numberOfRows(0), 0);
    screen->clearFiltersButtonTapped();
    EXPECT_EQ(alertAsText(), "Uyarı|Filtre temizlendi|Tamam");
    screen->loadFilters();  // a second full load overlapping the first
    ASSERT_TRUE(allRepliesIn());
    screen->bitkiAdiView->tap();
    EXPECT_EQ(options(), "Buğday\nMısır");
    EXPECT_EQ(labels(), "Bitki Adı | Ürün Grubu | Hastalık/Zararlı/Yabancı Ot");
    EXPECT_EQ(api::moduleState().selectedPlantId, "");
}

// The search narrows the open category on every keystroke; emptying it fetches every option
// again and clears the choices, and their labels with them.
TEST_F(HomeViewControllerTest, SearchNarrowsAsThePersonTypesAndAnEmptiedFieldStartsOver) {
    tapAlertButton("Tamam");
    screen->hastalikView->tap();
    chooseRow(1);
    EXPECT_EQ(labels(), "Bitki Adı | Ürün Grubu | Mildiyö");
    settle();
    screen->bitkiAdiView->tap();
    EXPECT_EQ(options(), "Domates");
    screen->searchText->type("X");
    EXPECT_EQ(options(), "");
    // Taken before the deletion, to show that emptying the field sends exactly one request.
    const auto sent = filterPaths().size();
    screen->searchText->deleteBackward();
    settle();
    EXPECT_EQ(filterPaths().size(), sent + 1);
    EXPECT_EQ(options(), "Buğday\nMısır");
    EXPECT_EQ(api::moduleState().selectedIllnessId, "");
    EXPECT_EQ(labels(), "Bitki Adı | Ürün Grubu | Hastalık/Zararlı/Yabancı Ot");
    // Leaves Mısır alone in the list, so row 0 is now id 12 and not 11, as it would be in the
    // unfiltered list.
    screen->searchText->type("mı");
    EXPECT_EQ(options(), "Mısır");
    chooseRow(0);
    EXPECT_EQ(api::moduleState().selectedPlantId, "12");
    EXPECT_EQ(screen->searchText->text(), "");
}

// Coming back from the results clears the stored choices and the labels with them, and
// gives the black bar back, which the results did not show.
TEST_F(HomeViewControllerTest, SearchButtonOpensResultsOnlyWithAChoice) {
    tapAlertButton("Tamam");
    screen->selectedProductButton->tap();
    EXPECT_EQ(alertAsText(), "Uyarı|Hiç bir tercih yapmadınız|Tamam");
    tapAlertButton("Tamam");
    screen->hastalikView->tap();
    chooseRow(0);
    screen->selectedProductButton->tap();
    advanceAndSettle(1s);
    EXPECT_EQ(contentStack(), (std::vector<std::string>{"HomeSB", "BitkiKorumaSB"}));
    EXPECT_NE(ui::NavigationBarAppearance::shared().titleColor, ui::Color::black());
    content()->popViewController(true);
    advanceAndSettle(1s);
    EXPECT_EQ(labels(), "Bitki Adı | Ürün Grubu | Hastalık/Zararlı/Yabancı Ot");
    EXPECT_EQ(api::moduleState().selectedIllnessId, "");
    EXPECT_EQ(ui::NavigationBarAppearance::shared().titleColor, ui::Color::black());
    // The choice is gone after the return, so the same button warns again instead of opening the
    // results.
    screen->selectedProductButton->tap();
    EXPECT_EQ(alertAsText(), "Uyarı|Hiç bir tercih yapmadınız|Tamam");
}

TEST_F(HomeViewControllerTest, FailedLoadWarnsAndOpensEmptyCategories) {
    tapAlertButton("Tamam");
    // Replaces the handler of SetUp, whose load had already filled the lists; the empty category
    // below shows that a failed load does not keep them.
    api().on("productCatalog/filters", Reply::dropped());
    screen->loadFilters();
    settle();
    EXPECT_EQ(alertAsText(), "Uyarı|Bilinmeyen bir hata oluştu|Tamam");
    screen->bitkiAdiView->tap();
    EXPECT_EQ(options(), "");
}

}  // namespace
}  // namespace vlm::catalogue
