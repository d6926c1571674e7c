#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/navigation_controller.h"
#include "tests/catalogue/product_detail_fixture.h"

namespace vlm::testing {
namespace {

using ProductDetailBackTitleTest = ProductDetailViewControllerTest;

// The product detail gives the screens it opens a bare back arrow, not "‹ Geri".
TEST_F(ProductDetailBackTitleTest, ScreenOpenedFromTheDetailShowsABareBackArrow) {
    openList();
    openProduct(0);
    screen->tableView1->selectRow({0, 1});
    ASSERT_EQ(topScreen(), "DocumentViewerSB");
    runPending();
    auto back =
        std::dynamic_pointer_cast<ui::Button>(content()->navigationBar()->findByName("backButton"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->currentTitle(), "‹");
    back->tap();
    advanceAndSettle(std::chrono::seconds(1));
    EXPECT_EQ(topScreen(), Screen::kStoryboardIdentifier);
}

}  // namespace
}  // namespace vlm::testing
