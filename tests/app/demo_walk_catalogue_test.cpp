/*
 * Walks the product and seed catalogues by tapping controls and checking which screen ends up on
 * top. The plant protection test goes from filters to results, a product and the searchable full
 * list, while the two seed tests reach a list by different routes and then share walkSeedDetail.
 * Every step acts on the screen the previous one opened, so a missing screen stops the walk with
 * an assertion. Presented notices are closed before many of the steps and pictures, because the
 * demo can bring one up at any moment.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/all_products_view_controller.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/catalogue/home_view_controller.h"
#include "Velmorandi/catalogue/maize_all_view_controller.h"
#include "Velmorandi/catalogue/maize_detail_cells.h"
#include "Velmorandi/catalogue/maize_detail_view_controller.h"
#include "Velmorandi/catalogue/maize_document_view_controller.h"
#include "Velmorandi/catalogue/maize_home_view_controller.h"
#include "Velmorandi/catalogue/product_detail_view_controller.h"
#include "Velmorandi/catalogue/selected_product_view_controller.h"
#include "Velmorandi/shell/left_menu_view_controller.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/shell/root_view_controller.h"
#include "app/app_start.h"
#include "platform/json/json.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/web_view.h"
#include "platform/ui/window.h"
#include "tests/support/demo_walk.h"
#include "tests/support/screen_text.h"
#include "tests/support/web_paint.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;

// The catalogues as `make run` serves them: the executable's own start with its embedded
// demo API, a farmer signed in through the sign-in screen, and every catalogue row of the
// menu walked as a person walks it.
class DemoWalkCatalogueTest : public DemoWalk {
  protected:
    // The sign-in may leave something presented over the content, so it is closed before the first
    // screen is checked. Each test then starts from that same screen.
    void SetUp() override {
        DemoWalk::SetUp();
        signIn(kDemoFarmer);
        closePresented();
        ASSERT_EQ(content()->topViewController()->storyboardIdentifier(), "firstViewController");
    }

    std::shared_ptr<ui::AlertController> alert() const {
        return presentedOnTop<ui::AlertController>();
    }

    // Opens the menu's row whose name starts with name.
    void openMenuRow(const std::string& name) {
        auto menu = std::dynamic_pointer_cast<shell::LeftMenuViewController>(
            root()->leftMenuViewController());
        ASSERT_TRUE(menu);
        // rfind with position 0 matches only at the start of the name, so text after the given
        // words does not matter. The first matching row wins.
        for (std::size_t row = 0; row < menu->menuListArr.size(); ++row) {
            if (menu->menuListArr[row].name.rfind(name, 0) == 0) {
                menu->tableView->selectRow({0, static_cast<int>(row)});
                settle();
                wait();
                return;
            }
        }
        // Reached only when no row matched; the names are gathered so the failure shows what the
        // menu did offer. FAIL leaves this helper but not the calling test, which is why callers
        // assert the opened screen themselves.
        std::string names;
        for (const auto& entry : menu->menuListArr)
            names += "[" + entry.name + "]";
        FAIL() << "no menu row " << name << " among " << names;
    }

    // Opens every block of the seed detail in turn, then its first document, then calls the
    // representative and dials.
    void walkSeedDetail(const std::string& prefix) {
        auto detail = top<catalogue::MaizeDetailViewController>();
        ASSERT_TRUE(detail);
        // More than one block is required, otherwise the loop would not show that one block can be
        // opened after another.
        const int blocks = detail->tableView2->numberOfRows(0);
        ASSERT_GT(blocks, 1);
        // Runs from the last row to the first: with 4 blocks the order is 3, 2, 1, 0, so the
        // picture taken afterwards follows the opening of block 0.
        for (int row = blocks - 1; row >= 0; --row) {
            detail->tableView2->selectRow({0, row});
            wait(500ms);
            // The cell is fetched again after the selection because an open block is recognised by
            // its cell class; a block that stayed closed makes the cast return null.
            auto open = std::dynamic_pointer_cast<catalogue::MaizeDetailAfterTableView2Cell>(
                detail->tableView2->cellForRow({0, row}));
            ASSERT_TRUE(open) << "block " << row << " did not open";
            EXPECT_FALSE(open->stackView->arrangedSubviews().empty()) << "block " << row;
        }
        EXPECT_TRUE(grab(prefix + "_seed_detail_open_block"));
        ASSERT_GT(detail->tableView1->numberOfRows(0), 0);
        detail->tableView1->selectRow({0, 0});
        wait();
        auto document = top<catalogue::MaizeDocumentViewController>();
        ASSERT_TRUE(document);
        // The PDF's pages are drawn, not a refused download or an empty page.
        EXPECT_TRUE(documentShows(*document->documentView));
        EXPECT_GT(document->documentView->pdfPageCount(), 0);
        EXPECT_TRUE(grab(prefix + "_seed_document"));
        // Goes back to the seed detail, whose call button is tapped next.
        content()->popViewController(false);
        wait();
        detail->callBtn->tap();
        settle();
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->message(),
                  "Size en yakın Talvenco yetkilisi Murat Demir aranacaktır. 05321234567 no'lu "
                  "numara aransın mı?");
        // The alert only asks for confirmation. The number is dialled after this action, and the
        // call shows up as the last opened tel: address.
        alert()->tapAction("Ara");
        wait(500ms);
        EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://05321234567");
    }
};

TEST_F(DemoWalkCatalogueTest, PlantProtectionFilterResultsAndDetail) {
    openMenuRow("Bitki Koruma Ürünleri");
    auto filters = top<catalogue::HomeViewController>();
    ASSERT_TRUE(filters);
    closePresented();
    // The plant is chosen before the illness, and both lists appear in the same tableView, so each
    // selection must be finished before the other view is tapped.
    filters->bitkiAdiView->tap();
    wait(500ms);
    ASSERT_GT(filters->tableView->numberOfRows(0), 0);
    filters->tableView->selectRow({0, 0});  // Buğday
    wait();
    filters->hastalikView->tap();
    wait(500ms);
    ASSERT_GT(filters->tableView->numberOfRows(0), 0);
    filters->tableView->selectRow({0, 0});
    wait();
    EXPECT_EQ(filters->plantNameLbl->text(), "Buğday");
    closePresented();  // the demo's campaign notice, when it came meanwhile
    EXPECT_TRUE(grab("catalogue_filter_screen"));
    filters->selectedProductButton->tap();
    wait();
    auto results = top<catalogue::SelectedProductViewController>();
    ASSERT_TRUE(results);
    // The headings must repeat the two filters in order, plant first. The illness name is read
    // from the shared module state, so the test does not depend on which illness the demo lists
    // first.
    EXPECT_EQ(results->topLblArr,
              (std::vector<std::string>{"Buğday", api::moduleState().selectedIllnessName}));
    ASSERT_GT(results->tableView->numberOfRows(0), 0);
    closePresented();
    EXPECT_TRUE(grab("catalogue_results_list"));
    // Switches the results from the list to the grid; the product is then opened from the grid's
    // collection view instead of the table.
    results->navigationItem().rightBarButtonItem->tap();
    wait();
    closePresented();
    EXPECT_TRUE(grab("catalogue_results_grid"));
    results->collectionViewBottom->selectItem({0, 0});
    wait();
    auto product = top<catalogue::velmorandi::ProductDetailViewController>();
    ASSERT_TRUE(product);
    EXPECT_FALSE(product->productNameLbl->text().empty());
    // Two pops are needed, one for the product and one for the results, to return to the filter
    // screen whose button is tapped next.
    content()->popViewController(false);
    content()->popViewController(false);
    wait();
    filters->btnAllProducts->tap();
    wait();
    auto all = top<catalogue::AllProductsViewController>();
    ASSERT_TRUE(all);
    all->searchBar->type("EC");
    // Lets the work queued by typing run before the rows are counted.
    runPending();
    EXPECT_GT(all->tableView->numberOfRows(0), 0);
    // The upper bound shows that the search narrowed the list: 1 to 5 rows pass, while an
    // unfiltered list of 6 or more would fail.
    EXPECT_LT(all->tableView->numberOfRows(0), 6);
    closePresented();
    EXPECT_TRUE(grab("catalogue_all_products"));
}

TEST_F(DemoWalkCatalogueTest, MaizeHomeGroupSeedDetailDocumentAndCall) {
    openMenuRow("Mısır Tohum Ürünleri");
    auto home = top<catalogue::MaizeHomeViewController>();
    ASSERT_TRUE(home);
    EXPECT_TRUE(grab("catalogue_seed_home"));
    // The maize route has a home screen with group buttons in between; the group opens the same
    // list class that the canola test reaches directly.
    home->pg1Button->tap();
    wait();
    auto list = top<catalogue::MaizeAllViewController>();
    ASSERT_TRUE(list);
    ASSERT_GT(list->tableView->numberOfRows(0), 0);
    list->tableView->selectRow({0, 0});
    wait();
    walkSeedDetail("maize");
}

TEST_F(DemoWalkCatalogueTest, CanolaListSeedDetailDocumentAndCall) {
    // This menu row leads straight to the seed list, with no home screen before it.
    openMenuRow("Kanola Tohum Ürünleri");
    auto list = top<catalogue::MaizeAllViewController>();
    ASSERT_TRUE(list);
    ASSERT_GT(list->tableView->numberOfRows(0), 0);
    list->tableView->selectRow({0, 0});
    wait();
    walkSeedDetail("canola");
}

}  // namespace
}  // namespace vlm::testing
