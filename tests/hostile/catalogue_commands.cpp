/*
 * Builds the table rows for the product catalogue, of two kinds: fetchers called without a screen,
 * and screens driven through the app. A fetcher's own completion is reduced to one Report call
 * that updates a Completions record shared by the row's send and check. The check judges the
 * latest send by its call count and decoding, and all sends so far by whether value and error
 * agreed. Most fetchers store their value in catalogueState(), and the reduced completion compares
 * what was delivered with what is stored there. Screen rows install the demo catalogue while
 * preparing, then look at rows, overlays or alerts.
 */
#include <fstream>
#include <memory>
#include <sstream>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/all_products_view_controller.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/catalogue/get_filtered_product_request.h"
#include "Velmorandi/catalogue/get_filters_request.h"
#include "Velmorandi/catalogue/get_gps_search_request.h"
#include "Velmorandi/catalogue/get_maize_all_product.h"
#include "Velmorandi/catalogue/get_maize_product_detail.h"
#include "Velmorandi/catalogue/get_produc_detail_request.h"
#include "Velmorandi/catalogue/get_products_request.h"
#include "Velmorandi/catalogue/get_programs_request.h"
#include "Velmorandi/catalogue/home_view_controller.h"
#include "Velmorandi/catalogue/product_detail_view_controller.h"
#include "Velmorandi/catalogue/selected_product_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "devserver/demo.h"
#include "platform/net/http_client.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/storyboard.h"
#include "tests/hostile/command_cases.h"

