/*
 * Sends catalogue requests to the demo catalogue on the stub server and checks that the replies
 * decode to the expected content. A test starts a fetch through await, which returns after the
 * completion has run, and then reads the result from catalogueState(), or from the request object
 * for the representative lookup. A later fetch of the same kind overwrites that shared result, so
 * it is checked or copied before the next call. Expected names, counts and ids come from the demo
 * data, so a change there has to be matched here.
 */
#include "devserver/demo.h"

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/catalogue/filter_options.h"
#include "Velmorandi/catalogue/get_filtered_product_request.h"
#include "Velmorandi/catalogue/get_filters_request.h"
#include "Velmorandi/catalogue/get_gps_search_request.h"
#include "Velmorandi/catalogue/get_maize_all_product.h"
#include "Velmorandi/catalogue/get_maize_product_detail.h"
#include "Velmorandi/catalogue/get_produc_detail_request.h"
#include "Velmorandi/catalogue/get_products_request.h"
#include "Velmorandi/catalogue/get_programs_request.h"
#include "Velmorandi/catalogue/product_content_html.h"
#include "platform/net/http_client.h"
#include "tests/catalogue/catalogue_test.h"

namespace vlm::testing {
namespace {

using catalogue::catalogueState;
using catalogue::OptionalError;

// The demo catalogue as the fetchers read it: every reply decodes.
class CatalogueDemoTest : public CatalogueTest {
  protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The base SetUp has to come first because it resets the state and signs in. stub() then
        // creates the server on this first use, and the demo replies are installed before a test
        // can send anything.
        devserver::installCatalogueDemo(stub().server());
    }
    // Runs start(done) and waits until done() has been called; fails on an error.
    void await(const std::function<void(std::function<void(const OptionalError&)>)>& start) {
        // The completion writes to this local by reference, so await has to stay in scope until
        // the callback has run.
        bool finished = false;
        start([&](const OptionalError& error) {
            // The description is read only when the expectation fails, which is when an error is
            // present, so an empty optional is not dereferenced.
            EXPECT_FALSE(error) << error->description;
            finished = true;
        });
        ASSERT_TRUE(runUntil([&] { return finished; }));
    }
    static std::vector<std::string> names(const auto& options) {
        std::vector<std::string> out;
        // An option without a name becomes "-" instead of being skipped, so a gap in the data
        // shows up in the comparison with its position kept.
        for (const auto& option : options)
            out.push_back(option.name.value_or("-"));
        return out;
    }
};

TEST_F(CatalogueDemoTest, FiltersNarrowToThePlantsProducts) {
    await([](auto done) {
        catalogue::GetFiltersRequest().getFilters(
            "/?do=productCatalog/filters&plant=21&catalog=product-catalog",
            [done](const auto&, const auto& error) { done(error); });
    });
    // Plant 21 leaves two product groups and three diseases. The comparisons are between vectors,
    // so the order of the options counts as well as their names.
    const auto& data = *catalogueState().filterResponse->data;
    EXPECT_EQ(names(*data.pgroups), (std::vector<std::string>{"Fungisit", "İnsektisit"}));
    EXPECT_EQ(names(*data.illness),
              (std::vector<std::string>{"Mildiyö", "Yeşil Kurt", "Kırmızı Örümcek"}));
}

TEST_F(CatalogueDemoTest, ProductListsDecodeAndFilter) {
    await([](auto done) {
        catalogue::GetFilteredProductRequest().getFilteredProducts(
            "/?do=productCatalog/products&catalog=product-catalog&pgroup=52&illness=301",
            [done](const auto&, const auto& error) { done(error); });
    });
    // The size is asserted, not just expected, because the next check indexes element 0. Group 52
    // with disease 301 matches exactly one product.
    ASSERT_EQ(catalogueState().filteredProductsResponse->data.size(), 1u);
    // The title keeps its markup and its entity exactly as sent. Decoding JSON does not turn it
    // into plain text.
    EXPECT_EQ(catalogueState().filteredProductsResponse->data[0].title,
              "Avenol<sup>&reg;</sup> 100 EC");
    await([](auto done) {
        catalogue::GetProductsRequest().getProducts(
            [done](const auto&, const auto& error) { done(error); });
    });
    EXPECT_EQ(catalogueState().productsResponse->data->size(), 6u);
}

// Whatever the filter screen lets a person combine, the results list some products.
TEST_F(CatalogueDemoTest, EveryCombinationOfChoicesListsProducts) {
    // An empty string stands for a choice not made. With 6 plants, 4 groups and 8 diseases the
    // loops send 192 requests, including the one with no filter at all.
    const std::vector<std::string> plants = {"", "11", "12", "13", "21", "31"};
    const std::vector<std::string> groups = {"", "51", "52", "53"};
    const std::vector<std::string> illnesses = {"",    "101", "102", "103",
                                                "201", "202", "301", "302"};
    for (const auto& plant : plants) {
        for (const auto& group : groups) {
            for (const auto& illness : illnesses) {
                // A new local ModuleState in each round keeps one combination's choices out of the
                // next and leaves the shared module state alone.
                api::ModuleState choices;
                choices.selectedPlantId = plant;
                choices.selectedProductGroupId = group;
                choices.selectedIllnessId = illness;
                const std::string path = catalogue::filteredProductsPath(choices);
                await([&](auto done) {
                    catalogue::GetFilteredProductRequest().getFilteredProducts(
                        path, [done](const auto&, const auto& error) { done(error); });
                });
                // A failed fetch keeps the previous list, which would make this check pass on old
                // data. The error check inside await is what exposes such a failure.
                EXPECT_FALSE(catalogueState().filteredProductsResponse->data.empty()) << path;
            }
        }
    }
}

TEST_F(CatalogueDemoTest, ProductDetailCarriesEveryContentTypeDocumentsAndMedia) {
    await([](auto done) {
        catalogue::GetProducDetailRequest().getProductDetail(
            "/?do=productCatalog/product-detail&catalog=product-catalog&id=1201",
            [done](const auto&, const auto& error) { done(error); });
    });
    const auto& detail = catalogueState().productDetailJSON;
    const auto fragments = catalogue::contentFragments(detail);
    // Four fragments are required before they are indexed. Their order is fixed too: heading,
    // dosage table, list items, paragraph.
    ASSERT_EQ(fragments.size(), 4u);
    EXPECT_TRUE(fragments[0].starts_with("<h3>"));
    EXPECT_TRUE(fragments[1].starts_with("<table class=\"doz\""));
    // A backslash here would mean that the quotes in the table's attributes were still escaped
    // when the fragment was handed out.
    EXPECT_EQ(fragments[1].find('\\'), std::string::npos);
    EXPECT_TRUE(fragments[2].starts_with("<li>"));
    EXPECT_TRUE(fragments[3].starts_with("<p>"));
    const auto data = (*detail)["data"];
    EXPECT_EQ(data["documents"].count(), 2u);
    EXPECT_EQ(data["media"][1]["type"].text(), "video");
    // Both the product's own path and its first document have to be addresses the network layer
    // accepts, otherwise the detail would decode but its links could not be opened.
    for (const auto& address : {data["path"].text(), data["documents"][0]["path"].text()})
        EXPECT_TRUE(net::isLoadableAddress(address)) << address;
}

TEST_F(CatalogueDemoTest, SeedListsAndDetailsDecode) {
    await([](auto done) {
        catalogue::GetMaizeAllProduct().getMaizeProducts(
            "/?do=productCatalog/products&catalog=maize-catalog&pgroup=362",
            [done](const auto&, const auto& error) { done(error); });
    });
    // The canola request below goes through the same fetcher and replaces maizeProductsResponse,
    // so the maize count is checked first.
    EXPECT_EQ(catalogueState().maizeProductsResponse->data.size(), 2u);
    await([](auto done) {
        catalogue::GetMaizeAllProduct().getMaizeProducts(
            "/?do=productCatalog/products&catalog=canola-catalog",
            [done](const auto&, const auto& error) { done(error); });
    });
    const auto canola = catalogueState().maizeProductsResponse->data;
    ASSERT_FALSE(canola.empty());
    // The id is taken from the list just received, so this also proves that a listed canola
    // product has a detail behind it. It is captured by value as a plain number.
    await([id = canola[0].id](auto done) {
        catalogue::GetMaizeProductDetail().getProductDetail(
            "/?do=productCatalog/product-detail&catalog=canola-catalog&id=" + std::to_string(id),
            [done](const auto&, const auto& error) { done(error); });
    });
    const auto data = (*catalogueState().maizeProductDetailJSON)["data"];
    EXPECT_EQ(data["contents"][0]["data"][1]["data"]["headline"][0].text(), "Genel Özellikler");
    EXPECT_FALSE(data["contents"][1]["data"][0]["data"]["image"]["src"].text().empty());
}

TEST_F(CatalogueDemoTest, RepresentativeAndSprayProgrammesAnswer) {
    // The reply is read from this object after the fetch, so it is declared outside the lambda and
    // outlives the call. The other fetchers here are temporaries because their results land in the
    // catalogue state.
    catalogue::GetGpsSearchRequest lookup;
    await([&lookup](auto done) {
        lookup.getRegionAttendant([done](const auto&, const auto& error) { done(error); });
    });
    EXPECT_EQ(lookup.json()["message"]["type"].text(), "success");
    EXPECT_EQ(lookup.json()["data"]["fullname"].text(), "Murat Demir");

    await([](auto done) {
        catalogue::GetProgramsRequest().getPrograms(
            [done](const auto&, const auto&, const auto& error) { done(error); });
    });
    ASSERT_FALSE(catalogueState().sprayProgramList.empty());
    // The programme's link is turned into a full address, which can fail, hence the optional and
    // the assertion before it is dereferenced.
    const auto page = catalogue::makerSiteAddress(catalogueState().sprayProgramList[0].link);
    ASSERT_TRUE(page);
    int status = 0;
    net::HttpRequest request;
    request.url = *page;
    net::HttpClient::send(request, [&](const net::HttpResponse& reply) {
        // Zero means "still waiting" to the loop below. A reply without a status is stored as -1,
        // so a failed connection ends the wait at once and then fails the comparison with 200.
        status = reply.status ? reply.status : -1;
    });
    ASSERT_TRUE(runUntil([&] { return status != 0; }));
    EXPECT_EQ(status, 200);
}

}  // namespace
}  // namespace vlm::testing
