/*
 * Runs the spray programme grid inside the launched application against a development server. A
 * test sets the reply with serve(), opens the screen, and calls settle() to let the fetch finish
 * before reading tiles, overlay and alert. Picking a tile hands its title and page address to the
 * web page screen through the module state. The last good list lives in the catalogue state, which
 * is what the screen falls back on when a fetch fails. The navigation bar colours are shared by
 * the whole process, so they are reset around each test.
 */
#include "Velmorandi/catalogue/spray_program_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/catalogue/get_programs_request.h"
#include "Velmorandi/catalogue/home_view_controller.h"
#include "Velmorandi/catalogue/spray_program_web_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/palette.h"
#include "devserver/demo.h"
#include "platform/json/json.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/app_harness.h"
#include "tests/support/screen_text.h"

namespace vlm::catalogue {
namespace {

using devserver::Reply;
using json::Json;

const char* const kPicture =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"200\">"
    "<rect width=\"320\" height=\"200\" fill=\"#78b930\"/>"
    "<circle cx=\"160\" cy=\"100\" r=\"60\" fill=\"#0090c5\"/></svg>";

// Image and link are paths without a host, as the screen puts the site's root address in front of
// the link: "arpa" gives "/programs/arpa.html".
Json programme(const std::string& title, const std::string& slug) {
    return Json{{"title", title},
                {"image", "/spray/" + slug + ".svg"},
                {"link", "/programs/" + slug + ".html"}};
}

Json programmes() {
    return Json::array(
        {programme("Buğday", "bugday"), programme("Arpa", "arpa"), programme("Mısır", "misir")});
}

// The spray programmes shown as the content of the launched application, against the
// maker's site of the stand-in.
class SprayProgramViewControllerTest : public testing::AppHarness {
  protected:
    void SetUp() override {
        AppHarness::SetUp();
        // The appearance is one shared object that the screen changes, so colours left by another
        // test would otherwise decide the checks here.
        ui::NavigationBarAppearance::shared() = {};
        for (const char* slug : {"bugday", "arpa", "misir"})
            api().server().onPath(std::string("/spray/") + slug + ".svg",
                                  Reply::bytes(kPicture, "image/svg+xml"));
        storeSignedInUser(userRecord("farmer", {0}));
        launch();
    }
    void TearDown() override {
        ui::NavigationBarAppearance::shared() = {};
        AppHarness::TearDown();
    }

    // Has to come before open(), which starts the fetch.
    void serve(Reply reply) { api().server().onPath(GetProgramsRequest::kPath, std::move(reply)); }

    // Shows the screen as the content's only screen; its fetch is in flight until settle().
    void open() {
        // Replaces what the content shows, so the new top screen is the one looked up next. The
        // cast gives null if another screen came up, and the assertion then stops the helper.
        ASSERT_TRUE(shell::showAsContent(*content()->topViewController(), "SprayProgramSB"));
        screen =
            std::dynamic_pointer_cast<SprayProgramViewController>(content()->topViewController());
        ASSERT_NE(screen, nullptr);
    }

    std::string tileNames() { return testing::itemsAsText(*screen->collectionView); }
    bool overlayShown() { return ui::ProgressHUD::HUDForView(screen->view()) != nullptr; }

