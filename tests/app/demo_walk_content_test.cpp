/*
 * Walks the news, videos, events, legal texts and maker's page, checking what each screen shows as
 * well as the requests it sent to the demo API. A test opens its screen by identifier through
 * open(), works it with drags, taps and selections, and waits for the results to settle before
 * reading them. Some checks depend on timing: the player must appear before its stream address
 * arrives, and the event slides are moved on by advancing time. Pictures are saved along the way
 * once web views have painted.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/content/event_detail_view_controller.h"
#include "Velmorandi/content/event_view_controller.h"
#include "Velmorandi/content/info_detail_view_controller.h"
#include "Velmorandi/content/info_maker_table_view_cell.h"
#include "Velmorandi/content/info_maker_view_controller.h"
#include "Velmorandi/content/info_table_view_cell.h"
#include "Velmorandi/content/info_view_controller.h"
#include "Velmorandi/content/news_detail_view_controller.h"
#include "Velmorandi/content/news_view_controller.h"
#include "Velmorandi/content/video_view_controller.h"
#include "Velmorandi/shell/app_delegate.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/shell/root_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/palette.h"
#include "app/app_start.h"
#include "platform/json/json.h"
#include "platform/media/player.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/player_view_controller.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/web_view.h"
#include "tests/support/demo_walk.h"
#include "tests/support/screen_text.h"
#include "tests/support/web_paint.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;

// The content screens as `make run` shows them: the executable's own start against the
// embedded demo API, a farmer signed in, each screen opened from the menu's identifiers and
// worked as a person would.
class DemoWalkContentTest : public DemoWalk {
  protected:
    void SetUp() override {
        DemoWalk::SetUp();
        signIn(kDemoFarmer);
        closePresented();
    }

    // Can return null: the check inside is non-fatal, because a fatal one is not allowed in a
    // function that returns a value. Callers therefore assert the result before using it.
    template <class Screen>
    std::shared_ptr<Screen> open(const char* identifier) {
        closePresented();
        shell::showAsContent(*root(), identifier);
        settle();
        wait();
        auto screen = top<Screen>();
        EXPECT_TRUE(screen) << identifier << " did not open";
        return screen;
    }
    // Counts the requests the demo API has received so far for a command, so a reload shows up as
    // a higher number.
    int requestsFor(const std::string& command) const {
        return static_cast<int>(started_.demoApi->requestsFor(command).size());
    }
    void screenshot(const std::string& name) {
        // The folder is created on demand, and repeated runs write to the same file names.
        const auto folder = std::filesystem::path(VLM_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        // A presented screen's pages are not in the window's tree: they are waited for too.
        if (auto shown = started_.launched.window->topPresentedViewController()) {
            EXPECT_TRUE(waitForWebViewsToPaint(*shown->view())) << name;
        }
        EXPECT_TRUE(grabWhenPainted(*started_.launched.window, (folder / (name + ".png")).string()))
            << name;
    }
};

TEST_F(DemoWalkContentTest, NewsPagesOnAndOpensAnArticle) {
    auto news = open<content::NewsViewController>("newsVC");
    ASSERT_TRUE(news);
    // The first page holds 3 articles; the drag below loads a second page of 3, which is appended
    // to make 6.
    ASSERT_EQ(news->arrNews.size(), 3u);
    EXPECT_NE(rowsAsText(*news->tblNews).find("Buğdayda hasat dönemi başladı | 02.03.2026"),
              std::string::npos)
        << rowsAsText(*news->tblNews);
    screenshot("content-news-list");

    news->tblNews->drag({0, 300}, {0, 900});
    wait();
    ASSERT_EQ(news->arrNews.size(), 6u) << "the second page did not come";
    const auto pages = started_.demoApi->requestsFor("agricultural-news");
    // Exactly two requests show that one drag loads one page. The first carries no ptoken at all
    // and the second carries "1", so the page after the first is number 1, not 2.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_FALSE(pages[0].queryValue("ptoken"));
    EXPECT_EQ(pages[1].queryValue("ptoken").value_or(""), "1");

    // Row 4 lies beyond the first page's rows 0 to 2, so this also shows that an appended article
    // opens with its own identifier.
    news->tblNews->selectRow({0, 4});
    wait();
    auto article = top<content::NewsDetailViewController>();
    ASSERT_TRUE(article);
    EXPECT_EQ(article->objectID, "105");
    EXPECT_EQ(article->lblTitle->text(), "Kanola ekim takvimi");
    EXPECT_EQ(article->lblDate->text(), "26.02.2026");
    screenshot("content-news-article");
    content()->popViewController(false);
    wait();
    // Coming back must keep both loaded pages; a reload from the start would leave only 3
    // articles.
    EXPECT_EQ(news->arrNews.size(), 6u) << "the list changed on coming back";
}

TEST_F(DemoWalkContentTest, VideoPlaysItsFirstQualityToTheEndAndLocksRotationAgain) {
    auto videos = open<content::VideoViewController>("videoVC");
    ASSERT_TRUE(videos);
    ASSERT_EQ(videos->arrVideos.size(), 2u);
    EXPECT_TRUE(started_.launched.delegate->restrictRotation);
    screenshot("content-video-list");

    videos->tblVideo->selectRow({0, 0});
    // Looked up before wait(), because the player screen has to be presented at once, while the
    // stream address is still being resolved.
    auto playerScreen = presentedOnTop<ui::PlayerViewController>();
    ASSERT_TRUE(playerScreen) << "the player is not presented at once";
    // Rotation is released while the player is up. The orientation reads 3 here and must be back
    // at 1 when the video has ended.
    EXPECT_FALSE(started_.launched.delegate->restrictRotation);
    EXPECT_EQ(ui::Device::current().orientation(), 3);
    wait();
    ASSERT_TRUE(playerScreen->player()) << "the resolver's answer did not play";
    EXPECT_TRUE(playerScreen->player()->address().ends_with("/static/demo/video/tanitim.avi"));
    EXPECT_EQ(requestsFor("/streams/hasat2024-a1"), 1);
    // Frames actually shown prove playback; having a player with an address would not.
    ASSERT_TRUE(runUntil([&] { return playerScreen->player()->framesShown() > 0; }, 60s));
    screenshot("content-video-playing");
    // The end of the video is recognised by the rotation lock coming back, so the clip has to
    // finish within the 60 seconds allowed.
    ASSERT_TRUE(runUntil([&] { return started_.launched.delegate->restrictRotation; }, 60s))
        << "the video did not reach its end";
    EXPECT_EQ(ui::Device::current().orientation(), 1);
    // Reaching the end restores the rotation but leaves the same player screen presented.
    EXPECT_EQ(presentedOnTop<ui::PlayerViewController>(), playerScreen) << "the player closed";
}

TEST_F(DemoWalkContentTest, EventsSlideOnAndAFarmerJoinsAComingEvent) {
    auto events = open<content::EventViewController>("eventVC");
    ASSERT_TRUE(events);
    EXPECT_EQ(events->slider->slides.size(), 4u) << "one event has no picture";
    EXPECT_TRUE(events->imgInfoBack->isHidden());
    screenshot("content-events");
    const auto page = [&] { return events->slider->pagger->currentPage(); };
    EXPECT_EQ(page(), 0);
    // Moves the readings a second past the moment of a slide change, so none is taken exactly on
    // the boundary.
    advance(1s);
    // With 4 slides the page goes 0, 1, 2, 3 and then wraps to 0, one step per interval.
    for (int expected : {1, 2, 3, 0}) {
        advance(content::Slider::kSlideInterval);
        EXPECT_EQ(page(), expected) << "after the last slide comes the first";
    }

    events->tblEvent->selectRow({0, 2});
    wait();
    auto detail = top<content::EventDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->objectID, "202");
    EXPECT_FALSE(detail->viewButtons->isHidden());
    detail->btnAccept->tap();
    wait();
    // Joining sends one request with the event's identifier and status "1".
    const auto answers = started_.demoApi->requestsFor("event/join");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].queryValue("status").value_or(""), "1");
    EXPECT_EQ(answers[0].queryValue("id").value_or(""), "202");
    // The detail is requested once on opening and once more after the answer, which is how the
    // button gets its accepted look.
    EXPECT_EQ(requestsFor("event/detail"), 2) << "the detail did not reload";
    EXPECT_EQ(detail->btnAccept->backgroundColor(), widgets::vlm_leafColor());
    EXPECT_FALSE(detail->btnAccept->imageForState(ui::ControlState::Normal).isEmpty());
    // The overlay may outlast the reload's answer, so its removal is awaited before the picture is
    // taken.
    EXPECT_TRUE(runUntil([&] { return !ui::ProgressHUD::HUDForView(content()->view()); }, 60s))
        << "the reload's overlay stayed";
    closePresented();  // the demo's announcement, which comes every 10 s
    screenshot("content-event-detail");
}

TEST_F(DemoWalkContentTest, EachLegalTextAndTheMakersPageOpen) {
    auto list = open<content::InfoViewController>("infoVC");
    ASSERT_TRUE(list);
    // Four rows are the heading at row 0 plus three legal texts at rows 1 to 3.
    ASSERT_EQ(list->tableViewInfo->numberOfRows(0), 4);
    list->tableViewInfo->selectRow({0, 0});
    wait();
    EXPECT_FALSE(presentedOnTop<content::InfoDetailViewController>())
        << "the heading opened a page";
    for (int row = 1; row <= 3; ++row) {
        list->tableViewInfo->selectRow({0, row});
        wait();
        auto page = presentedOnTop<content::InfoDetailViewController>();
        ASSERT_TRUE(page) << "row " << row;
        // The overlay's disappearance marks the page as loaded; reading the text earlier could
        // find an empty document.
        ASSERT_TRUE(
            runUntil([&] { return ui::ProgressHUD::HUDForView(page->view()) == nullptr; }, 60s))
            << "row " << row;
        // The heading takes up a table row but has no entry in arrayInfo, so row 1 belongs to
        // entry 0.
        EXPECT_EQ(page->navBar->shownTitle(), list->arrayInfo[row - 1].name);
        // The script answers later through a callback that writes to this variable by reference,
        // so the wait below must succeed before the variable goes out of scope. A missing value
        // becomes an empty string: the wait then ends and the length check fails, instead of the
        // test running into the timeout.
        std::optional<json::Json> text;
        page->webViewDocument->evaluateJavaScript(
            "document.body.innerText",
            [&](const std::optional<json::Json>& value, const std::optional<std::string>&) {
                text = value.value_or(json::Json(""));
            });
        ASSERT_TRUE(runUntil([&] { return text.has_value(); }, 60s));
        EXPECT_GT(text->get<std::string>().size(), 20u) << "row " << row << " shows no text";
        if (row == 1)
            screenshot("content-info-page");
        // Closed before the next round, so the next lookup can't find the page of the previous
        // row.
        closePresented();
    }

    auto header =
        std::dynamic_pointer_cast<content::InfoHeaderCell>(list->tableViewInfo->cellForRow({0, 0}));
    ASSERT_TRUE(header);
    // The maker's page is opened by a button inside the heading cell, not by selecting the row,
    // which was shown above to open nothing.
    header->btnMakerInfo->tap();
    wait();
    auto maker = presentedOnTop<content::maker::InfoViewController>();
    ASSERT_TRUE(maker);
    ASSERT_EQ(maker->section, (std::vector<std::string>{"Talvenco Hakkında", "İletişim"}));
    auto first = std::dynamic_pointer_cast<content::maker::InfoTableViewCell>(
        maker->tableView->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    first->ButtonToShowHide->tap();
    wait();
    // Unfolding the first section adds one row to it, 1 becoming 2, and leaves the second section
    // at 1.
    EXPECT_EQ(maker->tableView->numberOfRows(0), 2);
    EXPECT_EQ(maker->tableView->numberOfRows(1), 1);
    screenshot("content-maker-info");
}

}  // namespace
}  // namespace vlm::testing
