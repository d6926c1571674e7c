/*
 * Drives the seed product screen inside the launched app, both as the canola list from the menu
 * and as a maize list pushed with a group. The server answers by the catalogue in the request, and
 * the tests read table and grid as text, so both can be held against one expected list. Several
 * tests hold a reply back or change the handler between requests to fix the order in which answers
 * arrive. Selections are checked by the id of the detail they open, which shows whether a filtered
 * row led to the right product.
 */
#include "Velmorandi/catalogue/maize_all_view_controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "Velmorandi/catalogue/maize_detail_view_controller.h"
#include "platform/json/json.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "tests/support/app_harness.h"
#include "tests/support/case_name.h"
#include "tests/support/held_replies.h"
#include "tests/support/screen_text.h"

namespace vlm::catalogue {
namespace {

using devserver::Reply;
using json::Json;

constexpr int kMaizeRow = 0;  // the menu holds ids 16 (maize home) and 17 (canola list)
constexpr int kCanolaRow = 1;

// A small drawing served as the picture, so the picture tests need no file.
const char* const kSeedPicture =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">"
    "<rect width=\"200\" height=\"200\" fill=\"#f2d22e\"/>"
    "<circle cx=\"100\" cy=\"100\" r=\"50\" fill=\"#78b930\"/></svg>";

Json seed(long long id, const std::string& title, const std::string& group,
          const std::string& image = "") {
    return Json{{"id", id}, {"title", title}, {"group", group}, {"image", image}};
}

Reply seedList(const Json& products) {
    return Reply::json(
        200, Json{{"status", 200}, {"data", products}, {"message", nullptr}, {"errors", nullptr}});
}

// The first two with a picture on the stand-in at root.
Json canolaSeeds(const std::string& root) {
    return Json::array({seed(501, "Kanola Excalibur", "Kışlık Kanola", root + "/seeds/501.svg"),
                        seed(502, "Kanola Mirakel", "Kışlık Kanola", root + "/seeds/502.svg"),
                        seed(503, "Hybrirock", "Yazlık Kanola")});
}

// The second title has a dotted i in Misir and the first a dotless one in Mısır; the search cases
// rest on that difference.
Json maizeSeeds() {
    return Json::array({seed(301, "Mısır Altın 520", "Silajlık"),
                        seed(302, "Misir Beyaz 610", "Danelik"),
                        seed(303, "Tatlı Şeker", "Cin Mısır")});
}

// The seed lists inside the launched application: the canola list as the menu opens it,
// the maize list as the maize catalogue's home pushes it.
class MaizeAllViewControllerTest : public testing::AppHarness {
  protected:
    void SetUp() override {
        AppHarness::SetUp();
        for (const char* picture : {"/seeds/501.svg", "/seeds/502.svg"})
            api().server().onPath(picture, Reply::bytes(kSeedPicture, "image/svg+xml"));
        // Any catalogue other than canola gets the maize seeds. The root address is copied into
        // the handler, which then needs nothing from the fixture.
        api().on("productCatalog/products", [root = api().rootAddress()](const auto& request) {
            return seedList(request.queryValue("catalog") == "canola-catalog" ? canolaSeeds(root)
                                                                              : maizeSeeds());
        });
        storeSignedInUser(userRecord("farmer", {16, 17}));
        launch();
    }

    // Opens the canola list from the menu; its request is in flight until settle().
    void openCanola() {
        chooseMenuRow(kCanolaRow);
        screen = std::dynamic_pointer_cast<MaizeAllViewController>(content()->topViewController());
        ASSERT_NE(screen, nullptr);
    }

    // Opens the maize catalogue from the menu and pushes its list of group id.
    void openMaize(const std::string& group) {
        chooseMenuRow(kMaizeRow);
        auto list = std::dynamic_pointer_cast<MaizeAllViewController>(
            ui::Storyboard::named("Main")->instantiateViewController("MaizeAllSB"));
        ASSERT_NE(list, nullptr);
        // A title the screen is expected to replace with the one of its catalogue.
        list->setTitle("Bitki Koruma Ürünleri");
        // Set before the push, which loads the view, so the first request can already carry the
        // group.
        list->id = group;
        content()->pushViewController(list, true);
        screen = list;
        ASSERT_TRUE(screen->isViewLoaded());
    }

