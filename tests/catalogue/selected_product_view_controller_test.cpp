/*
 * Drives the catalogue results screen inside the launched application, with a development server
 * answering its requests. Each test registers a reply, stores the filter choices in the module
 * state, and then opens the screen, which reads those choices to build its request and its chips.
 * The request stays in flight until settle(), so the overlay can be checked before and after the
 * reply. The tests cover the list and grid views, an empty reply, a failed request and a reply
 * that cannot be decoded.
 */
#include "Velmorandi/catalogue/selected_product_view_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "platform/json/json.h"
#include "platform/net/http_client.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/storyboard.h"
#include "tests/support/app_harness.h"
#include "tests/support/screen_text.h"

namespace vlm::catalogue {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;
using json::Json;

Json product(long long id, const char* title, const char* group) {
    return Json{{"id", id}, {"title", title}, {"group", group}, {"image", ""}};
}

Reply products(Json rows) {
    return Reply::json(200, {{"status", 200}, {"data", rows}, {"message", nullptr}});
}

// The results pushed on the content's navigation as the filter screen's segue pushes them,
// after the choices were stored.
class SelectedProductViewControllerTest : public testing::AppHarness {
  protected:
    // The detail reply, the user and the server have to be in place before launch(). The empty
    // detail object answers the detail screen that opens when a product is picked.
    void SetUp() override {
        AppHarness::SetUp();
        api().on("productCatalog/product-detail", Reply::envelope(Json::object()));
        storeSignedInUser(userRecord("farmer", {15}));
        launch();
    }
    void TearDown() override {
        screen.reset();
        AppHarness::TearDown();
    }

    // An empty id also empties its name, so a filter that was not chosen leaves no name behind for
    // a chip. Call it before open(), since the screen works from the stored choices.
    void choose(const char* plant, const char* group, const char* illness) {
        auto& state = api::moduleState();
        state.selectedPlantId = plant;
        state.selectedPlantName = *plant ? "Buğday" : "";
        state.selectedProductGroupId = group;
        state.selectedProductGroupName = *group ? "Fungisit" : "";
        state.selectedIllnessId = illness;
        state.selectedIllnessName = *illness ? "Külleme" : "";
    }
    void open() {
        screen = std::dynamic_pointer_cast<SelectedProductViewController>(
            ui::Storyboard::named("Main")->instantiateViewController("BitkiKorumaSB"));
        ASSERT_TRUE(screen);
        content()->pushViewController(screen, false);
    }
    // Looks for the overlay on the current screen's own view, so after a second open() it no
    // longer speaks of the first visit.
    bool overlayShown() { return ui::ProgressHUD::HUDForView(screen->view()) != nullptr; }
    std::string rows() { return testing::rowsAsText(*screen->tableView); }
    std::string lastProductsRequest() {
        auto request = api().lastRequestFor("productCatalog/products");
        return request ? testing::requestLine(*request) : "none";
    }
    std::string gridButton() { return screen->navigationItem().rightBarButtonItem->image().name(); }

