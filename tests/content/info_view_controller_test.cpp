/*
 * Drives the info list of a signed-in farmer: it selects rows or taps the heading's button, then
 * checks the page presented, the request sent and the end of the page's overlay. The fixture opens
 * the list for each test and keeps it in a member. The pages are presented over the app and not
 * pushed, so they are found through presented(). The maker's page is tried with one good and three
 * bad replies.
 */
#include "Velmorandi/content/info_view_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Velmorandi/content/info_detail_view_controller.h"
#include "Velmorandi/content/info_maker_view_controller.h"
#include "Velmorandi/content/info_table_view_cell.h"
#include "Velmorandi/shell/show_as_content.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/app_harness.h"
#include "tests/support/case_name.h"
#include "tests/support/screen_text.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;
using content::InfoViewController;
using devserver::Reply;

class InfoViewControllerTest : public AppHarness {
  protected:
    void SetUp() override {
        AppHarness::SetUp();
        storeSignedInUser(userRecord("farmer", {0, 1}));
        launch();
        EXPECT_TRUE(shell::showAsContent(*menu(), InfoViewController::kStoryboardIdentifier));
        advanceAndSettle(1s);
        list = std::dynamic_pointer_cast<InfoViewController>(content()->topViewController());
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
        // list without checking it.
        ASSERT_TRUE(list);
    }
    void TearDown() override {
        // Lets go of the screen before the harness takes the app down, so that the fixture does
        // not keep it alive beyond that.
        list.reset();
        AppHarness::TearDown();
    }

    // The overlay is on the view of the page itself, so each caller passes the page it waits for.
    bool overlayGoneFrom(const std::shared_ptr<ui::ViewController>& screen) {
        return runUntil([&] { return !ui::ProgressHUD::HUDForView(screen->view()); }, 60s);
    }

    std::shared_ptr<InfoViewController> list;
};

TEST_F(InfoViewControllerTest, EachRowAsksForItsSlugAndAPageWithoutTextEndsItsOverlay) {
    api().on("page/detail", Reply::envelope({{"page", nullptr}}));
    const char* slugs[] = {"conditions-of-use", "kvkk", "yarisma-kosullar"};
    // Row 0 is the heading, so rows 1 to 3 match slugs 0 to 2.
    for (int row = 1; row <= 3; ++row) {
        // Without this, the request of the row before could be taken for this row's.
        api().clearRequests();
        list->tableViewInfo->selectRow({0, row});
        advanceAndSettle(1s);
        auto page = std::dynamic_pointer_cast<content::InfoDetailViewController>(presented());
        ASSERT_TRUE(page);
        EXPECT_EQ(api().lastRequestFor("page/detail")->queryValue("slug").value_or(""),
                  slugs[row - 1]);
        EXPECT_TRUE(overlayGoneFrom(page));
        // The page has to go before the next round, which expects presented() to give the new one.
        page->close();
        advanceAndSettle(1s);
    }
}

struct MakerCase {
    const char* name;
    Reply reply;
    bool fails;
};

class MakerInfoTest : public InfoViewControllerTest,
                      public ::testing::WithParamInterface<MakerCase> {};

TEST_P(MakerInfoTest, TheHeadingRowOpensTheMakersPageThatEndsItsWaitEitherWay) {
    // Registered by path, because this page is asked for by its own address and not by a command
    // name.
    api()->onPath("/scripts/components/static/page_182.php", GetParam().reply);
    auto header =
        std::dynamic_pointer_cast<content::InfoHeaderCell>(list->tableViewInfo->cellForRow({0, 0}));
    ASSERT_TRUE(header);
    header->btnMakerInfo->tap();
    advanceAndSettle(1s);
    auto page = std::dynamic_pointer_cast<content::maker::InfoViewController>(presented());
    ASSERT_TRUE(page);
    EXPECT_TRUE(overlayGoneFrom(page));
    // The alert is presented by the page. With none shown the cast gives null, which the good case
    // expects.
    const auto alert =
        std::dynamic_pointer_cast<ui::AlertController>(page->presentedViewController());
    if (GetParam().fails) {
        EXPECT_EQ(testing::alertAsText(alert.get()), "Uyarı|Bilinmeyen bir hata oluştu|Tamam");
        // A failed load leaves no sections, not even those of elements that could be read.
        EXPECT_TRUE(page->section.empty());
    } else {
        EXPECT_FALSE(alert);
        EXPECT_EQ(page->section, std::vector<std::string>{"Başlık"});
    }
    // Checked for the bad replies as well: even a dropped connection comes after the request was
    // received.
    const auto request = api().lastRequestFor("/scripts/components/static/page_182.php");
    ASSERT_TRUE(request);
    // The user is signed in, yet this request must carry neither the token nor any parameter.
    EXPECT_FALSE(request->header("Authorization"));
    EXPECT_TRUE(request->query.empty());
}

// Status 200 alone is not success: an unknown item and an HTML body both come with 200 and end in
// the same alert as a dropped connection.
INSTANTIATE_TEST_SUITE_P(
    Cases, MakerInfoTest,
    ::testing::Values(
        MakerCase{
            "Decodes",
            Reply::json(200, {{{"item", "headline"}, {"type", "main"}, {"content", "Başlık"}}}),
            false},
        MakerCase{"UnknownItem",
                  Reply::json(200, {{{"item", "video"}, {"type", "main"}, {"content", "x"}}}),
                  true},
        MakerCase{"NotJson", Reply::html(200, "<html></html>"), true},
        MakerCase{"Dropped", Reply::dropped(), true}),
    CaseName{});

}  // namespace
}  // namespace vlm::testing