    std::string rows() { return testing::rowsAsText(*screen->tableView); }
    std::string tiles() { return testing::itemsAsText(*screen->collectionView); }
    std::string productsRequest() {
        auto request = api().lastRequestFor("productCatalog/products");
        return request ? testing::requestLine(*request) : "none";
    }
    // Tells whether an action asked the server again; opening a list counts as the first request.
    std::size_t productsRequestCount() {
        return api().requestsFor("productCatalog/products").size();
    }
    std::string shownDetailId() {
        // A top screen of another type gives "no detail", so a selection that opened nothing fails
        // on a readable text.
        auto detail =
            std::dynamic_pointer_cast<MaizeDetailViewController>(content()->topViewController());
        return detail ? detail->id : "no detail";
    }

    // The list opened last; rows() and tiles() read this one even while an earlier list still
    // waits for its reply.
    std::shared_ptr<MaizeAllViewController> screen;
};

TEST_F(MaizeAllViewControllerTest, CanolaFromMenuListsWholeCatalogueUnderItsTitle) {
    openCanola();
    settle();
    EXPECT_EQ(contentStack(), std::vector<std::string>{"MaizeAllSB"});
    EXPECT_EQ(screen->title(), "Kanola Tohum Ürünleri");
    EXPECT_NE(screen->navigationItem().leftBarButtonItem, nullptr);
    EXPECT_EQ(productsRequest(), "GET /api/?do=productCatalog/products&catalog=canola-catalog");
    // Compared without printing: the header holds the token.
    EXPECT_TRUE(api().lastRequestFor("productCatalog/products")->header("Authorization") ==
                "Bearer demo-token");
    EXPECT_EQ(rows(),
              "Kanola Excalibur | Kışlık Kanola\nKanola Mirakel | Kışlık Kanola\n"
              "Hybrirock | Yazlık Kanola");
    EXPECT_TRUE(screen->collectionView->isHidden());
    EXPECT_EQ(alertAsText(), "");
    // Gives an empty image when the row has no cell yet, which keeps the wait below going instead
    // of failing on a null cell.
    auto picture = [&](int row) {
        auto cell = std::dynamic_pointer_cast<MaizeAllTableViewCell>(
            screen->tableView->cellForRow({0, row}));
        return cell ? cell->imgView->image() : ui::Image();
    };
    ASSERT_TRUE(runUntil([&] { return !picture(0).isEmpty() && !picture(1).isEmpty(); }));
    EXPECT_TRUE(picture(2).isEmpty());
    screenshot("seed_list");
}

TEST_F(MaizeAllViewControllerTest, MaizeGroupAsksForItsGroupAndKeepsTheBackButton) {
    openMaize("363");
    settle();
    EXPECT_EQ(contentStack(), (std::vector<std::string>{"MaizeSB", "MaizeAllSB"}));
    EXPECT_EQ(screen->title(), "Mısır Tohum Ürünleri");
    // No left button of its own, which leaves the place to the navigation bar's back button.
    EXPECT_EQ(screen->navigationItem().leftBarButtonItem, nullptr);
    EXPECT_EQ(productsRequest(),
              "GET /api/?do=productCatalog/products&catalog=maize-catalog&pgroup=363");
    EXPECT_EQ(rows(),
              "Mısır Altın 520 | Silajlık\nMisir Beyaz 610 | Danelik\nTatlı Şeker | Cin Mısır");
}

TEST_F(MaizeAllViewControllerTest, MaizeListOpenedAfterCanolaNeverShowsTheCanolaList) {
    openCanola();
    settle();
    openMaize("");
    // Read before the maize reply is in: the list must start empty rather than with the three
    // canola rows.
    EXPECT_EQ(rows(), "");
    settle();
    EXPECT_EQ(rows(),
              "Mısır Altın 520 | Silajlık\nMisir Beyaz 610 | Danelik\nTatlı Şeker | Cin Mısır");
}

using vlm::testing::HeldReplies;

TEST_F(MaizeAllViewControllerTest, LateReplyOfAnEarlierListNeverFillsTheListOnScreen) {
    HeldReplies canola;
    // Answers maize at once but keeps the canola reply until release(), so the earlier list's
    // answer comes last.
    api().on("productCatalog/products",
             [root = api().rootAddress(), released = canola.released()](const auto& request) {
                 if (request.queryValue("catalog") != "canola-catalog")
                     return seedList(maizeSeeds());
                 // The wait ends after 20 seconds at the latest, so a reply that is never released
                 // cannot block for good.
                 released.wait_for(std::chrono::seconds(20));
                 return seedList(canolaSeeds(root));
             });
    openCanola();
    openMaize("");
    // Waits for the rows and not by settling, because the canola request is still open.
    ASSERT_TRUE(runUntil([&] { return !rows().empty(); }));
    canola.release();
    settle();
    ASSERT_EQ(productsRequestCount(), 2u);
    const std::string maizeRows =
        "Mısır Altın 520 | Silajlık\nMisir Beyaz 610 | Danelik\nTatlı Şeker | Cin Mısır";
    EXPECT_EQ(rows(), maizeRows);
    // Every maize title contains an a, so the filter keeps all three rows; a canola list left in
    // the data would show its own titles here.
    screen->searchBar->type("a");
    EXPECT_EQ(rows(), maizeRows);
    EXPECT_EQ(tiles(), maizeRows);
    // The id shows which list the row index is resolved against: 301 for maize, 501 for canola.
    screen->tableView->selectRow({0, 0});
    settle();
    EXPECT_EQ(shownDetailId(), "301");
}

// The first request of the screen answers after a second one that found a changed list.
TEST_F(MaizeAllViewControllerTest, OlderReplyOfTheSameListNeverReplacesANewerOne) {
    HeldReplies first;
    // Atomic because requests are answered outside the test's thread while the test reads the
    // count; shared so that it lives as long as the handler.
    auto asked = std::make_shared<std::atomic<int>>(0);
    api().on("productCatalog/products", [asked, released = first.released()](const auto&) {
        // The first request gets the old three seeds but waits; each later one gets the single new
        // seed at once.
        if (++*asked == 1) {
            released.wait_for(std::chrono::seconds(20));
            return seedList(maizeSeeds());
        }
        return seedList(Json::array({seed(304, "Mısır Yeni 700", "Silajlık")}));
    });
    openMaize("");
    // Two connections may reach the host in either order: ask again only once the first
    // request is the one held.
    ASSERT_TRUE(runUntil([&] { return *asked == 1; }));
    screen->searchBar->type("x");
    screen->searchBar->clear();  // asks again
    ASSERT_TRUE(runUntil([&] { return !rows().empty(); }));
    // The older answer arrives last here and has to be ignored: three rows would mean it replaced
    // the newer one.
    first.release();
    settle();
    ASSERT_EQ(productsRequestCount(), 2u);
    EXPECT_EQ(rows(), "Mısır Yeni 700 | Silajlık");
}

struct SearchCase {
    std::string name;
    std::string text;
    std::string rows;
};

void PrintTo(const SearchCase& tested, std::ostream* out) {
    *out << tested.name;
}

class MaizeAllSearchTest : public MaizeAllViewControllerTest,
                           public ::testing::WithParamInterface<SearchCase> {};

TEST_P(MaizeAllSearchTest, ListsTheTitlesContainingTheTextInListOrder) {
    openMaize("");
    settle();
    screen->searchBar->type(GetParam().text);
    // Set while a search text is in use and false again once the field is cleared.
    EXPECT_TRUE(screen->searchBegin);
    EXPECT_EQ(rows(), GetParam().rows);
    EXPECT_EQ(tiles(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MaizeAllSearchTest,
    ::testing::Values(SearchCase{"OnlyInLastTitle", "şeker", "Tatlı Şeker | Cin Mısır"},
                      SearchCase{"CapitalsOfAnyCase", "BEYAZ", "Misir Beyaz 610 | Danelik"},
                      // I lower-cases to a dotted i, whatever the device's language.
                      SearchCase{"CapitalIIsDotted", "MISIR", "Misir Beyaz 610 | Danelik"},
                      SearchCase{"NoHit", "buğday", ""},
                      SearchCase{"DotlessIMatchesOnlyDotless", "mısır",
                                 "Mısır Altın 520 | Silajlık"}),
    vlm::testing::CaseName{});

TEST_F(MaizeAllViewControllerTest, SecondOfTwoHitsOpensTheSecondHitsDetail) {
    openCanola();
    settle();
    screen->searchBar->type("kanola");
    ASSERT_EQ(rows(), "Kanola Excalibur | Kışlık Kanola\nKanola Mirakel | Kışlık Kanola");
    screen->tableView->selectRow({0, 1});
    settle();
    EXPECT_EQ(contentStack(), (std::vector<std::string>{"MaizeAllSB", "MaizeDetailSB"}));
    EXPECT_EQ(shownDetailId(), "502");
}

TEST_F(MaizeAllViewControllerTest, ClearingTheSearchAsksAgainAndShowsTheWholeList) {
    openCanola();
    settle();
    screen->searchBar->type("rock");
    ASSERT_EQ(rows(), "Hybrirock | Yazlık Kanola");
    screenshot("seed_search");
    screen->searchBar->clear();
    settle();
    EXPECT_FALSE(screen->searchBegin);
    // One request from opening the list and one from clearing the search.
    EXPECT_EQ(productsRequestCount(), 2u);
    EXPECT_EQ(rows(),
              "Kanola Excalibur | Kışlık Kanola\nKanola Mirakel | Kışlık Kanola\n"
              "Hybrirock | Yazlık Kanola");
}

TEST_F(MaizeAllViewControllerTest, ReplyAfterTheSearchTextChangedIsFilteredByTheNewText) {
    openCanola();
    screen->searchBar->type("mirakel");
    // The text was typed with the first request still in flight, so there is nothing to filter
    // yet; the reply is filtered on arrival.
    EXPECT_EQ(rows(), "");
    settle();
    EXPECT_EQ(rows(), "Kanola Mirakel | Kışlık Kanola");
    EXPECT_EQ(tiles(), "Kanola Mirakel | Kışlık Kanola");
}

TEST_F(MaizeAllViewControllerTest, ShorterListArrivingDuringASearchNeverReadsPastItsEnd) {
    openCanola();
    settle();
    screen->searchBar->type("rock");
    // Takes effect from the next request on; the three seeds already loaded stay until that reply
    // is in.
    api().on("productCatalog/products",
             seedList(Json::array({seed(504, "Kanola Rocket", "Yazlık Kanola")})));
    screen->searchBar->clear();  // asks again
    screen->searchBar->type("k");
    // Still the old list: k occurs in all three titles. The reply holds one product, so indices 1
    // and 2 would point past its end, and the filter has to be worked out again, giving just 0.
    EXPECT_EQ(screen->indexArr, (std::vector<int>{0, 1, 2}));
    settle();
    EXPECT_EQ(screen->indexArr, (std::vector<int>{0}));
    EXPECT_EQ(rows(), "Kanola Rocket | Yazlık Kanola");
    screen->collectionView->selectItem({0, 0});
    settle();
    EXPECT_EQ(shownDetailId(), "504");
}

TEST_F(MaizeAllViewControllerTest, BarButtonSwitchesBetweenListAndGridWithItsImage) {
    openCanola();
    settle();
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem->image().name(), "columnList");
    screen->navigationItem().rightBarButtonItem->tap();
    // True while the grid shows, not the table; the button's image follows the same turn,
    // columnList with the table and rowList with the grid.
    EXPECT_TRUE(screen->isList);
    EXPECT_TRUE(screen->tableView->isHidden());
    EXPECT_FALSE(screen->collectionView->isHidden());
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem->image().name(), "rowList");
    EXPECT_EQ(tiles(), rows());
    auto tile = std::dynamic_pointer_cast<MaizeAllCollectionViewCell>(
        screen->collectionView->cellForItem({0, 0}));
    ASSERT_TRUE(tile);
    ASSERT_TRUE(runUntil([&] { return !tile->imgView->image().isEmpty(); }));
    screenshot("seed_grid");

    screen->navigationItem().rightBarButtonItem->tap();
    EXPECT_FALSE(screen->isList);
    EXPECT_FALSE(screen->tableView->isHidden());
    EXPECT_TRUE(screen->collectionView->isHidden());
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem->image().name(), "columnList");
}

TEST_F(MaizeAllViewControllerTest, TwoTilesShareARowOfTheGrid) {
    openCanola();
    settle();
    screen->navigationItem().rightBarButtonItem->tap();
    const double width = screen->collectionView->frame().width;
    auto first = screen->collectionView->layoutAttributesForItem({0, 0});
    auto second = screen->collectionView->layoutAttributesForItem({0, 1});
    ASSERT_TRUE(first && second);
    // Half the width less 5: a grid 375 wide gives tiles of 182.5, and two of them leave 10 for
    // the gap.
    EXPECT_DOUBLE_EQ(first->frame.width, width * 0.5 - 5);
    EXPECT_DOUBLE_EQ(first->frame.height, 200);
    EXPECT_DOUBLE_EQ(second->frame.y, first->frame.y);
}

TEST_F(MaizeAllViewControllerTest, TileOpensTheDetailOfItsProduct) {
    openMaize("");
    settle();
    screen->navigationItem().rightBarButtonItem->tap();
    // Selected by place in the unfiltered list: item 2 is Tatlı Şeker, product 303.
    screen->collectionView->selectItem({0, 2});
    settle();
    EXPECT_EQ(contentStack(), (std::vector<std::string>{"MaizeSB", "MaizeAllSB", "MaizeDetailSB"}));
    EXPECT_EQ(shownDetailId(), "303");
}

TEST_F(MaizeAllViewControllerTest, DraggingListOrGridAndTheSearchKeyEndEditing) {
    openCanola();
    settle();
    screen->searchBar->type("k");
    screen->tableView->drag({0, 40}, {0, 0});
    EXPECT_FALSE(screen->searchBar->isFirstResponder());

    screen->navigationItem().rightBarButtonItem->tap();
    // The drag before took the focus away, so it is given back for each further check.
    screen->searchBar->becomeFirstResponder();
    screen->collectionView->drag({0, 40}, {0, 0});
    EXPECT_FALSE(screen->searchBar->isFirstResponder());

    screen->searchBar->becomeFirstResponder();
    screen->searchBar->pressSearchButton();
    EXPECT_FALSE(screen->searchBar->isFirstResponder());
    EXPECT_EQ(screen->searchBar->text(), "k");
}

TEST_F(MaizeAllViewControllerTest, TransportFailureWarnsAndKeepsTheList) {
    openCanola();
    settle();
    api().on("productCatalog/products", Reply::dropped());
    // Typing and clearing is what makes the screen ask again, this time without an answer.
    screen->searchBar->type("x");
    screen->searchBar->clear();
    settle();
    EXPECT_EQ(alertAsText(), "Uyarı|Bilinmeyen bir hata oluştu|Tamam");
    EXPECT_EQ(rows(),
              "Kanola Excalibur | Kışlık Kanola\nKanola Mirakel | Kışlık Kanola\n"
              "Hybrirock | Yazlık Kanola");
}

TEST_F(MaizeAllViewControllerTest, UndecodableReplyWarnsAndShowsNoRows) {
    // Valid JSON with a string where the list belongs: the connection works and the decoding
    // fails. No earlier list exists here, unlike in the transport failure test, so the table is
    // empty.
    api().on("productCatalog/products", Reply::json(200, Json{{"status", 200}, {"data", "none"}}));
    openCanola();
    settle();
    EXPECT_EQ(alertAsText(), "Uyarı|Bilinmeyen bir hata oluştu|Tamam");
    EXPECT_EQ(rows(), "");
}

struct PathCase {
    std::string name;
    std::optional<std::string> catalogue;
    // The product group; it reaches the path for maize alone, and an empty one adds no parameter.
    std::string id;
    std::string path;
};

void PrintTo(const PathCase& tested, std::ostream* out) {
    *out << tested.name;
}

class SeedListPathTest : public ::testing::TestWithParam<PathCase> {};

// An empty path is the answer when no catalogue or an unknown one is stored. Group 363 adds
// &pgroup=363 for maize, while 362 is dropped for canola.
TEST_P(SeedListPathTest, FollowsTheStoredCatalogue) {
    EXPECT_EQ(seedListPath(GetParam().catalogue, GetParam().id), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, SeedListPathTest,
    ::testing::Values(PathCase{"MaizeAll", "maize", "",
                               "/?do=productCatalog/products&catalog=maize-catalog"},
                      PathCase{"MaizeGroup", "maize", "363",
                               "/?do=productCatalog/products&catalog=maize-catalog&pgroup=363"},
                      PathCase{"CanolaIgnoresGroup", "canola", "362",
                               "/?do=productCatalog/products&catalog=canola-catalog"},
                      PathCase{"NoneChosen", std::nullopt, "362", ""},
                      PathCase{"OtherValue", "wheat", "", ""}),
    vlm::testing::CaseName{});

}  // namespace
}  // namespace vlm::catalogue
