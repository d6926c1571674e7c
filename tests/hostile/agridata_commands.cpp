/*
 * Builds the table rows for the farm area's server commands: a row opens the sending screen from
 * the app's menu, sends one request from it and judges the screen's state after a normal reply.
 * The open helpers build on one another, from making a storyboard screen the content to going
 * through it to a pushed or presented one. Rows keep no screen between steps; send and check look
 * it up again from the app, so a missing screen gives a failed check and not a stale pointer. Rows
 * carry no reply of their own, so the demo handlers installed while preparing must answer.
 */
#include <memory>

#include "Velmorandi/farm/farming_stock_view_controller.h"
#include "Velmorandi/farm/fs_detail_view_controller.h"
#include "Velmorandi/farm/grant_doc_detail_view_controller.h"
#include "Velmorandi/farm/grant_view_controller.h"
#include "Velmorandi/farm/view_controller.h"
#include "Velmorandi/farm/weather_detail_info_view_controller.h"
#include "Velmorandi/farm/weather_detail_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "devserver/demo.h"
#include "platform/net/http_client.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "tests/hostile/command_cases.h"

// The commands of the forecast, the hourly weather, the grant search with its document mail
// and the market prices, each sent by its screen, against the demo's replies.
namespace vlm::testing::hostile {

namespace {

// The clock moves on by this much after a screen becomes the content, before settle waits for its
// requests.
constexpr foundation::Duration kContentTransition{300};

// The same record is stored as the signed-in user and served for farmer/profile, so a profile load
// in the middle of a case brings back the same city and county.
json::Json farmerRecord() {
    json::Json record = AppHarness::userRecord("farmer", {0, 4, 12});
    record["email"] = "ayse@example.com";
    // Ids are JSON numbers here while the coordinates are strings.
    record["location"] = {
        {"city", {{"id", 42}, {"name", "Konya"}}},
        {"county",
         {{"id", 4201}, {"name", "Karatay"}, {"latitude", "37.87"}, {"longitude", "32.49"}}}};
    return record;
}

// Waits until the client has no request open, then runs the work the replies left queued. A failed
// ASSERT leaves only this function, so a caller goes on after a timeout; the openers therefore
// assert the screen they expect to have reached.
void settle(HostileAppTest& app) {
    ASSERT_TRUE(app.runUntil([] { return net::HttpClient::openRequestCount() == 0; }));
    app.runPending();
}

// Null when there is no content or the top screen has another type, so it serves both as a lookup
// and as proof of arrival.
template <class Screen>
std::shared_ptr<Screen> topScreenAs(HostileAppTest& app) {
    auto navigation = app.content();
    return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController())
                      : nullptr;
}

void showAsContent(HostileAppTest& app, const char* identifier) {
    devserver::installHomeDemo(app.api().server());
    devserver::installAgridataDemo(app.api().server());
    app.api().on("farmer/produces",
                 devserver::Reply::envelope({{"farmerProduces", json::Json::array()}}));
    app.api().on("farmer/profile", devserver::Reply::envelope(farmerRecord()));
    // The case already starts signed in with this token; storing again puts the farmer's record
    // with its location in place before the screen is shown.
    app.storeSignedInUser(farmerRecord(), kCanaryToken);
    ASSERT_TRUE(app.menu());
    ASSERT_TRUE(shell::showAsContent(*app.menu(), identifier));
    app.advance(kContentTransition);
    settle(app);
}

// The forecast, pushed over the home screen as the weather summary's tap does.
void openForecast(HostileAppTest& app) {
    showAsContent(app, farm::ViewController::kStoryboardIdentifier);
    auto home = topScreenAs<farm::ViewController>(app);
    ASSERT_TRUE(home);
    home->openWeatherDetail();
    // The push gets a second to finish before the forecast's own requests are drained.
    app.advance(std::chrono::seconds(1));
    settle(app);
    ASSERT_TRUE(topScreenAs<farm::WeatherDetailViewController>(app));
}

// Reaches the hours by selecting the forecast's first item, so the new screen gets its day from
// the forecast and not from the test. The forecast must have at least one item for that.
void openHours(HostileAppTest& app) {
    openForecast(app);
    auto forecast = topScreenAs<farm::WeatherDetailViewController>(app);
    // Checked again because a failed ASSERT inside openForecast does not stop this function.
    ASSERT_TRUE(forecast);
    ASSERT_GT(forecast->collectionWeather->numberOfItems(0), 0);
    forecast->collectionWeather->selectItem({0, 0});
    app.advance(std::chrono::seconds(1));
    settle(app);
    ASSERT_TRUE(topScreenAs<farm::WeatherDetailInfoViewController>(app));
}

// The crops must already have come with the loads that showAsContent drained. The button's title
// is then set directly, without the picker, so the screen looks as if a crop had been chosen.
void openGrants(HostileAppTest& app) {
    showAsContent(app, farm::GrantViewController::kStoryboardIdentifier);
    auto screen = topScreenAs<farm::GrantViewController>(app);
    ASSERT_TRUE(screen);
    ASSERT_FALSE(screen->arrProducts.empty());
    screen->btnProduct->setTitle("Buğday");
}

// Checks only the screen's type; a caller that needs rows, such as openPriceDetail, checks them
// itself.
void openPrices(HostileAppTest& app) {
    showAsContent(app, farm::FarmingStockViewController::kStoryboardIdentifier);
    ASSERT_TRUE(topScreenAs<farm::FarmingStockViewController>(app));
}

void openPriceDetail(HostileAppTest& app) {
    openPrices(app);
    auto screen = topScreenAs<farm::FarmingStockViewController>(app);
    ASSERT_TRUE(screen);
    ASSERT_GT(screen->tblStocks->numberOfRows(0), 0);
    screen->tblStocks->selectRow({0, 0});
    app.advance(std::chrono::seconds(1));
    settle(app);
    ASSERT_TRUE(topScreenAs<farm::FSDetailViewController>(app));
}

// Follows the chain of presented controllers, because the document is presented and not pushed, so
// topScreenAs would not find it. If the top screen presents A and A presents the document, the
// first pass fails the cast on A and the second returns the document. Null means that no document
// is shown yet.
std::shared_ptr<farm::GrantDocDetailViewController> grantDocument(HostileAppTest& app) {
    auto navigation = app.content();
    if (!navigation)
        return nullptr;
    for (auto shown = navigation->topViewController()->presentedViewController(); shown;
         shown = shown->presentedViewController()) {
        if (auto document = std::dynamic_pointer_cast<farm::GrantDocDetailViewController>(shown))
            return document;
    }
    return nullptr;
}

// The first grant's first document, presented over the grant search as its screens do.
void openGrantDocument(HostileAppTest& app) {
    openGrants(app);
    auto screen = topScreenAs<farm::GrantViewController>(app);
    ASSERT_TRUE(screen);
    // Called directly here; the GrantSearch row is the one that goes through the search button.
    screen->getGrants();
    settle(app);
    ASSERT_GT(screen->collGrant->numberOfItems(0), 0);
    screen->collGrant->selectItem({0, 0});
    app.advance(std::chrono::seconds(1));
    auto detail = app.content()->topViewController();
    detail->performSegue("GrantDocsSegue");
    app.advance(std::chrono::seconds(1));
    auto docs = app.content()->topViewController();
    // The index path says which document was chosen, as a tapped cell would.
    const ui::IndexPath first{0, 0};
    docs->performSegue("GrantDocSegue", &first);
    app.advance(std::chrono::seconds(1));
    // Forces mail to count as available before the case sends; the check of the GrantDocumentMail
    // row removes the override.
    ui::MailComposeViewController::setCanSendMailForTesting(true);
    settle(app);
    // The document's own load ends before the mail is sent.
    ASSERT_TRUE(app.runUntil(
        [&app] {
            // Looked up on each poll, since the document may not be presented yet; until then the
            // answer is false and the wait goes on.
            auto document = grantDocument(app);
            return document && !document->isLoading();
        },
        std::chrono::seconds(60)));
}

// Fills in what these rows share: no normal reply and a signed-in start. The extra faults keep
// their empty default.
CommandCase screenCase(const char* name, const char* command,
                       std::function<void(HostileAppTest&)> prepare,
                       std::function<void(HostileAppTest&)> send,
                       std::function<bool(HostileAppTest&)> took) {
    return {name,           command, std::nullopt, true, std::move(prepare), std::move(send),
            std::move(took)};
}

}  // namespace

