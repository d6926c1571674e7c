/*
 * Builds the table rows for the commands of the news, video, event and information screens. A row
 * joins a prepare step, which installs the demo's replies and may open a screen, a send step that
 * triggers the command, and a check that the normal reply was taken in. The harness repeats the
 * send step many times after one prepare, so it must work from whatever screen the last send left.
 * The helpers keep no state: they look the screen up in the app at each call.
 */
#include <memory>
#include <string>

#include "Velmorandi/content/event_detail_view_controller.h"
#include "Velmorandi/content/event_view_controller.h"
#include "Velmorandi/content/info_detail_view_controller.h"
#include "Velmorandi/content/info_maker_view_controller.h"
#include "Velmorandi/content/info_table_view_cell.h"
#include "Velmorandi/content/info_view_controller.h"
#include "Velmorandi/content/news_detail_view_controller.h"
#include "Velmorandi/content/news_view_controller.h"
#include "Velmorandi/content/video_view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "devserver/demo.h"
#include "platform/media/player.h"
#include "platform/net/http_client.h"
#include "platform/ui/player_view_controller.h"
#include "platform/ui/progress_hud.h"
#include "tests/hostile/command_cases.h"

// The content screens' commands: news, videos (the list, the video service's answer and the
// stream itself), events with joining, and the information pages, each driven as a person
// would against the demo's content.
namespace vlm::testing::hostile {

namespace {

// Null both when no content is shown and when the top screen has another type, so a check that
// finds the wrong screen simply gives false.
template <class Screen>
std::shared_ptr<Screen> topAs(HostileAppTest& app) {
    auto navigation = app.content();
    return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController())
                      : nullptr;
}

// Counts the open requests of the whole client, not of one screen. runPending then lets work
// queued by the last reply run. A failed ASSERT leaves this helper only; the caller carries on.
void waitForTransfers(HostileAppTest& app) {
    ASSERT_TRUE(app.runUntil([] { return net::HttpClient::openRequestCount() == 0; }));
    app.runPending();
}

// Opens a menu screen as the menu does.
std::function<void(HostileAppTest&)> opening(const char* identifier) {
    return [identifier](HostileAppTest& app) {
        ASSERT_TRUE(app.menu());
        ASSERT_TRUE(shell::showAsContent(*app.menu(), identifier));
        // Checked before the reply can come: a refused session leaves for the sign-in screen.
        ASSERT_EQ(app.topScreen(), identifier);
        app.advance(std::chrono::seconds(1));
    };
}

std::function<void(HostileAppTest&)> withDemo(const char* identifier) {
    return [identifier](HostileAppTest& app) {
        // The replies go in before the screen opens, since opening already sends a request. The
        // wait afterwards leaves a filled list for the send step to choose from.
        devserver::installContentDemo(app.api().server());
        opening(identifier)(app);
        waitForTransfers(app);
    };
}

// Closes what is presented over the root, then what the screen pushed.
void backToTheList(HostileAppTest& app) {
    // Each pass runs the pending work after dismissing, so that presented() tells what is left;
    // the loop ends when nothing is.
    while (auto shown = app.presented()) {
        shown->presentingViewController()->dismissViewController(false);
        app.runPending();
    }
    // Pops one level only: a stack of two becomes the list alone, and a stack of one is left as it
    // is.
    if (auto navigation = app.content(); navigation && navigation->viewControllers().size() > 1) {
        navigation->popViewController(false);
        app.runPending();
    }
}

// Screen is deduced from the member pointer, so it is the class that declares the table. The row
// must already be loaded, which is left to prepare.
template <class Screen>
std::function<void(HostileAppTest&)> choosingRow(std::shared_ptr<ui::TableView> Screen::*table,
                                                 ui::IndexPath row) {
    return [table, row](HostileAppTest& app) {
        // On a repeat the last send has left a detail page or the player open, and the row can
        // only be chosen again from the list.
        backToTheList(app);
        auto screen = topAs<Screen>(app);
        ASSERT_TRUE(screen) << "not on the list: " << app.topScreen();
        ((*screen).*table)->selectRow(row);
        app.advance(std::chrono::seconds(1));
    };
}

bool newsShown(HostileAppTest& app) {
    auto screen = topAs<content::NewsViewController>(app);
    return screen && !screen->arrNews.empty();
}

bool articleShown(HostileAppTest& app) {
    auto detail = topAs<content::NewsDetailViewController>(app);
    return detail && !detail->lblTitle->text().empty();
}

bool videosShown(HostileAppTest& app) {
    auto screen = topAs<content::VideoViewController>(app);
    return screen && !screen->arrVideos.empty();
}

bool eventsShown(HostileAppTest& app) {
    auto screen = topAs<content::EventViewController>(app);
    return screen && !screen->events.active.empty();
}

// The overlay of a page that shows server text goes once the text has been drawn.
bool overlayGoneFrom(HostileAppTest& app, const std::shared_ptr<ui::View>& host) {
    return app.runUntil([&] { return !ui::ProgressHUD::HUDForView(host); },
                        std::chrono::seconds(60));
}

bool eventShown(HostileAppTest& app) {
    auto detail = topAs<content::EventDetailViewController>(app);
    // The order matters: content() is dereferenced only once a detail page has been found on it,
    // and the wait for the overlay starts only when there is a title.
    return detail && !detail->lblTitle->text().empty() &&
           overlayGoneFrom(app, app.content()->view());
}

std::shared_ptr<ui::PlayerViewController> playerScreen(HostileAppTest& app) {
    return std::dynamic_pointer_cast<ui::PlayerViewController>(app.presented());
}

bool playing(HostileAppTest& app) {
    auto player = playerScreen(app);
    // Leaving Loading ends the wait whether the stream opened or failed, so the status is read
    // again and only ReadyToPlay counts. A missing player gives false without waiting.
    return player && player->player() && app.runUntil([&] {
        return player->player()->status() != media::Player::Status::Loading;
    }) && player->player()->status() == media::Player::Status::ReadyToPlay;
}

// The demo's joinable event, opened by a farmer: the join button sends.
void openJoinableEvent(HostileAppTest& app) {
    withDemo(content::EventViewController::kStoryboardIdentifier)(app);
    auto list = topAs<content::EventViewController>(app);
    ASSERT_TRUE(list);
    list->tblEvent->selectRow({0, 2});
    app.advance(std::chrono::seconds(1));
    waitForTransfers(app);
    auto detail = topAs<content::EventDetailViewController>(app);
    ASSERT_TRUE(detail);
    ASSERT_FALSE(detail->viewButtons->isHidden()) << "a farmer sees no join buttons";
    ASSERT_TRUE(overlayGoneFrom(app, app.content()->view())) << "the event's page never showed";
}

void join(HostileAppTest& app) {
    auto detail = topAs<content::EventDetailViewController>(app);
    ASSERT_TRUE(detail);
    // Only taps; the harness waits for the reply. The page opened by prepare is expected to be
    // still on top, so there is no return to the list as in choosingRow.
    detail->btnAccept->tap();
}

bool joined(HostileAppTest& app) {
    // The harness clears the recorded requests before each send, so an event/detail request found
    // here was made since the join was sent: the page loading its event again.
    return !app.api().requestsFor("event/detail").empty() &&
           overlayGoneFrom(app, app.content()->view());
}

bool legalTextShown(HostileAppTest& app) {
    // These pages are presented, not pushed, so the page is sought in presented() and the overlay
    // on its own view.
    auto page = std::dynamic_pointer_cast<content::InfoDetailViewController>(app.presented());
    return page && overlayGoneFrom(app, page->view());
}

void openInfoList(HostileAppTest& app) {
    withDemo(content::InfoViewController::kStoryboardIdentifier)(app);
}

void openMakerPage(HostileAppTest& app) {
    backToTheList(app);
    auto list = topAs<content::InfoViewController>(app);
    ASSERT_TRUE(list);
    // The first row is the header cell that holds the maker button, which is why InfoPage chooses
    // {0, 1} instead.
    auto header =
        std::dynamic_pointer_cast<content::InfoHeaderCell>(list->tableViewInfo->cellForRow({0, 0}));
    ASSERT_TRUE(header);
    header->btnMakerInfo->tap();
    app.advance(std::chrono::seconds(1));
}

bool makerPageShown(HostileAppTest& app) {
    auto page = std::dynamic_pointer_cast<content::maker::InfoViewController>(app.presented());
    return page && !page->section.empty();
}

}  // namespace