    std::shared_ptr<SprayProgramViewController> screen;
};

TEST_F(SprayProgramViewControllerTest, FetchesWithoutHeadersAndShowsTilesWithPictures) {
    serve(Reply::json(200, programmes()));
    open();
    EXPECT_TRUE(overlayShown());
    settle();
    EXPECT_FALSE(overlayShown());
    auto request = api().lastRequestFor(GetProgramsRequest::kPath);
    ASSERT_TRUE(request);
    // The request goes out without the sign-in header although a user is stored and signed in.
    EXPECT_FALSE(request->header("Authorization").has_value());
    EXPECT_EQ(tileNames(), "Buğday\nArpa\nMısır");
    auto first = std::dynamic_pointer_cast<SprayProgramCollectionViewCell>(
        screen->collectionView->cellForItem({0, 0}));
    // The pictures are fetched apart from the list, so the tile can exist before its picture does;
    // the test waits for it.
    ASSERT_TRUE(runUntil([&] { return !first->imgView->image().isEmpty(); }));
    const auto& appearance = ui::NavigationBarAppearance::shared();
    EXPECT_EQ(appearance.tintColor, ui::Color::whiteColor());
    EXPECT_EQ(appearance.titleColor, ui::Color::whiteColor());
    screenshot("spray_programmes");
}

// The programmes open from the plant-protection catalogue, inside the content's navigation;
// their bar reads white on cerulean there, and the catalogue gets its own bar back.
TEST_F(SprayProgramViewControllerTest, CatalogueOpensThemOnAReadableBarAndGetsItsBarBack) {
    devserver::installCatalogueDemo(api().server());
    serve(Reply::json(200, programmes()));
    ASSERT_TRUE(shell::showAsContent(*content()->topViewController(), "HomeSB"));
    settle();
    auto catalogue = std::dynamic_pointer_cast<HomeViewController>(content()->topViewController());
    ASSERT_TRUE(catalogue);
    // The catalogue shows an alert when it opens, which has to be dismissed before its button is
    // tapped.
    ASSERT_TRUE(tapAlertButton("Tamam"));
    auto bar = content()->navigationBar();
    // Looks the label up again on each call, so it reads the title now on the bar. Without such a
    // label it gives the clear colour.
    auto titleColour = [&] {
        auto title = std::dynamic_pointer_cast<ui::Label>(bar->findByName("navigationTitle"));
        return title ? title->textColor() : ui::Color::clear();
    };
    // Both colours are taken before the tap, as they are what the bar must return to after the
    // programmes are closed.
    const auto catalogueBar = bar->backgroundColor();
    const ui::Color catalogueTitle = titleColour();

    catalogue->btnSprayPrograms->tap();
    advanceAndSettle(std::chrono::seconds(1));
    EXPECT_EQ(contentStack(), (std::vector<std::string>{"HomeSB", "SprayProgramSB"}));
    EXPECT_EQ(titleColour(), ui::Color::whiteColor());
    EXPECT_EQ(bar->backgroundColor(), std::optional(widgets::vlm_ceruleanColor()));
    screenshot("spray_programmes_entry");

    content()->popViewController(true);
    advanceAndSettle(std::chrono::seconds(1));
    EXPECT_EQ(topScreen(), "HomeSB");
    EXPECT_EQ(bar->backgroundColor(), catalogueBar);
    EXPECT_EQ(titleColour(), catalogueTitle);
    // Guards the test itself: if the catalogue's title were white as well, getting white back
    // would not show that anything was restored.
    EXPECT_NE(catalogueTitle, ui::Color::whiteColor());
}

TEST_F(SprayProgramViewControllerTest, TilesAreHalfTheWidthLessTheSpacingInsideOnePointInsets) {
    serve(Reply::json(200, programmes()));
    open();
    settle();
    const double width = screen->collectionView->frame().width;
    auto first = screen->collectionView->layoutAttributesForItem({0, 0});
    auto second = screen->collectionView->layoutAttributesForItem({0, 1});
    auto third = screen->collectionView->layoutAttributesForItem({0, 2});
    ASSERT_TRUE(first && second && third);
    // The first tile starts at the one-point inset. With a grid 400 wide it is 400 * 0.5 - 10 =
    // 190 wide, and 150 high.
    EXPECT_EQ(first->frame, (ui::Rect{1, 1, width * 0.5 - 10, 150}));
    EXPECT_DOUBLE_EQ(second->frame.y, 1);
    // The third tile opens the second row: inset 1, tile height 150 and spacing 10 put it at 161.
    // The second tile is still in the first row, at 1.
    EXPECT_DOUBLE_EQ(third->frame.y, 1 + 150 + 10);
}

TEST_F(SprayProgramViewControllerTest, TileOpensItsPageWithTitleAndSiteAddress) {
    serve(Reply::json(200, programmes()));
    open();
    settle();
    screen->collectionView->selectItem({0, 1});
    advanceAndSettle(std::chrono::seconds(1));
    // The stored address is complete, root and path joined, so the page screen needs nothing more
    // to load it.
    EXPECT_EQ(api::moduleState().webPageUrl, api().rootAddress() + "/programs/arpa.html");
    EXPECT_EQ(api::moduleState().pageTitleOrDocumentUrl, "Arpa");
    auto page =
        std::dynamic_pointer_cast<SprayProgramWebViewController>(screen->presentedViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->navBar->shownTitle(), "Arpa");
}

TEST_F(SprayProgramViewControllerTest, LinkThatWouldLeaveTheSiteOpensAnEmptyPage) {
    serve(Reply::json(200, Json::array({Json{{"title", "Sahte"},
                                             {"image", "/spray/bugday.svg"},
                                             {"link", "@evil.invalid/page"}}})));
    open();
    settle();
    screen->collectionView->selectItem({0, 0});
    advanceAndSettle(std::chrono::seconds(1));
    EXPECT_EQ(api::moduleState().webPageUrl, "");
    EXPECT_EQ(api::moduleState().pageTitleOrDocumentUrl, "Sahte");
}

TEST_F(SprayProgramViewControllerTest, EmptyListGivesEmptyGridAndRemovesTheOverlay) {
    // An empty list is a valid reply, so it brings no alert, unlike the failures below.
    serve(Reply::json(200, Json::array()));
    open();
    settle();
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(screen->collectionView->numberOfItems(0), 0);
    EXPECT_EQ(alertAsText(), "");
}

TEST_F(SprayProgramViewControllerTest, TransportFailureWarnsAndKeepsTheLastList) {
    // Stands for the list of an earlier successful fetch, and is set before open() so that the
    // failed fetch finds it there.
    catalogueState().sprayProgramList = {SprayElement{"Buğday", "/spray/bugday.svg", "/b"}};
    serve(Reply::dropped());
    open();
    settle();
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(alertAsText(), "Uyarı|Bilinmeyen Bir Hata Oluştu|Tamam");
    EXPECT_EQ(tileNames(), "Buğday");
}

TEST_F(SprayProgramViewControllerTest, ElementWithoutLinkReplacesNothingAndWarns) {
    catalogueState().sprayProgramList = {SprayElement{"Arpa", "/spray/arpa.svg", "/a"}};
    // The first element is valid and the second has no link. The list is taken whole or not at
    // all, so "Buğday" does not appear either and the earlier "Arpa" stays.
    serve(Reply::json(200, Json::array({programme("Buğday", "bugday"),
                                        Json{{"title", "Mısır"}, {"image", "/m.svg"}}})));
    open();
    settle();
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(alertAsText(), "Uyarı|Bilinmeyen Bir Hata Oluştu|Tamam");
    EXPECT_EQ(tileNames(), "Arpa");
}

}  // namespace
}  // namespace vlm::catalogue
