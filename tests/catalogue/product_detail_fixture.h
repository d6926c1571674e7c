#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "Velmorandi/catalogue/all_products_view_controller.h"
#include "Velmorandi/catalogue/home_view_controller.h"
#include "Velmorandi/catalogue/product_detail_view_controller.h"
#include "devserver/demo.h"
#include "tests/support/app_harness.h"

namespace vlm::testing {

// The product detail reached as a person reaches it: the menu's "Bitki Koruma Ürünleri",
// its whole catalogue, then a product of the list, against the demo catalogue of the
// stand-in.
class ProductDetailViewControllerTest : public AppHarness {
  public:
    using Screen = catalogue::velmorandi::ProductDetailViewController;

  protected:
    static constexpr int kCatalogueMenuId = 15;

    void SetUp() override {
        AppHarness::SetUp();
        devserver::installCatalogueDemo(api().server());
        devserver::installMediaDemo(api().server());
        storeSignedInUser(userRecord("farmer", {0, kCatalogueMenuId}));
    }
    void TearDown() override {
        screen.reset();
        list.reset();
        AppHarness::TearDown();
    }

    // Launches and opens the whole catalogue from the menu's filter screen, its products
    // loaded.
    void openList() {
        launch();
        chooseMenuRow(1);
        ASSERT_EQ(topScreen(), "HomeSB");
        auto filters = std::dynamic_pointer_cast<catalogue::HomeViewController>(
            content()->topViewController());
        ASSERT_TRUE(filters);
        settle();
        ASSERT_TRUE(tapAlertButton("Tamam"));
        filters->btnAllProducts->tap();
        advanceAndSettle(std::chrono::seconds(1));
        list = std::dynamic_pointer_cast<catalogue::AllProductsViewController>(
            content()->topViewController());
        ASSERT_TRUE(list);
        ASSERT_GT(list->tableView->numberOfRows(0), 0);
    }

    // Chooses the product of the list's row; its reply is answered and shown.
    void openProduct(int row) {
        list->tableView->selectRow({0, row});
        ASSERT_EQ(topScreen(), Screen::kStoryboardIdentifier);
        screen = std::dynamic_pointer_cast<Screen>(content()->topViewController());
        ASSERT_TRUE(screen);
        settle();
        advanceAndSettle(std::chrono::seconds(1));  // the transitions and the documents' fit
    }

    // Until every content section has its measured height (real page loads).
    bool waitForMeasurement() {
        return runUntil(
            [this] {
                return !screen->contentStrings.empty() &&
                       screen->contentHeights.size() == screen->contentStrings.size();
            },
            std::chrono::seconds(60));
    }

    void goBack() {
        content()->popViewController(false);
        settle();
    }

    std::shared_ptr<catalogue::AllProductsViewController> list;
    std::shared_ptr<Screen> screen;
};

}  // namespace vlm::testing