std::vector<CommandCase> contentCommands() {
    using content::EventViewController;
    using content::InfoViewController;
    using content::NewsViewController;
    using content::VideoViewController;
    std::vector<CommandCase> cases;
    // With std::nullopt the demo's own replies stand; a reply given here would be set by the
    // harness before prepare. The list rows install the demo without opening the screen, because
    // opening it is the send step.
    cases.push_back({"NewsList", "agricultural-news", std::nullopt, true,
                     [](HostileAppTest& app) { devserver::installContentDemo(app.api().server()); },
                     opening(NewsViewController::kStoryboardIdentifier), newsShown});
    cases.push_back({"NewsDetail", "agricultural-news/detail", std::nullopt, true,
                     withDemo(NewsViewController::kStoryboardIdentifier),
                     choosingRow(&NewsViewController::tblNews, {0, 0}), articleShown});
    cases.push_back({"VideoList", "videos", std::nullopt, true,
                     [](HostileAppTest& app) { devserver::installContentDemo(app.api().server()); },
                     opening(VideoViewController::kStoryboardIdentifier), videosShown});
    // This row and the next choose the same video and differ only in the request that is faulted:
    // the service's answer here, the stream itself there.
    cases.push_back({"VideoStreams", "/streams/hasat2024-a1", std::nullopt, true,
                     withDemo(VideoViewController::kStoryboardIdentifier),
                     choosingRow(&VideoViewController::tblVideo, {0, 0}), playing});
    cases.push_back({"VideoStream", "/static/demo/video/tanitim.avi", std::nullopt, true,
                     withDemo(VideoViewController::kStoryboardIdentifier),
                     choosingRow(&VideoViewController::tblVideo, {0, 0}), playing});
    cases.push_back({"EventList", "events", std::nullopt, true,
                     [](HostileAppTest& app) { devserver::installContentDemo(app.api().server()); },
                     opening(EventViewController::kStoryboardIdentifier), eventsShown});
    cases.push_back({"EventDetail", "event/detail", std::nullopt, true,
                     withDemo(EventViewController::kStoryboardIdentifier),
                     choosingRow(&EventViewController::tblEvent, {0, 1}), eventShown});
    cases.push_back(
        {"EventJoin", "event/join", std::nullopt, true, openJoinableEvent, join, joined});
    cases.push_back({"InfoPage", "page/detail", std::nullopt, true, openInfoList,
                     choosingRow(&InfoViewController::tableViewInfo, {0, 1}), legalTextShown});
    cases.push_back({"MakerInfoPage", "/scripts/components/static/page_182.php", std::nullopt, true,
                     openInfoList, openMakerPage, makerPageShown});
    return cases;
}

}  // namespace vlm::testing::hostile
