/*
 * Checks six catalogue fetchers against one table of cases, so that they share the same behaviour
 * for good replies, server errors, dropped connections and unreadable bodies. A case supplies the
 * call, the command the stub answers, a fixture, the expected request text and a reader for the
 * state variable the fetcher fills. The fixture's fetch() sends the call and waits for the
 * completion, which writes into a shared Completed record. Tests then compare that record with
 * what the state variable holds. Separate tests at the end cover the filtered product list: strict
 * decoding, a malformed address and overlapping calls.
 */
#include <functional>

#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/catalogue/get_filtered_product_request.h"
#include "Velmorandi/catalogue/get_filters_request.h"
#include "Velmorandi/catalogue/get_maize_all_product.h"
#include "Velmorandi/catalogue/get_maize_product_detail.h"
#include "Velmorandi/catalogue/get_produc_detail_request.h"
#include "Velmorandi/catalogue/get_products_request.h"
#include "platform/foundation/log.h"
#include "tests/catalogue/catalogue_test.h"

namespace vlm::testing {
namespace {

using catalogue::CatalogueState;
using catalogue::catalogueState;
using catalogue::OptionalError;
using json::Json;

// What reached a fetcher's completion.
struct Completed {
    // Counted rather than flagged, so a test can tell a completion that ran inside the call
    // (already 1 on return) or ran twice from the single later one it expects.
    int calls = 0;
    // Tells whether the completion was handed a value. This can be true together with an error,
    // when an earlier result is delivered again.
    bool hasValue = false;
    // Written only when an error arrives, so a record is meant for one call: a later success would
    // not clear it.
    std::optional<std::string> error;
};

using Send = std::function<void(std::shared_ptr<Completed>)>;

// Value has to be named by the caller because nothing in the arguments allows it to be deduced.
// The returned lambda holds its own shared_ptr, so the record stays alive even if the completion
// arrives after the test stopped waiting.
template <class Value>
auto recordInto(std::shared_ptr<Completed> completed) {
    return [completed](const Value& value, const OptionalError& error) {
        ++completed->calls;
        completed->hasValue = value.has_value();
        if (error)
            completed->error = error->description;
    };
}

// One fetcher: how to call it, the command it sends, a reply it reads and what its result
// variable then holds, as text.
struct FetcherCase {
    std::string name;
    Send send;
    // The key under which the stub looks up its reply. Several cases share a command and differ
    // only in the catalogue they ask for.
    std::string command;
    std::string goodFixture;
    // Written in the format of onlyRequestAsText(): method, path, query in the order sent, then
    // the header with the token masked.
    std::string expectedRequest;
    // Read at the moment it is called, so the same function serves before and after a failure. It
    // gives "none" while nothing is stored.
    std::function<std::string()> stored;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const FetcherCase& tested, std::ostream* out) {
    *out << tested.name;
}

// The tree fetchers keep the reply as raw JSON, so the product title inside "data" stands for the
// whole stored result.
std::string treeText(const std::optional<json::Tree>& tree) {
    return tree ? (*tree)["data"]["title"].text() : "none";
}

// The list is a function-local static because the suites below use it while static objects are
// still being initialised; it is built on first use. The order matters: the typed suite picks
// cases by index.
const std::vector<FetcherCase>& fetcherCases() {
    static const std::vector<FetcherCase> cases = {
        {"GetFiltersRequest",
         [](auto completed) {
             // The argument holds only the part after the base address. The "/api" in the expected
             // request comes from the base address, joined in front of "/?do=".
             catalogue::GetFiltersRequest().getFilters(
                 "/?do=productCatalog/filters&plant=11&catalog=product-catalog",
                 recordInto<std::optional<catalogue::Filter>>(completed));
         },
         "productCatalog/filters", "filters-all.json",
         "GET /api/?do=productCatalog/filters&plant=11&catalog=product-catalog"
         " | Authorization: Bearer <token>",
         [] {
             const auto& result = catalogueState().filterResponse;
             return result ? result->data->plants->front().name.value_or("-") : "none";
         }},
        {"GetFilteredProductRequest",
         [](auto completed) {
             catalogue::GetFilteredProductRequest().getFilteredProducts(
                 "/?do=productCatalog/products&catalog=product-catalog&plant=11&illness=101",
                 recordInto<std::optional<catalogue::FilteredProduct>>(completed));
         },
         "productCatalog/products", "products-filtered.json",
         "GET /api/?do=productCatalog/products&catalog=product-catalog&plant=11&illness=101"
         " | Authorization: Bearer <token>",
         [] {
             const auto& result = catalogueState().filteredProductsResponse;
             return result ? result->data.front().title : "none";
         }},
        {"GetProductsRequest",
         [](auto completed) {
             // This fetcher takes no path. The command and catalogue in the expected request are
             // therefore fixed inside it.
             catalogue::GetProductsRequest().getProducts(
                 recordInto<std::optional<catalogue::Product>>(completed));
         },
         "productCatalog/products", "products-all.json",
         "GET /api/?do=productCatalog/products&catalog=product-catalog"
         " | Authorization: Bearer <token>",
         [] {
             const auto& result = catalogueState().productsResponse;
             return result ? result->data->front().title.value_or("-") : "none";
         }},
        {"GetProducDetailRequest",
         [](auto completed) {
             catalogue::GetProducDetailRequest().getProductDetail(
                 "/?do=productCatalog/product-detail&catalog=product-catalog&id=1201",
                 recordInto<std::optional<json::Tree>>(completed));
         },
         "productCatalog/product-detail", "product-detail-ok.json",
         "GET /api/?do=productCatalog/product-detail&catalog=product-catalog&id=1201"
         " | Authorization: Bearer <token>",
         [] { return treeText(catalogueState().productDetailJSON); }},
        {"GetMaizeProductDetail",
         [](auto completed) {
             // Uses the same fixture as the product detail case, but the result must land in a
             // variable of its own, maizeProductDetailJSON.
             catalogue::GetMaizeProductDetail().getProductDetail(
                 "/?do=productCatalog/product-detail&catalog=canola-catalog&id=3101",
                 recordInto<std::optional<json::Tree>>(completed));
         },
         "productCatalog/product-detail", "product-detail-ok.json",
         "GET /api/?do=productCatalog/product-detail&catalog=canola-catalog&id=3101"
         " | Authorization: Bearer <token>",
         [] { return treeText(catalogueState().maizeProductDetailJSON); }},
        {"GetMaizeAllProduct",
         [](auto completed) {
             catalogue::GetMaizeAllProduct().getMaizeProducts(
                 "/?do=productCatalog/products&catalog=maize-catalog&pgroup=362",
                 recordInto<std::optional<catalogue::MaizeProducts>>(completed));
         },
         "productCatalog/products", "maize-products-ok.json",
         "GET /api/?do=productCatalog/products&catalog=maize-catalog&pgroup=362"
         " | Authorization: Bearer <token>",
         [] {
             // Looks at the last product and its id, so the case also shows that the list was read
             // to its end.
             const auto& result = catalogueState().maizeProductsResponse;
             return result
                        ? result->data.back().title + " " + std::to_string(result->data.back().id)
                        : "none";
         }},
    };
    return cases;
}

class CatalogueFetcherTest : public CatalogueTest,
                             public ::testing::WithParamInterface<FetcherCase> {
  protected:
    std::shared_ptr<Completed> fetch() {
        // Creates the stub if the test has not done so, which also resets the module state. Done
        // later, the request could be built with an address taken before the stub existed.
        stub();
        auto completed = std::make_shared<Completed>();
        GetParam().send(completed);
        // The completion must never run before the call returns. Callers may rely on finishing
        // their own setup after starting a fetch.
        EXPECT_EQ(completed->calls, 0) << "completion ran inside the call";
        EXPECT_TRUE(runUntil([&] { return completed->calls > 0; })) << "no completion";
        return completed;
    }
    // A first successful call, so the variable holds a value a failure must keep.
    std::string storeGoodReply() {
        stub().on(GetParam().command, jsonFixture(GetParam().goodFixture));
        EXPECT_FALSE(fetch()->error);
        // Forgets the request made for the preparation, so that a later count covers only the
        // fetch under test.
        stub().clearRequests();
        return GetParam().stored();
    }
};

TEST_P(CatalogueFetcherTest, SendsOneGetWithTheBearerHeader) {
    stub().on(GetParam().command, jsonFixture(GetParam().goodFixture));
    fetch();
    // The text has to be taken after fetch() has returned, since before that the stub may not have
    // received the request yet.
    EXPECT_EQ(onlyRequestAsText(), GetParam().expectedRequest);
}

TEST_P(CatalogueFetcherTest, ReplyThatReadsIsStoredAndDelivered) {
    stub().on(GetParam().command, jsonFixture(GetParam().goodFixture));
    const auto completed = fetch();
    EXPECT_EQ(completed->calls, 1);
    EXPECT_TRUE(completed->hasValue);
    EXPECT_FALSE(completed->error);
    EXPECT_NE(GetParam().stored(), "none");
}

// The HTTP status does not decide the outcome: a 500 whose body decodes is stored and delivered
// without an error, just like a 200.
TEST_P(CatalogueFetcherTest, ServerErrorStatusWithReadableBodyIsDelivered) {
    stub().on(GetParam().command, jsonFixture(GetParam().goodFixture, 500));
    const auto completed = fetch();
    EXPECT_FALSE(completed->error);
    EXPECT_NE(GetParam().stored(), "none");
}

// With nothing stored earlier the completion gets an empty value and an error, and the state
// variable stays empty.
TEST_P(CatalogueFetcherTest, TransportFailureFirstDeliversNothingAndAnError) {
    stub().on(GetParam().command, devserver::Reply::dropped());
    const auto completed = fetch();
    EXPECT_EQ(completed->calls, 1);
    EXPECT_FALSE(completed->hasValue);
    EXPECT_TRUE(completed->error);
    EXPECT_EQ(GetParam().stored(), "none");
}

// After one good reply, a dropped connection delivers both the old value and an error. A caller
// that looks only at the value would take old data for new, so the error has to be checked.
TEST_P(CatalogueFetcherTest, TransportFailureKeepsAndDeliversTheEarlierResult) {
    const auto earlier = storeGoodReply();
    stub().on(GetParam().command, devserver::Reply::dropped());
    const auto completed = fetch();
    EXPECT_TRUE(completed->hasValue);
    EXPECT_TRUE(completed->error);
    EXPECT_EQ(GetParam().stored(), earlier);
}

TEST_P(CatalogueFetcherTest, HtmlErrorPageEndsInAnErrorAndKeepsTheResult) {
    const auto earlier = storeGoodReply();
    stub().on(GetParam().command, devserver::Reply::html(502, fixture("error-page.html")));
    // The good fetch before may have logged too. Clearing here means the lines found at the end
    // belong to the failing fetch.
    foundation::clearLoggedLines();
    const auto completed = fetch();
    EXPECT_EQ(completed->calls, 1);
    EXPECT_TRUE(completed->hasValue);
    // A body that is not JSON at all gives kNoJsonReply, while JSON of the wrong shape gives
    // kUndecodableReply in the test further down.
    EXPECT_EQ(completed->error, catalogue::kNoJsonReply);
    EXPECT_EQ(GetParam().stored(), earlier);
    EXPECT_FALSE(foundation::loggedLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Fetchers, CatalogueFetcherTest, ::testing::ValuesIn(fetcherCases()),
                         caseName<FetcherCase>);

// The typed fetchers: a JSON reply of the wrong shape.
class TypedFetcherTest : public CatalogueFetcherTest {};

TEST_P(TypedFetcherTest, ReplyOfTheWrongShapeEndsInAnErrorAndKeepsTheResult) {
    const auto earlier = storeGoodReply();
    // The body is valid JSON, but "data" is a string where these fetchers expect an object or a
    // list, so parsing succeeds and decoding fails.
    stub().on(GetParam().command,
              devserver::Reply::json(200, {{"status", "200"}, {"data", "yok"}, {"message", 1}}));
    const auto completed = fetch();
    EXPECT_EQ(completed->calls, 1);
    EXPECT_TRUE(completed->hasValue);
    EXPECT_EQ(completed->error, catalogue::kUndecodableReply);
    EXPECT_EQ(GetParam().stored(), earlier);
}

// Indices 3 and 4 are left out because their result is a json::Tree, which has no typed shape to
// violate. Inserting a case into the table shifts these indices. The tests of the base fixture are
// not repeated under this suite.
INSTANTIATE_TEST_SUITE_P(Fetchers, TypedFetcherTest,
                         ::testing::Values(fetcherCases()[0], fetcherCases()[1], fetcherCases()[2],
                                           fetcherCases()[5]),
                         caseName<FetcherCase>);

class GetFilteredProductRequestTest : public CatalogueTest {};

// Decoding is all or nothing: one entry without a title rejects the list, and nothing is stored.
// In the unfiltered product list the title is optional instead.
TEST_F(GetFilteredProductRequestTest, OneProductWithoutTitleFailsTheWholeList) {
    stub().on("productCatalog/products", jsonFixture("products-filtered-missing-title.json"));
    auto completed = std::make_shared<Completed>();
    catalogue::GetFilteredProductRequest().getFilteredProducts(
        "/?do=productCatalog/products&catalog=product-catalog",
        recordInto<std::optional<catalogue::FilteredProduct>>(completed));
    ASSERT_TRUE(runUntil([&] { return completed->calls > 0; }));
    EXPECT_EQ(completed->error, catalogue::kUndecodableReply);
    EXPECT_FALSE(catalogueState().filteredProductsResponse);
}

TEST_F(GetFilteredProductRequestTest, PathIsJoinedUnescapedAndABadAddressIsATransportFailure) {
    stub();
    auto completed = std::make_shared<Completed>();
    // The space in "plant=1 1" is not escaped, so no valid address results. The call still
    // completes later with an error, and no request reaches the stub.
    catalogue::GetFilteredProductRequest().getFilteredProducts(
        "/?do=productCatalog/products&catalog=product-catalog&plant=1 1",
        recordInto<std::optional<catalogue::FilteredProduct>>(completed));
    ASSERT_TRUE(runUntil([&] { return completed->calls > 0; }));
    EXPECT_EQ(completed->error, catalogue::kNoJsonReply);
    EXPECT_TRUE(stub().requests().empty());
}

TEST_F(GetFilteredProductRequestTest, OverlappingCallsLeaveTheReplyThatArrivedLast) {
    stub().on("productCatalog/products", [](const devserver::Request& request) {
        const auto plant = request.queryValue("plant").value_or("");
        auto reply = devserver::Reply::json(
            200, {{"status", 200},
                  {"data", Json::array({Json{{"title", "bitki " + plant},
                                             {"group", "G"},
                                             {"image", "https://x/i.png"}}})}});
        // Only the first call's reply is held back, by 300 ms, which makes the two replies arrive
        // in the opposite order to the calls.
        return plant == "1" ? reply.withDelay(std::chrono::milliseconds(300)) : reply;
    });
    std::vector<std::string> delivered;
    auto send = [&](const std::string& plant) {
        catalogue::GetFilteredProductRequest().getFilteredProducts(
            "/?do=productCatalog/products&catalog=product-catalog&plant=" + plant,
            [&delivered](const auto& value, const OptionalError&) {
                delivered.push_back(value->data.front().title);
            });
    };
    send("1");
    send("2");
    // Both completions write to the local vector by reference, so the test waits for the two of
    // them before going on.
    ASSERT_TRUE(runUntil([&] { return delivered.size() == 2; }));
    EXPECT_EQ(delivered, (std::vector<std::string>{"bitki 2", "bitki 1"}));
    // No call cancels or outranks another. Plant 1 was asked for first but answered last, so the
    // state ends with "bitki 1" although the latest request was for plant 2.
    EXPECT_EQ(catalogueState().filteredProductsResponse->data.front().title, "bitki 1");
}

}  // namespace
}  // namespace vlm::testing
