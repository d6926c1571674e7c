/*
 * Checks the lookup of a region's attendant against a stubbed server: the request it sends, the
 * tree it keeps and what its completion receives. Tests set the stubbed reply first and then
 * mostly go through lookUp(), which turns one asynchronous call into a line of text to compare.
 * The lookup object holds the last good tree between calls, so repeated lookups on one object show
 * what a failure leaves behind.
 */
#include "Velmorandi/catalogue/get_gps_search_request.h"

#include "tests/catalogue/catalogue_test.h"

namespace vlm::testing {
namespace {

using catalogue::GetGpsSearchRequest;

class GetGpsSearchRequestTest : public CatalogueTest {
  protected:
    // Looks up with lookup and waits for the completion; what it received as text:
    // the tree's `data`/`fullname` text and the error, if any.
    std::string lookUp(GetGpsSearchRequest& lookup) {
        // Counted rather than flagged, so that a second delivery by then fails the last check.
        int calls = 0;
        std::string received;
        lookup.getRegionAttendant([&](const catalogue::JsonTree& tree, const auto& error) {
            ++calls;
            received = tree["data"]["fullname"].text() + (error ? " | " + error->description : "");
        });
        EXPECT_EQ(calls, 0) << "completion ran inside the call";
        EXPECT_TRUE(runUntil([&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        return received;
    }
};

TEST_F(GetGpsSearchRequestTest, AsksWithTheBearerHeaderAndNoPosition) {
    stub().on("productCatalog/region-attendant", jsonFixture("region-attendant-success.json"));
    GetGpsSearchRequest lookup;
    lookUp(lookup);
    EXPECT_EQ(onlyRequestAsText(),
              "GET /api/?do=productCatalog/region-attendant&catalog=product-catalog"
              " | Authorization: Bearer <token>");
}

TEST_F(GetGpsSearchRequestTest, ReplyBecomesTheTreeAndIsDelivered) {
    stub().on("productCatalog/region-attendant", jsonFixture("region-attendant-success.json"));
    GetGpsSearchRequest lookup;
    EXPECT_TRUE(lookup.json().isNull());
    EXPECT_EQ(lookUp(lookup), "Murat Demir");
    EXPECT_EQ(lookup.json()["data"]["phonenumber"].text(), "05321234567");
}

TEST_F(GetGpsSearchRequestTest, FailuresDeliverTheUnchangedTreeWithAnError) {
    GetGpsSearchRequest lookup;
    stub().on("productCatalog/region-attendant", jsonFixture("region-attendant-success.json"));
    // Fills the tree with a name first; the failures below then have something to leave unchanged.
    lookUp(lookup);

    stub().on("productCatalog/region-attendant", devserver::Reply::dropped());
    EXPECT_EQ(lookUp(lookup), "Murat Demir | " + std::string(catalogue::kNoJsonReply));

    stub().on("productCatalog/region-attendant",
              devserver::Reply::html(200, fixture("error-page.html")));
    // A page of HTML with status 200 counts as no JSON reply, the same error as a dropped
    // connection.
    EXPECT_EQ(lookUp(lookup), "Murat Demir | " + std::string(catalogue::kNoJsonReply));
    EXPECT_EQ(lookup.json()["data"]["fullname"].text(), "Murat Demir");
}

TEST_F(GetGpsSearchRequestTest, ReplyArrivingAfterTheLookupIsDroppedIsStillDelivered) {
    stub().on("productCatalog/region-attendant", jsonFixture("region-attendant-success.json"));
    std::string received;
    // The lookup is a temporary and is gone at the end of this statement, before the run loop
    // below delivers the reply.
    GetGpsSearchRequest().getRegionAttendant([&](const catalogue::JsonTree& tree, const auto&) {
        received = tree["data"]["fullname"].text();
    });
    ASSERT_TRUE(runUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, "Murat Demir");
}

}  // namespace
}  // namespace vlm::testing
