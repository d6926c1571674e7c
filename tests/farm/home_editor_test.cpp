// The home screen's use of the shared field editor and its way into the crop detail.
#include <gtest/gtest.h>

#include <string>

#include "Velmorandi/farm/product_detail_view_controller.h"
#include "Velmorandi/farm/view_controller.h"
#include "devserver/demo.h"
#include "platform/ui/progress_hud.h"
#include "tests/farm/home_screen_fixture.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;

// Tests script their replies on top of the demo's lists and then sign in, since the home screen
// loads its fields on launch.
class HomeEditorTest : public HomeScreenTest {
  protected:
    void SetUp() override {
        HomeScreenTest::SetUp();
        devserver::installSignInDemo(api().server());  // the crop and product lists
    }

    // Selects the rows that carry the name. A name that is not listed selects nothing and reports
    // nothing; it would show up later as a missing id in the sent body.
    void tapProduct(farm::ViewController& screen, const std::string& name) {
        for (std::size_t row = 0; row < screen.arrProducts.size(); ++row) {
            if (screen.arrProducts[row]["name"] == name)
                screen.tblProducts->selectRow({0, static_cast<int>(row)});
        }
    }

    // The fields the cards show, then "+" for the new-field card.
    std::string cardTitles(farm::ViewController& screen) {
        std::string titles;
        for (const auto& field : screen.arrFarms)
            titles += field["name"].get<std::string>() + "|";
        // The new-field card has no entry in arrFarms, so one item more than there are fields
        // reveals it: two fields and three items give "Domates|Mısır|+".
        const auto items = static_cast<std::size_t>(screen.collFarms->numberOfItems(0));
        return titles + (items > screen.arrFarms.size() ? "+" : "");
    }
};

TEST_F(HomeEditorTest, AddedFieldIsSentWithProduceSetAndShownAfterTheReload) {
    replyFarms(json::Json::array({farm("Domates")}));
    launchAs(homeUser());
    auto screen = home();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->arrPlants.size(), 6u);

    ASSERT_EQ(screen->arrFarms.size(), 1u);
    // Item 1 is the card after the single field.
    screen->didSelectItem(*screen->collFarms, {0, 1});  // the new-field card, below the fold
    ASSERT_FALSE(screen->viewNewProduce->isHidden());
    EXPECT_EQ(screen->lblFarm->text(), "Ürün Seçiniz");
    screen->lblFarm->tap();
    screen->collPlants->selectItem({0, 2});  // Mısır
    EXPECT_EQ(screen->lblFarm->text(), "Mısır");
    screen->txtFarmSize->setText("12,5");
    screen->lblProduct->tap();
    for (const char* name : {"Agrosan 500 SC", "Velora® 250 EC"})
        tapProduct(*screen, name);
    screen->viewProduct->findByName("btnAcceptProducts")->tap();

    // Replaced before saving, because the screen fetches its fields again after a successful save
    // and must then find both.
    replyFarms({farm("Domates"), farm("Mısır")});
    api().on("produce/set", Reply::envelope(json::Json::object()));
    screen->btnNewProduce->tap();
    settle();

    auto request = api().lastRequestFor("produce/set");
    ASSERT_TRUE(request);
    auto body = request->jsonBody();
    ASSERT_TRUE(body);
    // Removed so that the comparison covers the field's data alone.
    body->erase("bearer");
    // The crop id goes out as text, while the size typed as "12,5" becomes the number 12.5.
    // Comparing the dump also fixes the order of the keys.
    EXPECT_EQ(body->dump(), R"({"produceId":"3","aps":[13,11],"range":12.5})");
    EXPECT_TRUE(screen->viewNewProduce->isHidden());
    EXPECT_EQ(cardTitles(*screen), "Domates|Mısır|+");
    // The progress display must be gone once saving and reloading are done.
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(content()->view()));
}

TEST_F(HomeEditorTest, RefusedFieldKeepsTheEditorOpenWithTheServersText) {
    replyFarms(json::Json::array());
    launchAs(homeUser());
    auto screen = home();
    ASSERT_TRUE(screen);
    // The refusal is HTTP 200 with status 400 in the body, so it has to be recognised by its
    // content.
    api().on("produce/set",
             Reply::json(200, {{"status", 400}, {"errors", {{"range", "Alan giriniz."}}}}));
    // With no fields, the new-field card is item 0.
    screen->collFarms->selectItem({0, 0});
    screen->btnNewProduce->tap();  // the home screen leaves the checks to the server
    settle();
    EXPECT_EQ(alertAsText(), "Uyarı|Alan giriniz.|Tamam");
    // The editor stays open so that the entries can be corrected and sent again.
    EXPECT_FALSE(screen->viewNewProduce->isHidden());
}

TEST_F(HomeEditorTest, FieldWithoutPeriodDocumentOpensItsCropDetail) {
    // Adds the crop replies before launch, so that the detail finds its data when it opens.
    devserver::installCropDemo(api().server());
    json::Json field = farm("Buğday");
    field["id"] = 101;
    field["image"] = api().rootAddress() + "/static/none.svg";
    replyFarms(json::Json::array({field}));
    launchAs(homeUser());
    auto screen = home();
    ASSERT_TRUE(screen);
    screen->didSelectItem(*screen->collFarms, {0, 0});
    advanceAndSettle(1s);
    auto detail = std::dynamic_pointer_cast<farm::ProductDetailViewController>(
        screen->presentedViewController());
    ASSERT_TRUE(detail);
    // The numeric id 101 reaches the detail as text.
    EXPECT_EQ(detail->objectID(), "101");
    EXPECT_EQ(detail->produceName(), "Buğday");
    // The detail has also asked for the crop's periods by itself.
    EXPECT_TRUE(api().lastRequestFor("produce/periods"));
}

}  // namespace
}  // namespace vlm::testing
