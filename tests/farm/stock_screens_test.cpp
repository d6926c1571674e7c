/*
 * Follows the market prices from the home screen's card to the list and on to a produce's detail.
 * The server names the first row of each list after the request's own parameters, so its text
 * shows which request it answers. openPrices starts each test; taps then change the choice,
 * lastSent reads what was sent and row reads what is shown. The tab, the location switch and the
 * product group are separate choices: changing one keeps the others.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Velmorandi/farm/farming_stock_view_controller.h"
#include "Velmorandi/farm/fs_detail_view_controller.h"
#include "Velmorandi/farm/stock_table_view_cell.h"
#include "Velmorandi/farm/stock_values.h"
#include "platform/ui/navigation_controller.h"
#include "tests/farm/home_screen_fixture.h"

// The market prices and a produce's detail, reached from the home screen's prices entry.
namespace vlm::testing {
namespace {

using namespace std::chrono_literals;
using devserver::Reply;

json::Json produce(const std::string& name, int id, const json::Json& prices) {
    return {{"name", name}, {"agridataid", id}, {"prices", prices}};
}

// The produce of a request, named after its type and location so a test sees which
// request's reply is on screen.
devserver::Reply producesFor(const devserver::Request& request) {
    // A missing parameter becomes "?" or, for the category, "-": type H with location 0 and no
    // category gives "H0-", and with category 12 "H012". The first produce has a price and the
    // second has none, to cover both kinds of row.
    const std::string type = request.queryValue("type").value_or("?");
    const std::string location = request.queryValue("strict_location").value_or("?");
    const std::string category = request.queryValue("category").value_or("-");
    return Reply::envelope(
        {{"produces",
          json::Json::array(
              {produce(type + location + category, 4,
                       json::Json::array({{{"min", 0.045}, {"max", 12.5}, {"CityName", "Konya"}}})),
               produce("Biber", 5, json::Json::array())})}});
}

class StockScreensTest : public HomeScreenTest {
  protected:
    void SetUp() override {
        HomeScreenTest::SetUp();
        replyFarms(json::Json::array());
        replyProfile(homeUser());
        api().on("weather/weather-json", Reply::envelope(json::Json::array()));
        // A handler builds its reply from each request, unlike the fixed envelopes around it.
        api().on("agridata/produces", devserver::Handler(producesFor));
        api().on("produce/categories",
                 Reply::envelope(
                     {{"categories", json::Json::array({{{"id", 11}, {"name", "Tahıllar"}},
                                                        {{"id", 12}, {"name", "Sebzeler"}},
                                                        {{"id", 13}, {"name", "Meyveler"}},
                                                        {{"id", 14}, {"name", "Baklagiller"}}})}}));
        api().on(
            "agridata/produce/details",
            Reply::envelope(
                {{"prices", json::Json::array({{{"CropName", "Domates"},
                                                {"VarietyName", "Sofralık"},
                                                {"CityName", "Konya"},
                                                {"MinPrice", 0},
                                                {"MaxPrice", 0.055},
                                                {"LastUpdatedDate", "2019-03-07 14:05:00"}}})}}));
    }

    // Reads the top of the stack, while home() reads its first screen; the two differ once a
    // detail is pushed.
    std::shared_ptr<ui::ViewController> top() const {
        auto navigation = content();
        return navigation ? navigation->topViewController() : nullptr;
    }

    // Home, then its prices entry.
    std::shared_ptr<farm::FarmingStockViewController> openPrices() {
        launchAs(homeUser());
        auto screen = home();
        // ASSERT_TRUE returns without a value, so it cannot stand in a function that returns a
        // pointer; the failure is recorded here and null goes back for the caller to assert on.
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        screen->viewEvent->tap();
        advanceAndSettle(kContentTransition);
        settle();
        return std::dynamic_pointer_cast<farm::FarmingStockViewController>(top());
    }

    static std::shared_ptr<farm::StockTableViewCell> row(ui::TableView& table, int index) {
        return std::dynamic_pointer_cast<farm::StockTableViewCell>(table.cellForRow({0, index}));
    }

    // Tells a request without the key, "(none)", from no request at all.
    std::string lastSent(const std::string& key) {
        const auto sent = api().lastRequestFor("agridata/produces");
        return sent ? sent->queryValue(key).value_or("(none)") : "(no request)";
    }
};

TEST_F(StockScreensTest, TabsAndSwitchSendTheirTypeAndLocation) {
    auto screen = openPrices();
    ASSERT_TRUE(screen);
    // The list starts on the first tab, type H, with the switch on, which sends strict_location 0.
    EXPECT_EQ(lastSent("type"), "H");
    EXPECT_EQ(lastSent("strict_location"), "0");
    EXPECT_EQ(lastSent("category"), "(none)");
    ASSERT_EQ(screen->tblStocks->numberOfRows(0), 2);
    EXPECT_FALSE(screen->tblStocks->isHidden());
    auto first = row(*screen->tblStocks, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lblName->text(), "H0-");
    // The text fits a price held in single precision: 0.045 then lies slightly above its decimal
    // value and rounds up to 0.05, whereas in double precision it lies slightly below and would
    // give 0.04.
    EXPECT_EQ(first->lblLowest->text(), "0.05 TL");
    EXPECT_EQ(first->lblHighest->text(), "12.50 TL");
    EXPECT_EQ(first->lblLocation->text(), "Konya");
    EXPECT_EQ(first->imgProduce->loadingAddress(),
              api().server().rootAddress() + "/static/media/images/icons/ic_4.png");
    // An empty price list shows "-" for both ends, not a price of zero.
    EXPECT_EQ(row(*screen->tblStocks, 1)->lblLowest->text(), "-");
    EXPECT_EQ(row(*screen->tblStocks, 1)->lblHighest->text(), "-");
    EXPECT_FALSE(screenshot("market_prices").empty());

    screen->btnSecondTab->tap();
    settle();
    EXPECT_EQ(lastSent("type"), "B");
    EXPECT_EQ(lastSent("strict_location"), "0");
    EXPECT_EQ(row(*screen->tblStocks, 0)->lblName->text(), "B0-");

    // The switch and the parameter run opposite ways: on sends 0, off sends 1. The tab stays at B.
    screen->switchLocation->tap();
    settle();
    EXPECT_FALSE(screen->switchLocation->isOn());
    EXPECT_EQ(lastSent("type"), "B");
    EXPECT_EQ(lastSent("strict_location"), "1");
    EXPECT_EQ(row(*screen->tblStocks, 0)->lblName->text(), "B1-");

    screen->btnFirstTab->tap();
    settle();
    EXPECT_EQ(lastSent("type"), "H");
    EXPECT_EQ(lastSent("strict_location"), "1");
    screen->switchLocation->tap();
    settle();
    EXPECT_EQ(lastSent("strict_location"), "0");
    EXPECT_EQ(row(*screen->tblStocks, 0)->lblName->text(), "H0-");
}

TEST_F(StockScreensTest, GroupsNarrowTheListAndTheirListFollowsTheCategories) {
    auto screen = openPrices();
    ASSERT_TRUE(screen);
    screen->btnFilter->tap();
    ASSERT_TRUE(screen->dropDownMenu);
    // The entry for all groups comes before the four categories, so list row n is category n - 1
    // counted from zero: row 2 is Sebzeler, id 12.
    EXPECT_EQ(screen->dropDownMenu->list.size(), 5u);
    EXPECT_EQ(screen->dropDownMenu->list[0], "Tüm Ürün Grupları");
    advanceAndSettle(1s);
    EXPECT_EQ(screen->dropDownMenu->frame().height, 250);
    screen->dropDownMenu->table->selectRow({0, 2});
    settle();
    EXPECT_EQ(lastSent("category"), "12");
    EXPECT_EQ(screen->btnFilter->titleForState(ui::ControlState::Normal), "Sebzeler");
    EXPECT_EQ(row(*screen->tblStocks, 0)->lblName->text(), "H012");

    // A tab keeps the group; a tab change closes an open list.
    screen->btnFilter->tap();
    ASSERT_TRUE(screen->dropDownMenu);
    screen->btnSecondTab->tap();
    settle();
    EXPECT_FALSE(screen->dropDownMenu);
    EXPECT_EQ(lastSent("category"), "12");
    screen->btnFilter->tap();
    ASSERT_TRUE(screen->dropDownMenu);
    screen->dropDownMenu->table->selectRow({0, 0});
    settle();
    // Row 0 lifts the group by leaving the parameter out, not by sending an empty or zero id.
    EXPECT_EQ(lastSent("category"), "(none)");
    EXPECT_EQ(lastSent("type"), "B");
}

TEST_F(StockScreensTest, OnlyTheReplyForTheChoiceOnScreenShowsAndAFailureSaysSo) {
    auto screen = openPrices();
    ASSERT_TRUE(screen);
    // The first tab's reply comes late: the second tab's rows stay.
    api().on("agridata/produces", devserver::Handler([](const devserver::Request& request) {
                 // Wraps producesFor so that only type H is slow: its answer is held back 400 ms
                 // and B's overtakes it.
                 auto reply = producesFor(request);
                 return request.queryValue("type") == "H" ? reply.withDelay(400ms) : reply;
             }));
    // The order matters: H is asked first and B last, so B is the choice on screen whenever H's
    // rows come in.
    screen->btnFirstTab->tap();
    screen->btnSecondTab->tap();
    settle();
    ASSERT_EQ(screen->tblStocks->numberOfRows(0), 2);
    EXPECT_EQ(row(*screen->tblStocks, 0)->lblName->text(), "B0-");
    // The detail is asked with the type of the rows shown.
    screen->tblStocks->selectRow({0, 0});
    advanceAndSettle(1s);
    const auto detail = api().lastRequestFor("agridata/produce/details");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->queryValue("type"), "B");
    content()->popViewController(false);
    advanceAndSettle(1s);

    api().on("agridata/produces", Reply::dropped());
    screen->btnFirstTab->tap();
    settle();
    // The rows of the earlier choice are cleared, not left standing under the new tab.
    EXPECT_EQ(screen->tblStocks->numberOfRows(0), 0);
    EXPECT_TRUE(screen->tblStocks->isHidden());
    EXPECT_EQ(alertAsText(), std::string("Uyarı|") + farm::kStocksFailedMessage + "|Tamam");
    ASSERT_TRUE(tapAlertButton("Tamam"));

    // An accepted reply without any produce hides the table just as a failure does.
    api().on("agridata/produces", Reply::envelope({{"produces", json::Json::array()}}));
    screen->btnSecondTab->tap();
    settle();
    EXPECT_TRUE(screen->tblStocks->isHidden());
}

TEST_F(StockScreensTest, AProductsDetailListsItsVarietiesAndCities) {
    auto screen = openPrices();
    ASSERT_TRUE(screen);
    screen->btnSecondTab->tap();
    settle();
    screen->tblStocks->selectRow({0, 0});
    advanceAndSettle(1s);
    auto detail = std::dynamic_pointer_cast<farm::FSDetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->navigationItem().title, "B0-");
    const auto sent = api().lastRequestFor("agridata/produce/details");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue("type"), "B");
    EXPECT_EQ(sent->queryValue("produce"), "4");
    ASSERT_EQ(detail->tblStocks->numberOfRows(0), 1);
    auto first = row(*detail->tblStocks, 0);
    EXPECT_EQ(first->lblName->text(), "Domates - Sofralık");
    // A zero price is written as a price, unlike the "-" of a missing one.
    EXPECT_EQ(first->lblLowest->text(), "0.00 TL");
    // 0.055 in single precision lies just below its decimal value and so rounds down to 0.05;
    // double precision would give 0.06.
    EXPECT_EQ(first->lblHighest->text(), "0.05 TL");
    // City and date share the label; the date is rewritten as day.month.year and its time is
    // dropped.
    EXPECT_EQ(first->lblLocation->text(), "Konya | 07.03.2019");
    EXPECT_FALSE(screenshot("market_price_detail").empty());
}

}  // namespace
}  // namespace vlm::testing
