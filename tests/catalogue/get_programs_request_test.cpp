/*
 * Checks the fetching of spray programs from the maker's site and the joining of link paths to
 * that site's address. The fetch tests serve a reply, call fetch() and mostly compare one line of
 * text that combines titles, tree and error. A good reply also replaces the list in the shared
 * catalogue state, which an undecodable one leaves alone, so some tests read that state
 * afterwards. The address tests need no request, just the site address set in the main bundle.
 */
#include "Velmorandi/catalogue/get_programs_request.h"

#include "Velmorandi/catalogue/catalogue_state.h"
#include "platform/foundation/bundle.h"
#include "tests/catalogue/catalogue_test.h"

namespace vlm::testing {
namespace {

using catalogue::catalogueState;
using catalogue::GetProgramsRequest;

class GetProgramsRequestTest : public CatalogueTest {
  protected:
    // Fetches and waits; what the completion received as text: the titles, whether the tree
    // is null, and the error, if any.
    std::string fetch() {
        int calls = 0;
        // Grows in a fixed order: each title with a semicolon, then the state of the tree, then
        // the error after a bar. An empty list with a tree and no error therefore reads just
        // "tree".
        std::string received;
        GetProgramsRequest().getPrograms(
            [&](const auto& list, const json::Tree& tree, const auto& error) {
                ++calls;
                for (const auto& element : list)
                    received += element.title + "; ";
                received += tree.isNull() ? "null tree" : "tree";
                if (error)
                    received += " | " + error->description;
            });
        EXPECT_EQ(calls, 0) << "completion ran inside the call";
        EXPECT_TRUE(runUntil([&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        return received;
    }
    // Serving again replaces the reply for the path, so a test can follow a good answer with a bad
    // one.
    void serve(devserver::Reply reply) {
        stub()->onPath(GetProgramsRequest::kPath, std::move(reply));
    }
};

TEST_F(GetProgramsRequestTest, AsksTheMakersSiteWithoutAuthorization) {
    serve(jsonFixture("spray-programs-ok.json"));
    fetch();
    EXPECT_EQ(onlyRequestAsText(),
              "GET /scripts/components/product_groups/page_166.php | no Authorization");
}

TEST_F(GetProgramsRequestTest, ListIsStoredAndDeliveredWithItsTree) {
    serve(jsonFixture("spray-programs-ok.json"));
    EXPECT_EQ(fetch(), "Buğday İlaçlama Programı; Bağ İlaçlama Programı; tree");
    ASSERT_EQ(catalogueState().sprayProgramList.size(), 2u);
    EXPECT_EQ(catalogueState().sprayProgramList[1].link, "/urunler/ilaclama-programlari/bag");
}

TEST_F(GetProgramsRequestTest, ElementWithoutLinkKeepsTheEarlierList) {
    serve(jsonFixture("spray-programs-ok.json"));
    fetch();
    serve(jsonFixture("spray-programs-missing-link.json"));
    // The two titles come from the stored list, not from the new reply, whose tree is not passed
    // on.
    EXPECT_EQ(fetch(), "Buğday İlaçlama Programı; Bağ İlaçlama Programı; null tree | " +
                           std::string(catalogue::kUndecodableReply));
    EXPECT_EQ(catalogueState().sprayProgramList.size(), 2u);
}

TEST_F(GetProgramsRequestTest, EmptyArrayGivesAnEmptyList) {
    serve(devserver::Reply::json(200, json::Json::array()));
    EXPECT_EQ(fetch(), "tree");
    EXPECT_TRUE(catalogueState().sprayProgramList.empty());
}

TEST_F(GetProgramsRequestTest, TransportFailureDeliversTheStoredListAndAnError) {
    serve(devserver::Reply::dropped());
    // Nothing was fetched before, so the stored list is empty and no title comes ahead of the null
    // tree.
    EXPECT_EQ(fetch(), "null tree | " + std::string(catalogue::kNoJsonReply));
}

struct AddressCase {
    std::string name;
    std::string path;
    std::string expected;  // after the site address; "none" when refused
};

void PrintTo(const AddressCase& tested, std::ostream* out) {
    *out << tested.name;
}

class MakerSiteAddressTest : public CatalogueTest,
                             public ::testing::WithParamInterface<AddressCase> {};

// A path is appended to the site as it is, so its start can decide the host: @evil.example/a after
// the site's name would turn that name into user info and evil.example into the host.
TEST_P(MakerSiteAddressTest, JoinsOnlyPathsThatKeepTheSite) {
    foundation::Bundle::main().setInfoValue(foundation::kMakerSiteKey,
                                            "https://www.talvenco.invalid");
    const auto address = catalogue::makerSiteAddress(GetParam().path);
    EXPECT_EQ(address.value_or("none"), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, MakerSiteAddressTest, ::testing::Values(
    AddressCase{"AbsolutePath", "/urunler/a?x=1", "https://www.talvenco.invalid/urunler/a?x=1"},
    AddressCase{"RelativePath", "urunler/a", "none"},
    AddressCase{"Empty", "", "none"},
    AddressCase{"UserInfoTrick", "@evil.example/a", "none"},
    AddressCase{"PortTrick", ":8080/a", "none"},
    AddressCase{"SchemeRelative", "//evil.example/a", "none"},
    AddressCase{"BackslashTrick", "/\\evil.example/a", "none"},
    AddressCase{"Blank", "/a b", "none"}),
    caseName<AddressCase>);
// clang-format on

}  // namespace
}  // namespace vlm::testing
