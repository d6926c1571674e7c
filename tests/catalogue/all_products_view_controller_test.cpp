/*
 * Tests the screen that lists the whole product catalogue, as table and as grid, against scripted
 * server replies. Each test starts from a signed-in farmer who reaches the screen through the menu
 * and the filter screen, and then lets the catalogue arrive. Searching narrows the loaded list,
 * while emptying the search requests it again, so the tests watch the rows, the overlay and the
 * request count together.
 */
#include "Velmorandi/catalogue/all_products_view_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/home_view_controller.h"
#include "platform/json/json.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/app_harness.h"
#include "tests/support/screen_text.h"

namespace vlm::catalogue {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;
using json::Json;

// The id and title are taken as Json rather than strings so that an entry can carry null for
// either.
Json product(Json id, Json title, const char* group) {
    return Json{{"id", id}, {"title", title}, {"group", group}, {"image", ""}};
}

// The entries are chosen for the search and edge cases: dotted and dotless spellings, one null id,
// one null title and two titles ending in "EC". Tests compare the titles in this order, so
// changing an entry affects several of them.
Reply catalogue() {
    return Reply::json(200, {{"status", 200},
                             {"data", Json::array({product(1201, "Talvicor 250 EC", "Fungisit"),
                                                   product(1301, "MISIR KALKANI", "Herbisit"),
                                                   product(1302, "mısır dostu", "Herbisit"),
                                                   product(nullptr, "İnci Koruma", "Fungisit"),
                                                   product(1303, nullptr, "İnsektisit"),
                                                   product(1205, "Avenol 100 EC", "Herbisit")})}});
}

// The whole catalogue as a person reaches it: the menu's filter screen, then its button.
class AllProductsViewControllerTest : public testing::AppHarness {
  protected:
    void SetUp() override {
        AppHarness::SetUp();
        // Replies are registered and the user stored before launch, so the app finds both from its
        // first request on.
        api().on("productCatalog/filters", Reply::envelope(Json::object()));
        api().on("productCatalog/product-detail", Reply::envelope(Json::object()));
        api().on("productCatalog/products", catalogue());
        storeSignedInUser(userRecord("farmer", {15}));
        launch();
        chooseMenuRow(0);
        settle();
        tapAlertButton("Tamam");
        auto filters =
            std::dynamic_pointer_cast<HomeViewController>(content()->topViewController());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use screen
        // without checking it.
        ASSERT_TRUE(filters);
        filters->btnAllProducts->tap();
        advance(1s);
        screen =
            std::dynamic_pointer_cast<AllProductsViewController>(content()->topViewController());
        ASSERT_TRUE(screen);
    }
    void TearDown() override {
        // Lets go of the screen before the base class takes down the app it belongs to.
        screen.reset();
        AppHarness::TearDown();
    }

    bool overlayShown() { return ui::ProgressHUD::HUDForView(screen->view()) != nullptr; }
    std::string rows() { return testing::rowsAsText(*screen->tableView); }
    std::string titles() {
        // Takes the first visible label of each row, or "-" for a row with none. The entry without
        // a title therefore reads "İnsektisit", its group, because that is the first text it
        // shows.
        std::string text;
        for (int row = 0; row < screen->tableView->numberOfRows(0); ++row) {
            const auto shown = testing::visibleLabelTexts(*screen->tableView->cellForRow({0, row}));
            text += (row ? ", " : "") + (shown.empty() ? std::string("-") : shown.front());
        }
        return text;
    }
    // As a person replaces the search: clearing it fetches the catalogue again, then the
    // new text is typed.
    void typeSearch(const std::string& text) {
        screen->searchBar->clear();
        // Lets the fetch started by clearing finish first, so that the new text filters a full
        // list and not an empty one.
        settle();
        screen->searchBar->type(text);
        runPending();
    }

