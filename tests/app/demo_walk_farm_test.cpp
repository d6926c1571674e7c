/*
 * Follows one farmer through the forecast, the grants and the market prices in a single test, so
 * later steps start from the state earlier ones left. Each part moves from an overview to a detail
 * screen and checks that the chosen item was carried along. The grant part ends with a presented
 * document that is mailed and then closed, which clears the way for the prices.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/farm/farming_stock_view_controller.h"
#include "Velmorandi/farm/fs_detail_view_controller.h"
#include "Velmorandi/farm/grant_detail_view_controller.h"
#include "Velmorandi/farm/grant_doc_detail_view_controller.h"
#include "Velmorandi/farm/grant_docs_view_controller.h"
#include "Velmorandi/farm/grant_view_controller.h"
#include "Velmorandi/farm/view_controller.h"
#include "Velmorandi/farm/weather_detail_info_view_controller.h"
#include "Velmorandi/farm/weather_detail_view_controller.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/shell/root_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "app/app_start.h"
#include "platform/ui/application.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/navigation_controller.h"
#include "tests/support/demo_walk.h"

// The demo farmer, as `make run` serves the app, reaches the forecast and a day's hours from
// the home screen, and the grants and the market prices from the menu's screens.
namespace vlm::testing {
namespace {

using namespace std::chrono_literals;

class DemoWalkFarmTest : public DemoWalk {
  protected:
    void SetUp() override {
        // Set before the base SetUp, so mail already counts as available when the app starts.
        ui::MailComposeViewController::setCanSendMailForTesting(true);
        DemoWalk::SetUp();
    }
    void TearDown() override {
        DemoWalk::TearDown();
        // The setting is shared by the whole process; resetting it after the app has been torn
        // down keeps it from reaching other tests.
        ui::MailComposeViewController::setCanSendMailForTesting(std::nullopt);
    }

    // The assertions here end only this helper, so the test looks up the home screen again and
    // checks it for itself.
    void signInAsTheDemoFarmer() {
        signIn(kDemoFarmer);
        closePresented();
        ASSERT_TRUE(top<farm::ViewController>());
    }
};

TEST_F(DemoWalkFarmTest, ForecastHoursGrantsAndPricesOfTheDemoFarmer) {
    signInAsTheDemoFarmer();
    auto home = top<farm::ViewController>();
    ASSERT_TRUE(home);
    home->view()->findByName("viewWeather")->tap();
    wait();
    auto forecast = top<farm::WeatherDetailViewController>();
    ASSERT_TRUE(forecast) << "the weather summary opened nothing";
    EXPECT_EQ(forecast->lblWeatherLocation->text(), "Karatay");
    ASSERT_EQ(forecast->collectionWeather->numberOfItems(0), 7);
    // Item 2 is the third of the 7 days; the hour screen's date is later compared with entry 2 of
    // the forecast's own data.
    forecast->collectionWeather->selectItem({0, 2});
    wait();
    auto hours = top<farm::WeatherDetailInfoViewController>();
    ASSERT_TRUE(hours);
    ASSERT_TRUE(hours->arrayWeather);
    EXPECT_EQ(hours->arrayWeather->size(), 24u);
    EXPECT_EQ(hours->dateYmd, forecast->arrayWeather[2]["dateYmd"].get<std::string>());
    // The screen holds 24 hourly entries, yet its collection reports 5 items, so the two counts
    // must not be taken for each other.
    EXPECT_EQ(hours->collectionWeather->numberOfItems(0), 5);

    open("grantVC");
    auto grants = top<farm::GrantViewController>();
    ASSERT_TRUE(grants);
    // City and county are already filled in before anything is chosen, so only the product is
    // still to be selected.
    EXPECT_EQ(grants->btnCity->titleForState(ui::ControlState::Normal), "Konya");
    EXPECT_EQ(grants->btnCounty->titleForState(ui::ControlState::Normal), "Karatay");
    grants->btnProduct->tap();
    // The drop-down is checked after the tap and before its table is used; the search runs once a
    // product has been picked from it.
    ASSERT_TRUE(grants->dropDown);
    grants->dropDown->table->selectRow({0, 0});
    grants->btnSearch->tap();
    settle();
    ASSERT_EQ(grants->collGrant->numberOfItems(0), 3);
    grants->collGrant->selectItem({0, 0});
    wait();
    auto detail = top<farm::GrantDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->txtContent->text().empty());
    // The grant text must reach the screen as plain text, with no tag left in it.
    EXPECT_EQ(detail->txtContent->text().find('<'), std::string::npos);
    detail->btnDocs->tap();
    wait();
    auto docs = top<farm::GrantDocsViewController>();
    ASSERT_TRUE(docs);
    ASSERT_EQ(docs->tblDocs->numberOfRows(0), 3);
    closePresented();  // the demo's announcement, when it came meanwhile
    docs->tblDocs->selectRow({0, 0});
    wait();
    // The document is presented over the window and not pushed onto the navigation stack, so it is
    // looked up there instead of with top().
    auto document = std::dynamic_pointer_cast<farm::GrantDocDetailViewController>(
        window()->topPresentedViewController());
    ASSERT_TRUE(document);
    EXPECT_TRUE(documentShows(*document->documentView)) << "the PDF did not show";
    EXPECT_GT(document->documentView->pdfPageCount(), 0);
    EXPECT_TRUE(runUntil([&] { return !document->isLoading(); }, 60s));
    EXPECT_TRUE(document->lblUnavailable->isHidden());
    document->sendMail();
    settle();
    wait();
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_FALSE(opened.empty());
    // The @ may arrive percent-encoded or as it is; both forms name the same recipient.
    EXPECT_TRUE(opened.back().starts_with("mailto:demo.farmer%40example.com") ||
                opened.back().starts_with("mailto:demo.farmer@example.com"))
        << opened.back();
    // The mail has to carry the document as an attachment, not just open an empty message.
    EXPECT_NE(opened.back().find("&attach="), std::string::npos);
    closePresented();

    open("farmingStockVC");
    auto prices = top<farm::FarmingStockViewController>();
    ASSERT_TRUE(prices);
    EXPECT_GT(prices->tblStocks->numberOfRows(0), 0);
    // The tab and the location switch are both changed before a row is chosen, so the selection
    // comes from the list they produce, which must not be empty.
    prices->btnSecondTab->tap();
    settle();
    prices->switchLocation->tap();
    settle();
    ASSERT_GT(prices->tblStocks->numberOfRows(0), 0);
    prices->tblStocks->selectRow({0, 0});
    wait();
    auto produce = top<farm::FSDetailViewController>();
    ASSERT_TRUE(produce);
    EXPECT_EQ(produce->strProduceType, "B");
    EXPECT_EQ(produce->tblStocks->numberOfRows(0), 10);
}

}  // namespace
}  // namespace vlm::testing