// A send whose screen is not on top makes no request, and the matching check then answers false.
std::vector<CommandCase> agridataCommands() {
    std::vector<CommandCase> cases;
    cases.push_back(screenCase(
        "ForecastWeek", "weather/weather-weekly", openForecast,
        [](HostileAppTest& app) {
            if (auto screen = topScreenAs<farm::WeatherDetailViewController>(app))
                screen->getWeatherInfo();
        },
        [](HostileAppTest& app) {
            auto screen = topScreenAs<farm::WeatherDetailViewController>(app);
            return screen && screen->collectionWeather->numberOfItems(0) == 7;
        }));
    cases.push_back(screenCase(
        "ForecastDayHours", "weather/weather-json", openHours,
        [](HostileAppTest& app) {
            if (auto screen = topScreenAs<farm::WeatherDetailInfoViewController>(app)) {
                // Dropped first, so the 24 hours in the check come from this send and not from the
                // load in openHours.
                screen->arrayWeather.reset();
                screen->getWeatherInfo();
            }
        },
        [](HostileAppTest& app) {
            auto screen = topScreenAs<farm::WeatherDetailInfoViewController>(app);
            return screen && screen->arrayWeather && screen->arrayWeather->size() == 24;
        }));
    cases.push_back(screenCase(
        "GrantCities", "region/cities", openGrants,
        [](HostileAppTest& app) {
            if (auto screen = topScreenAs<farm::GrantViewController>(app)) {
                // Emptied because the cities left from an earlier load would satisfy the check by
                // themselves.
                screen->arrCities = json::Json::array();
                screen->selectCity();
            }
        },
        [](HostileAppTest& app) {
            auto screen = topScreenAs<farm::GrantViewController>(app);
            return screen && !screen->arrCities.empty();
        }));
    cases.push_back(screenCase(
        "GrantCounties", "region/counties", openGrants,
        [](HostileAppTest& app) {
            if (auto screen = topScreenAs<farm::GrantViewController>(app))
                screen->getCounties(true);
        },
        [](HostileAppTest& app) {
            // The county button must take taps too, so counties that arrive while it is still
            // locked do not pass.
            auto screen = topScreenAs<farm::GrantViewController>(app);
            return screen && !screen->arrCounties.empty() &&
                   screen->btnCounty->isUserInteractionEnabled();
        }));
    cases.push_back(screenCase(
        "GrantCrops", "produces", openGrants,
        [](HostileAppTest& app) {
            if (auto screen = topScreenAs<farm::GrantViewController>(app)) {
                // Emptied for the same reason as the cities: openGrants has already required a
                // filled list.
                screen->arrProducts = json::Json::array();
                screen->selectProduct();
            }
        },
        [](HostileAppTest& app) {
            auto screen = topScreenAs<farm::GrantViewController>(app);
            return screen && !screen->arrProducts.empty() &&
                   screen->btnProduct->isUserInteractionEnabled();
        }));
    cases.push_back(screenCase(
        "GrantSearch", "agridata/grants", openGrants,
        [](HostileAppTest& app) {
            if (auto screen = topScreenAs<farm::GrantViewController>(app))
                screen->btnSearch->tap();
        },
        [](HostileAppTest& app) {
            // The search must be over as well as its three grants listed.
            auto screen = topScreenAs<farm::GrantViewController>(app);
            return screen && !screen->isSearching() && screen->collGrant->numberOfItems(0) == 3;
        }));
    // This request fetches the file itself, so the row's command is the file's path and not a
    // route name.
    cases.push_back(screenCase(
        "GrantDocumentMail", "/static/demo/agridata/basvuru-formu.pdf", openGrantDocument,
        [](HostileAppTest& app) {
            if (auto document = grantDocument(app))
                document->sendMail();
        },
        [](HostileAppTest& app) {
            auto document = grantDocument(app);
            // The result is kept before the override is removed, so the removal also happens when
            // the document is gone.
            const bool took = document && !document->isDownloading();
            ui::MailComposeViewController::setCanSendMailForTesting(std::nullopt);
            return took;
        }));
    cases.push_back(screenCase(
        "StockProduces", "agridata/produces", openPrices,
        [](HostileAppTest& app) {
            if (auto screen = topScreenAs<farm::FarmingStockViewController>(app))
                screen->btnSecondTab->tap();
        },
        [](HostileAppTest& app) {
            // Rows in a hidden table do not count as shown.
            auto screen = topScreenAs<farm::FarmingStockViewController>(app);
            return screen && screen->tblStocks->numberOfRows(0) > 0 &&
                   !screen->tblStocks->isHidden();
        }));
    cases.push_back(screenCase(
        "StockCategories", "produce/categories", openPrices,
        [](HostileAppTest& app) {
            if (auto screen = topScreenAs<farm::FarmingStockViewController>(app))
                screen->getProduceCategories();
        },
        [](HostileAppTest& app) {
            auto screen = topScreenAs<farm::FarmingStockViewController>(app);
            return screen && screen->arrProduceCategories.size() == 4;
        }));
    cases.push_back(screenCase(
        "StockDetail", "agridata/produce/details", openPriceDetail,
        [](HostileAppTest& app) {
            if (auto screen = topScreenAs<farm::FSDetailViewController>(app))
                screen->getProduceDetail();
        },
        [](HostileAppTest& app) {
            auto screen = topScreenAs<farm::FSDetailViewController>(app);
            return screen && screen->tblStocks->numberOfRows(0) == 10;
        }));
    return cases;
}

}  // namespace vlm::testing::hostile
