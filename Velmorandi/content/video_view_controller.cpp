/*
 * Lists videos page by page and plays the chosen one in a presented player. getVideos() takes a
 * ticket from pages_ for each request, and both outcomes hand that ticket back together with
 * arrVideos, the list the table reads. A selection presents the player first and resolves the
 * stream afterwards, so playResolved() has to cope with a player that is already gone. Rotation is
 * a flag on the application delegate, switched off for the player and on again when playback ends
 * or the list appears.
 */
#include "Velmorandi/content/video_view_controller.h"

#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/shell/app_delegate.h"
#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/media/player.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {
namespace {

constexpr int kPortrait = 1;
constexpr int kLandscapeLeft = 3;
constexpr double kToolbarHeight = 44;

// An entry without a usable id yields an empty string, so the thumbnail and the selection can both
// use the result without a null check.
std::string videoIdOf(const json::Json& entry) {
    return json::dict::string(json::dict::find(entry, "youtubeVideoHash")).value_or("");
}

}  // namespace

VideoRow videoRow(const json::Json& entry) {
    return {json::dict::string(json::dict::find(entry, "title")).value_or(""),
            media::thumbnailAddress(videoIdOf(entry))};
}

std::optional<std::string> preferredStream(const media::VideoRecord& record) {
    // The order of this list decides, not the order of the record: one that offers "36" and "18"
    // plays "18".
    for (const char* quality : {"live", "22", "18", "36"}) {
        const auto found = record.streamURLs.find(quality);
        if (found != record.streamURLs.end())
            return found->second;
    }
    return std::nullopt;
}

void VideoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Videolar");
    view()->setBackgroundColor(widgets::pageBackgroundColor());
    buildOutlets();
    navigationItem().leftBarButtonItem =
        ui::BarButtonItem::withTitle("☰", ui::weakAction(this, &VideoViewController::openMenu));
    // The bell must exist once the view has loaded, because viewDidAppear() and setNotifBadge()
    // use it unchecked.
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
    arrVideos.clear();
    // Comes after buildOutlets(), since the answer reloads tblVideo.
    getVideos(false);
}

void VideoViewController::buildOutlets() {
    const ui::Rect area = view()->bounds();
    auto toolbar = widgets::makePanel("toolbar", {0, 0, area.width, kToolbarHeight});
    toolbar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    btnClose = widgets::makeTitleButton("btnClose", {8, 0, 80, kToolbarHeight}, "Kapat",
                                        widgets::vlm_ceruleanColor());
    btnClose->addAction(ui::weakAction(this, &VideoViewController::closeView));
    btnBarcode = widgets::makeTitleButton("btnBarcode", {area.width - 128, 0, 120, kToolbarHeight},
                                          "QR İle Satış", widgets::vlm_ceruleanColor());
    btnBarcode->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    btnBarcode->addAction(ui::weakAction(this, &VideoViewController::toBarcodeTapped));
    widgets::addAll(toolbar, {btnClose, btnBarcode});

    tblVideo = ui::TableView::make({0, kToolbarHeight, area.width, area.height - kToolbarHeight});
    tblVideo->setName("tblVideo");
    tblVideo->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                  ui::Autoresizing::FlexibleHeight);
    tblVideo->setRowHeight(VideoTableViewCell::kHeight);
    tblVideo->registerCellClass<VideoTableViewCell>(VideoTableViewCell::kReuseIdentifier);
    tblVideo->setDataSource(ui::sharedOwner(this));
    tblVideo->setDelegate(ui::sharedOwner(this));
    tblVideo->setTableFooterView(ui::View::make());
    widgets::addAll(view(), {toolbar, tblVideo});
}

void VideoViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Here the device is turned first and locked afterwards; didSelectRow() does the reverse and
    // unlocks before it turns.
    ui::Device::current().setOrientation(kPortrait);
    restrictRotation(true);
}

void VideoViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    bell->screenDidAppear();
}

void VideoViewController::setNotifBadge() {
    bell->setNotifBadge();
}

void VideoViewController::openMenu() {
    if (auto container = sideMenuViewController())
        container->presentLeftMenuViewController();
}

// Pages may overlap; each keeps the overlay up until its own reply.
void VideoViewController::getVideos(bool nextPage) {
    // Inside a navigation controller the overlay is put on that controller's view, otherwise on
    // the screen's own.
    auto host = navigationController() ? navigationController()->view() : view();
    auto progress = widgets::RequestProgress::show(host);
    api::WSRequest request;
    request.doParam = "videos";
    if (nextPage)
        request.pageToken = 1;
    // The ticket is taken before the request goes out and captured by both callbacks, so an answer
    // is matched to its request even when several are under way.
    const int ticket = pages_.ask();
    request.requestData(
        progress.then([self = ui::sharedOwner(this), ticket](const json::Json& reply) {
            self->pageArrived(ticket, reply);
        }),
        progress.then([self = ui::sharedOwner(this), ticket](const std::optional<json::Json>&) {
            self->pageEnded(ticket);
        }));
}