    std::shared_ptr<AllProductsViewController> screen;
};

TEST_F(AllProductsViewControllerTest, ListsTheCatalogueAndSwitchesToTheGrid) {
    EXPECT_EQ(contentStack(), (std::vector<std::string>{"HomeSB", "TumUrunlerSB"}));
    settle();
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(testing::requestLine(*api().lastRequestFor("productCatalog/products")),
              "GET /api/?do=productCatalog/products&catalog=product-catalog");
    EXPECT_EQ(
        titles(),
        "Talvicor 250 EC, MISIR KALKANI, mısır dostu, İnci Koruma, İnsektisit, Avenol 100 EC");
    screenshot("catalogue_all_products");
    screen->navigationItem().rightBarButtonItem->tap();
    advanceAndSettle(1s);
    EXPECT_FALSE(screen->collectionView->isHidden());
    EXPECT_EQ(screen->collectionView->numberOfItems(0), 6);
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem->image().name(), "rowList");
}

// The seed list's rule: default Unicode lower-casing, so "MISIR" finds only the dotted
// spelling and "mısır" only the dotless one; every letter searches the whole catalogue.
TEST_F(AllProductsViewControllerTest, SearchFollowsTheSeedListsRuleOverTheWholeCatalogue) {
    settle();
    // Lower-casing turns "MISIR" into "misir", which is in "misir kalkani" but not in "mısır
    // dostu", whose dotless letters stay as they are.
    typeSearch("MISIR");
    EXPECT_EQ(titles(), "MISIR KALKANI");
    typeSearch("mısır");
    EXPECT_EQ(titles(), "mısır dostu");
    // This letter lower-cases to an i followed by a combining dot, so a plain i does not match it.
    // The entry with the group "İnsektisit" stays out, which shows that groups are not searched.
    typeSearch("İ");
    EXPECT_EQ(titles(), "İnci Koruma");
    typeSearch("ec");
    EXPECT_EQ(titles(), "Talvicor 250 EC, Avenol 100 EC");
    screen->navigationItem().rightBarButtonItem->tap();
    EXPECT_EQ(testing::itemsAsText(*screen->collectionView),
              "Talvicor 250 EC | Fungisit\nAvenol 100 EC | Herbisit");
    // Item 1 counts within the filtered list, so it must be 1205; in the full catalogue the same
    // position holds 1301.
    screen->collectionView->selectItem({0, 1});
    advanceAndSettle(1s);
    EXPECT_EQ(api::moduleState().selectedProductId, "1205");
    EXPECT_EQ(topScreen(), "ProductDetailSB");
    content()->popViewController(false);
    settle();
    EXPECT_EQ(titles(), "Talvicor 250 EC, Avenol 100 EC");
}

// An entry without an id opens nothing; emptying the search fetches the catalogue again
// under the overlay, the lists empty until it comes.
TEST_F(AllProductsViewControllerTest, EmptiedSearchFetchesAgainAndIdlessEntriesOpenNothing) {
    settle();
    typeSearch("İnci");
    // The search has left the entry with the null id as the only one, so row 0 is that entry.
    screen->tableView->selectRow({0, 0});
    EXPECT_EQ(topScreen(), "TumUrunlerSB");
    // Taken after typeSearch, which itself fetches once, so the difference below counts only the
    // fetch caused by the next clear.
    const auto sent = api().requestsFor("productCatalog/products").size();
    screen->searchBar->clear();
    // Checked before settle(), while the reply is still outstanding; afterwards the overlay would
    // be gone.
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(rows(), "");
    settle();
    EXPECT_EQ(api().requestsFor("productCatalog/products").size(), sent + 1);
    EXPECT_EQ(screen->tableView->numberOfRows(0), 6);
    EXPECT_FALSE(overlayShown());
}

// The first catalogue loads normally and only the later fetch is dropped. The final search shows
// that the earlier entries are not kept: "a" occurs in several of their titles, yet no row
// appears.
TEST_F(AllProductsViewControllerTest, FailureWarnsTakesTheOverlayAwayAndListsNothing) {
    settle();
    api().on("productCatalog/products", Reply::dropped());
    screen->searchBar->type("x");
    screen->searchBar->clear();
    runPending();
    settle();
    EXPECT_EQ(alertAsText(), "Uyarı|Bilinmeyen Hata|Tamam");
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(rows(), "");
    typeSearch("a");
    EXPECT_EQ(rows(), "");
}

}  // namespace
}  // namespace vlm::catalogue
