/*
 * Follows the maize catalogue from the menu to its home screen and on to a product list, once for
 * each of four buttons. Each case pairs a button with the request line its tap must cause, so the
 * choice is checked by what reaches the server. The fixture takes its cases through
 * WithParamInterface instead of TestWithParam, since the harness already brings GoogleTest's Test
 * as a base.
 */
#include "Velmorandi/catalogue/maize_home_view_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "Velmorandi/catalogue/maize_all_view_controller.h"
#include "platform/json/json.h"
#include "platform/ui/navigation_controller.h"
#include "tests/support/app_harness.h"
#include "tests/support/case_name.h"

namespace vlm::catalogue {
namespace {

using namespace std::chrono_literals;

struct GroupCase {
    const char* name;
    // A function and not a button, because the cases are made before any home screen exists; the
    // test calls it with the screen it has just reached.
    std::function<std::shared_ptr<ui::Button>(MaizeHomeViewController&)> button;
    const char* path;
};

// The maize catalogue from the menu: its home, then the list of the chosen group.
class MaizeHomeViewControllerTest : public testing::AppHarness,
                                    public ::testing::WithParamInterface<GroupCase> {
  protected:
    void SetUp() override {
        AppHarness::SetUp();
        // An empty product list is enough: the test looks at the request and the screens, not at
        // rows.
        api().on("productCatalog/products",
                 devserver::Reply::json(200, {{"status", 200}, {"data", json::Json::array()}}));
        storeSignedInUser(userRecord("farmer", {16}));
        launch();
    }
};

TEST_P(MaizeHomeViewControllerTest, EachButtonPushesTheListOfItsGroup) {
    chooseMenuRow(0);
    settle();
    auto home = std::dynamic_pointer_cast<MaizeHomeViewController>(content()->topViewController());
    ASSERT_TRUE(home);
    EXPECT_EQ(preference("maizeCanola"), "maize");
    EXPECT_EQ(home->title(), "Mısır Tohum Ürünleri");
    GetParam().button(*home)->tap();
    advanceAndSettle(1s);
    EXPECT_EQ(contentStack(), (std::vector<std::string>{"MaizeSB", "MaizeAllSB"}));
    auto list = std::dynamic_pointer_cast<MaizeAllViewController>(content()->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "Mısır Tohum Ürünleri");
    EXPECT_EQ(testing::requestLine(*api().lastRequestFor("productCatalog/products")),
              GetParam().path);
    // One case is enough for the picture of the home screen, which is on top again only after the
    // list is popped.
    if (std::string(GetParam().name) == "WholeCatalogue") {
        content()->popViewController(false);
        settle();
        screenshot("seed_home");
    }
}

// The whole catalogue is the request without pgroup; the three groups differ only in its number.
INSTANTIATE_TEST_SUITE_P(
    Groups, MaizeHomeViewControllerTest,
    ::testing::Values(
        GroupCase{"WholeCatalogue", [](auto& home) { return home.toAllButton; },
                  "GET /api/?do=productCatalog/products&catalog=maize-catalog"},
        GroupCase{"FirstGroup", [](auto& home) { return home.pg1Button; },
                  "GET /api/?do=productCatalog/products&catalog=maize-catalog&pgroup=362"},
        GroupCase{"SecondGroup", [](auto& home) { return home.pg2Button; },
                  "GET /api/?do=productCatalog/products&catalog=maize-catalog&pgroup=363"},
        GroupCase{"ThirdGroup", [](auto& home) { return home.pg3Button; },
                  "GET /api/?do=productCatalog/products&catalog=maize-catalog&pgroup=364"}),
    testing::CaseName{});

}  // namespace
}  // namespace vlm::catalogue