void VideoViewController::pageArrived(int ticket, const json::Json& reply) {
    if (pages_.arrived(ticket, pageEntries(reply, "videos"), arrVideos))
        tblVideo->reloadData();
}

void VideoViewController::pageEnded(int ticket) {
    // A failed request counts as an empty page: its ticket is still handed in, and rows may still
    // need a reload afterwards.
    if (pages_.arrived(ticket, {}, arrVideos))
        tblVideo->reloadData();
}

void VideoViewController::didEndDragging(ui::ScrollView&, bool willDecelerate) {
    if (asksNextPage(*tblVideo, arrVideos.size(), willDecelerate))
        getVideos(true);
}

int VideoViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(arrVideos.size());
}

std::shared_ptr<ui::TableViewCell> VideoViewController::cellForRow(ui::TableView& table,
                                                                   ui::IndexPath indexPath) {
    auto cell = table.dequeue<VideoTableViewCell>(VideoTableViewCell::kReuseIdentifier, indexPath);
    // at() throws past the end, so a change to arrVideos that removes rows must be followed by a
    // reload before the table asks for cells again.
    cell->fill(videoRow(arrVideos.at(static_cast<std::size_t>(indexPath.row))));
    return cell;
}

// An id outside the service's alphabet is not played.
void VideoViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    // A negative row becomes a huge unsigned number and is refused by the same test.
    if (static_cast<std::size_t>(indexPath.row) >= arrVideos.size())
        return;
    const std::string id = videoIdOf(arrVideos.at(static_cast<std::size_t>(indexPath.row)));
    if (!media::isVideoId(id))
        return;
    auto playerScreen = ui::PlayerViewController::make();
    presentViewController(playerScreen, true);
    // The resolver's callback holds the player weakly, so waiting for an answer does not keep a
    // player alive that the user has already closed.
    std::weak_ptr<ui::PlayerViewController> weakPlayer = playerScreen;
    media::resolveVideo(id, [self = ui::sharedOwner(this),
                             weakPlayer](const std::optional<media::VideoRecord>& record) {
        self->playResolved(weakPlayer, record);
    });
    restrictRotation(false);
    ui::Device::current().setOrientation(kLandscapeLeft);
}

void VideoViewController::playResolved(const std::weak_ptr<ui::PlayerViewController>& weakPlayer,
                                       const std::optional<media::VideoRecord>& record) {
    // A missing record and a record without a preferred stream are treated alike: both leave
    // stream empty.
    const auto stream = record ? preferredStream(*record) : std::nullopt;
    auto playerScreen = weakPlayer.lock();
    if (!stream) {
        // The player is dismissed only while it is still presented; if the user has closed it in
        // the meantime there is nothing to undo.
        if (playerScreen && playerScreen->presentingViewController())
            playerScreen->dismissViewController(true);
        return;
    }
    // A stream was found but the player screen no longer exists, so no playback is started.
    if (!playerScreen)
        return;
    auto player = media::Player::make(*stream);
    // The handler is set before play(), so the end of even a very short video is noticed.
    player->setDidPlayToEndHandler(
        ui::weakAction(this, &VideoViewController::moviePlayerPlaybackDidFinish));
    playerScreen->setPlayer(player);
    player->play();
}

// Observed once per played item: the handler goes with it.
void VideoViewController::moviePlayerPlaybackDidFinish() {
    ui::Device::current().setOrientation(kPortrait);
    restrictRotation(true);
    // This class keeps no member for the player, so it is reached through the presented
    // controller; if something else or nothing is presented, the cast gives null and the step is
    // skipped.
    if (const auto playerScreen =
            std::dynamic_pointer_cast<ui::PlayerViewController>(presentedViewController())) {
        if (const auto player = playerScreen->player())
            player->setDidPlayToEndHandler(nullptr);
    }
}

void VideoViewController::restrictRotation(bool restrict) {
    // When the application's delegate is of another type, the request is dropped silently and the
    // flag stays as it was.
    if (const auto app =
            std::dynamic_pointer_cast<shell::AppDelegate>(ui::Application::shared().delegate()))
        app->restrictRotation = restrict;
}

void VideoViewController::closeView() {
    shell::closeScreen(*this);
}

void VideoViewController::toBarcodeTapped() {
    performSegue(kBarcodeSegue, this);
}

}  // namespace vlm::content