// The catalogue fetchers: each send must reach its completion exactly once, a failure with
// an error and the value the fetcher had before, and the next normal reply must decode.
namespace vlm::testing::hostile {

using devserver::Reply;
using namespace catalogue;

namespace {

// What the completions of one case's sends reported.
struct Completions {
    // Grows over the whole case while calls starts again at each send, which lets a send judge the
    // one before it.
    int sends = 0;
    int calls = 0;           // of the latest send
    bool decoded = false;    // the latest call: a value and no error
    // Once false it stays false, so one mismatch under a fault still fails the next check after a
    // normal reply.
    bool consistent = true;  // every call: an error with the value as stored, or a value
};

// A fetcher's completion, reduced: whether it got a value, whether the fetcher's stored
// value is there, and its error.
using Report = std::function<void(bool hasValue, bool storedHasValue, const OptionalError&)>;
using Fetch = std::function<void(Report)>;

// Runs while the table is built, not when a request is sent. Binary mode keeps the file's bytes
// unchanged. A missing file is reported with EXPECT, because ASSERT cannot be used in a function
// that returns a value, and the reply then has an empty body.
Reply fixtureReply(const std::string& name) {
    std::ifstream file(std::string(VLM_TEST_FIXTURES) + "/catalogue/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << "no fixture " << name;
    std::ostringstream text;
    text << file.rdbuf();
    Reply reply;
    reply.body = text.str();
    return reply;
}

// Needs no prepare step, since no screen is involved and the reply comes with the row. The shared
// pointer gives send and check the same counters, and copies of the row share them too.
CommandCase fetcherCase(std::string name, std::string command, Reply normal, Fetch fetch) {
    auto seen = std::make_shared<Completions>();
    return {std::move(name),
            std::move(command),
            std::move(normal),
            true,
            nullptr,
            [fetch, seen](HostileAppTest&) {
                // The first send sees 0 and skips the check; from the second on, the previous send
                // must have completed exactly once. Looking back at the next send also catches a
                // second completion that came late: it leaves calls at 2. The last send has no
                // successor, so the row's check covers it.
                if (seen->sends++ > 0) {
                    EXPECT_EQ(seen->calls, 1) << "the previous completion did not run exactly once";
                }
                // Reset before the fetch, because a completion that runs before fetch returns
                // would otherwise be wiped out.
                seen->calls = 0;
                fetch([seen](bool hasValue, bool storedHasValue, const OptionalError& error) {
                    ++seen->calls;
                    seen->decoded = hasValue && !error;
                    // With an error, the delivered and the stored value must both be present or
                    // both be absent; without one, a value must be present. An error with a value
                    // while nothing is stored is a mismatch, and so is no error with no value; an
                    // error with neither is fine.
                    if (error ? hasValue != storedHasValue : !hasValue)
                        seen->consistent = false;
                });
            },
            [seen](HostileAppTest&) {
                // The expectation covers every completion so far, the returned answer only the
                // latest send.
                EXPECT_TRUE(seen->consistent) << "a completion's value and error disagree";
                return seen->calls == 1 && seen->decoded;
            }};
}

// Turns a typed completion into a Report. The member pointer names the state field to compare, and
// the field is read when the completion runs, so it shows what the fetcher left there. Only
// presence is compared, not content.
template <class Record>
RecordCompletion<Record> reportRecord(Report report,
                                      std::optional<Record> CatalogueState::*stored) {
    return [report, stored](const std::optional<Record>& value, const OptionalError& error) {
        report(value.has_value(), (catalogueState().*stored).has_value(), error);
    };
}

// The counterpart of reportRecord for fetchers that deliver a JSON tree instead of a decoded
// record.
TreeCompletion reportTree(Report report, std::optional<json::Tree> CatalogueState::*stored) {
    return [report, stored](const std::optional<json::Tree>& value, const OptionalError& error) {
        report(value.has_value(), (catalogueState().*stored).has_value(), error);
    };
}

using ProductDetailScreen = velmorandi::ProductDetailViewController;

// Null unless the detail is on top, which openProductDetail uses as proof that selecting a row led
// there.
std::shared_ptr<ProductDetailScreen> productDetailScreen(HostileAppTest& app) {
    auto navigation = app.content();
    return navigation
               ? std::dynamic_pointer_cast<ProductDetailScreen>(navigation->topViewController())
               : nullptr;
}

// Returns the outcome instead of asserting, so that the caller's own ASSERT stops the caller; one
// in here would leave only this helper. Queued work is run even after a timeout.
bool noRequestOpen(HostileAppTest& app) {
    const bool done = app.runUntil([] { return net::HttpClient::openRequestCount() == 0; });
    app.runPending();
    return done;
}

// The whole catalogue from the menu's filter screen, then the first product's detail, as a
// person goes there, against the demo catalogue.
void openProductDetail(HostileAppTest& app) {
    devserver::installCatalogueDemo(app.api().server());
    ASSERT_TRUE(app.menu());
    ASSERT_TRUE(shell::showAsContent(*app.menu(), "HomeSB"));
    ASSERT_TRUE(noRequestOpen(app));
    // Closes the filter screen's warning before its buttons are used.
    app.tapAlertButton("Tamam");
    auto filters =
        std::dynamic_pointer_cast<HomeViewController>(app.content()->topViewController());
    ASSERT_TRUE(filters);
    filters->btnAllProducts->tap();
    ASSERT_TRUE(noRequestOpen(app));
    auto list =
        std::dynamic_pointer_cast<AllProductsViewController>(app.content()->topViewController());
    // The null test comes first, and a row must exist before the first one is selected.
    ASSERT_TRUE(list && list->tableView->numberOfRows(0) > 0);
    list->tableView->selectRow({0, 0});
    // The detail has to be on top right after the selection; its load is then drained, so the
    // first send starts with no request open.
    ASSERT_TRUE(productDetailScreen(app));
    ASSERT_TRUE(noRequestOpen(app));
}

// Loads the detail again on the screen that openProductDetail left open, and wants both a name and
// a row in the first section. It is the one row in this table with a fault of its own,
// ManySections.
CommandCase productDetailScreenCase() {
    return {"ProductDetailScreen",
            "productCatalog/product-detail",
            std::nullopt,
            true,
            openProductDetail,
            [](HostileAppTest& app) {
                auto screen = productDetailScreen(app);
                ASSERT_TRUE(screen);
                screen->getProductDetail();
            },
            [](HostileAppTest& app) {
                auto screen = productDetailScreen(app);
                return screen && !screen->productNameLbl->text().empty() &&
                       screen->tableView1->numberOfRows(0) > 0;
            },
            {devserver::Fault::ManySections}};
}

// Brings its own reply for the representative, while the demo catalogue still serves the way to
// the detail screen.
CommandCase productDetailRepresentativeCase() {
    return {"ProductDetailRepresentative",
            "productCatalog/region-attendant",
            Reply::envelope({{"fullname", "Murat Demir"}, {"phonenumber", "05321234567"}}),
            true,
            openProductDetail,
            [](HostileAppTest& app) {
                auto screen = productDetailScreen(app);
                ASSERT_TRUE(screen);
                screen->callButton();
            },
            [](HostileAppTest& app) {
                // The overlay must be gone and the alert up. Searching backwards from position 0
                // can match only at the very start, so this is a prefix test: text before the
                // phrase fails it, and whatever follows is left open.
                auto screen = productDetailScreen(app);
                auto alert = app.presentedAlert();
                return screen && !ui::ProgressHUD::HUDForView(screen->view()) && alert &&
                       alert->message().rfind("Size en yakın", 0) == 0;
            }};
}

// Null without content or with another type on top, which the checks turn into false or zero rows.
template <class Screen>
std::shared_ptr<Screen> topAs(HostileAppTest& app) {
    return app.content() ? std::dynamic_pointer_cast<Screen>(app.content()->topViewController())
                         : nullptr;
}

// A missing screen answers false, so that null is not mistaken for a screen that has finished
// loading.
bool noOverlayOn(const std::shared_ptr<ui::ViewController>& screen) {
    return screen && !ui::ProgressHUD::HUDForView(screen->view());
}

// The filter screen from the menu, its warning read; every send loads its options again.
CommandCase filterScreenCase() {
    return {"FilterScreen",
            "productCatalog/filters",
            std::nullopt,
            true,
            [](HostileAppTest& app) {
                devserver::installCatalogueDemo(app.api().server());
                ASSERT_TRUE(shell::showAsContent(*app.menu(), "HomeSB"));
                ASSERT_TRUE(noRequestOpen(app));
                app.tapAlertButton("Tamam");
            },
            [](HostileAppTest& app) {
                auto screen = topAs<HomeViewController>(app);
                ASSERT_TRUE(screen);
                screen->clearFiltersButtonTapped();
            },
            [](HostileAppTest& app) {
                auto screen = topAs<HomeViewController>(app);
                if (!screen)
                    return false;
                // The check acts on the screen before counting, so the loaded options must reach
                // the table and not merely arrive.
                screen->bitkiAdiTapped();
                return screen->tableView->numberOfRows(0) > 0;
            }};
}

// A fresh screen of scene pushed on the content for every send, as its segue pushes it.
CommandCase pushedListCase(std::string name, const char* scene,
                           std::function<int(HostileAppTest&)> shownRows) {
    // The scene name is kept as a bare pointer and must outlive the row; the callers pass string
    // literals. Counting rows is left to the caller because the list screens have different types.
    return {std::move(name),
            "productCatalog/products",
            std::nullopt,
            true,
            [](HostileAppTest& app) {
                devserver::installCatalogueDemo(app.api().server());
                // No filter screen is opened here, so the chosen plant is written straight into
                // the module state, once, before the first push.
                api::moduleState().selectedPlantId = "11";
                api::moduleState().selectedPlantName = "Buğday";
            },
            [scene](HostileAppTest& app) {
                ASSERT_TRUE(app.content());
                // Nothing here pops the screens of earlier sends; the new one goes on top of them,
                // and the check looks only at the top.
                app.content()->pushViewController(
                    ui::Storyboard::named("Main")->instantiateViewController(scene), false);
            },
            [shownRows](HostileAppTest& app) {
                // Rows count only once the overlay is gone.
                return noOverlayOn(app.content()->topViewController()) && shownRows(app) > 0;
            }};
}

}  // namespace

std::vector<CommandCase> catalogueCommands() {
    std::vector<CommandCase> cases;
    cases.push_back(fetcherCase("CatalogueProducts", "productCatalog/products",
                                fixtureReply("products-all.json"), [](Report report) {
                                    // The fetcher is a temporary that ends with this statement, so
                                    // a later completion can rely only on what its lambda
                                    // captured, here report.
                                    GetProductsRequest().getProducts(
                                        reportRecord(report, &CatalogueState::productsResponse));
                                }));
    cases.push_back(
        fetcherCase("CatalogueFilters", "productCatalog/filters", fixtureReply("filters-all.json"),
                    [](Report report) {
                        GetFiltersRequest().getFilters(
                            "/?do=productCatalog/filters&plant=11&catalog=product-catalog",
                            reportRecord(report, &CatalogueState::filterResponse));
                    }));
    // Shares its command with CatalogueProducts but stores into another field, so the comparison
    // must name filteredProductsResponse.
    cases.push_back(
        fetcherCase("CatalogueFilteredProducts", "productCatalog/products",
                    fixtureReply("products-filtered.json"), [](Report report) {
                        GetFilteredProductRequest().getFilteredProducts(
                            "/?do=productCatalog/products&catalog=product-catalog&plant=11",
                            reportRecord(report, &CatalogueState::filteredProductsResponse));
                    }));
    cases.push_back(
        fetcherCase("CatalogueProductDetail", "productCatalog/product-detail",
                    fixtureReply("product-detail-ok.json"), [](Report report) {
                        GetProducDetailRequest().getProductDetail(
                            "/?do=productCatalog/product-detail&catalog=product-catalog&id=1201",
                            reportTree(report, &CatalogueState::productDetailJSON));
                    }));
    // Reuses the product detail fixture; only the fetcher, the query and the stored field differ.
    cases.push_back(
        fetcherCase("CatalogueMaizeDetail", "productCatalog/product-detail",
                    fixtureReply("product-detail-ok.json"), [](Report report) {
                        GetMaizeProductDetail().getProductDetail(
                            "/?do=productCatalog/product-detail&catalog=maize-catalog&id=2101",
                            reportTree(report, &CatalogueState::maizeProductDetailJSON));
                    }));
    cases.push_back(
        fetcherCase("CatalogueMaizeProducts", "productCatalog/products",
                    fixtureReply("maize-products-ok.json"), [](Report report) {
                        GetMaizeAllProduct().getMaizeProducts(
                            "/?do=productCatalog/products&catalog=maize-catalog",
                            reportRecord(report, &CatalogueState::maizeProductsResponse));
                    }));
    // A fresh fetcher per send: a failure leaves its tree null.
    cases.push_back(fetcherCase("CatalogueRegionAttendant", "productCatalog/region-attendant",
                                fixtureReply("region-attendant-success.json"), [](Report report) {
                                    GetGpsSearchRequest().getRegionAttendant(
                                        [report](const JsonTree& tree, const OptionalError& error) {
                                            // With the stored flag fixed at false, an error that
                                            // comes with a tree counts as a mismatch.
                                            report(!tree.isNull(), false, error);
                                        });
                                }));
    // A failure delivers a null tree.
    cases.push_back(fetcherCase(
        "CataloguePrograms", GetProgramsRequest::kPath, fixtureReply("spray-programs-ok.json"),
        [](Report report) {
            // The decoded list is ignored; a tree that is not null is what counts as a value.
            GetProgramsRequest().getPrograms(
                [report](const std::vector<SprayElement>&, const json::Tree& tree,
                         const OptionalError& error) { report(!tree.isNull(), false, error); });
        }));
    cases.push_back(filterScreenCase());
    cases.push_back(
        pushedListCase("FilteredResultsScreen", "BitkiKorumaSB", [](HostileAppTest& app) {
            // Zero rows when another screen is on top, which the shared check reads as not shown.
            auto screen = topAs<SelectedProductViewController>(app);
            return screen ? screen->tableView->numberOfRows(0) : 0;
        }));
    cases.push_back(pushedListCase("AllProductsScreen", "TumUrunlerSB", [](HostileAppTest& app) {
        auto screen = topAs<AllProductsViewController>(app);
        return screen ? screen->tableView->numberOfRows(0) : 0;
    }));
    cases.push_back(productDetailScreenCase());
    cases.push_back(productDetailRepresentativeCase());
    return cases;
}

}  // namespace vlm::testing::hostile