    std::shared_ptr<SelectedProductViewController> screen;
};

TEST_F(SelectedProductViewControllerTest, ShowsTheProductsOfEveryChoiceAsListAndGrid) {
    api().on("productCatalog/products",
             products(Json::array({product(1201, "Talvicor 250 EC", "Fungisit"),
                                   product(1204, "Mildoran WP", "Fungisit")})));
    choose("11", "51", "102");
    open();
    EXPECT_TRUE(overlayShown());
    settle();
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(lastProductsRequest(),
              "GET /api/?do=productCatalog/products&catalog=product-catalog&plant=11&pgroup=51"
              "&illness=102");
    // The chips come in the order group, plant, illness, which is not the order of the query
    // parameters above.
    EXPECT_EQ(testing::itemsAsText(*screen->collectionViewTop), "Fungisit\nBuğday\nKülleme");
    EXPECT_EQ(rows(), "Talvicor 250 EC | Fungisit\nMildoran WP | Fungisit");
    // The button's image changes with the view: "columnList" while the list is shown and "rowList"
    // while the grid is.
    EXPECT_EQ(gridButton(), "columnList");
    screenshot("catalogue_results_list");

    screen->navigationItem().rightBarButtonItem->tap();
    advanceAndSettle(1s);
    EXPECT_TRUE(screen->tableView->isHidden());
    EXPECT_FALSE(screen->collectionViewBottom->isHidden());
    EXPECT_EQ(gridButton(), "rowList");
    EXPECT_EQ(testing::itemsAsText(*screen->collectionViewBottom),
              "Talvicor 250 EC | Fungisit\nMildoran WP | Fungisit");
    const ui::Rect tile = screen->collectionViewBottom->layoutAttributesForItem({0, 0})->frame;
    // Two tiles share a row, each half the grid's width less 5 and 200 high. A grid 400 wide gives
    // tiles of 400 * 0.5 - 5 = 195.
    EXPECT_EQ(tile, (ui::Rect{1, 1, screen->collectionViewBottom->frame().width * 0.5 - 5, 200}));
    screenshot("catalogue_results_grid");

    screen->collectionViewBottom->selectItem({0, 1});
    advanceAndSettle(1s);
    EXPECT_EQ(api::moduleState().selectedProductId, "1204");
    EXPECT_EQ(topScreen(), "ProductDetailSB");
    content()->popViewController(false);
    settle();
    screen->navigationItem().rightBarButtonItem->tap();
    EXPECT_EQ(gridButton(), "columnList");
    EXPECT_FALSE(screen->tableView->isHidden());
    // The grid has already stored "1204", so without clearing it the check after selecting the
    // table row would pass even if the row did nothing.
    api::moduleState().selectedProductId.clear();
    screen->tableView->selectRow({0, 1});
    EXPECT_EQ(api::moduleState().selectedProductId, "1204");
}

TEST_F(SelectedProductViewControllerTest, OneGroupMakesOneChipAndAnEmptyReplyAnEmptyList) {
    api().on("productCatalog/products", products(Json::array()));
    choose("", "51", "");
    open();
    settle();
    // Filters that were not chosen are left out of the address altogether, not sent as empty
    // parameters.
    EXPECT_EQ(lastProductsRequest(),
              "GET /api/?do=productCatalog/products&catalog=product-catalog&pgroup=51");
    EXPECT_EQ(testing::itemsAsText(*screen->collectionViewTop), "Fungisit");
    EXPECT_EQ(rows(), "");
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(alertAsText(), "");
}

// A visit shows its own reply only: an earlier visit's late reply, and the stored list a
// failed request hands back, never fill it. Every failure takes the overlay away.
TEST_F(SelectedProductViewControllerTest, AFailedVisitShowsNoOtherVisitsProducts) {
    // The answer depends on the plant: the first visit, with plant 11, gets a product after 400
    // ms, and the second, with plant 12, has its connection dropped.
    api().on("productCatalog/products", [](const devserver::Request& request) {
        if (request.queryValue("plant") == "11")
            return products(Json::array({product(1201, "Talvicor 250 EC", "Fungisit")}))
                .withDelay(400ms);
        return Reply::dropped();
    });
    choose("11", "", "");
    open();
    // Leaves the first visit without settling, so its request is still open when the second visit
    // begins.
    content()->popViewController(false);
    choose("12", "", "");
    open();
    // Waits until no request is open. Checking earlier could miss the delayed reply for plant 11,
    // which is the one that must not fill the new screen.
    ASSERT_TRUE(runUntil([] { return net::HttpClient::openRequestCount() == 0; }));
    settle();
    EXPECT_EQ(alertAsText(), "Uyarı|Bilinmeyen bir hata oluştu|Tamam");
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(rows(), "");
    EXPECT_EQ(screen->collectionViewBottom->numberOfItems(0), 0);
}

TEST_F(SelectedProductViewControllerTest, AnUndecodableReplyWarnsAndTakesTheOverlayAway) {
    // Here data is a text where a list is needed, so the reply arrives with status 200 and fails
    // only in decoding.
    api().on("productCatalog/products", Reply::json(200, {{"status", 200}, {"data", "yok"}}));
    choose("", "", "102");
    open();
    settle();
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(alertAsText(), "Uyarı|Bilinmeyen bir hata oluştu|Tamam");
    EXPECT_EQ(rows(), "");
}

}  // namespace
}  // namespace vlm::catalogue
