/*
 * Shows the news list page by page and opens the article of a tapped row. getNews takes a ticket
 * for each request and passes it to both outcomes, so that pages_ can add the entries to arrNews
 * in page order. The table's data source methods read that same vector, and its size also decides
 * whether a finished drag asks for more. A tap sends its index path through the segue to
 * prepareForSegue, which gives the article's id to the next screen.
 */
#include "Velmorandi/content/news_view_controller.h"

#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/content/news_detail_view_controller.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/json/dictionary.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {

NewsRow newsRow(const json::Json& entry) {
    const auto text = [&](const char* key) {
        // A missing or non-string field becomes empty text, so an incomplete entry still gets a
        // row.
        return json::dict::string(json::dict::find(entry, key)).value_or("");
    };
    return {text("header"), dateFromUnixSeconds(json::dict::find(entry, "newsDate")),
            text("thumbnailUrl")};
}

void NewsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Haberler");
    view()->setBackgroundColor(widgets::pageBackgroundColor());
    tblNews = ui::TableView::make(view()->bounds());
    tblNews->setName("tblNews");
    tblNews->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                 ui::Autoresizing::FlexibleHeight);
    tblNews->setRowHeight(NewsTableViewCell::kHeight);
    tblNews->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // cellForRow dequeues by this identifier, so the class has to be registered before the table
    // asks for a row.
    tblNews->registerCellClass<NewsTableViewCell>(NewsTableViewCell::kReuseIdentifier);
    tblNews->setDataSource(ui::sharedOwner(this));
    tblNews->setDelegate(ui::sharedOwner(this));
    tblNews->setTableFooterView(ui::View::make());
    view()->addSubview(tblNews);
    navigationItem().leftBarButtonItem =
        ui::BarButtonItem::withTitle("☰", ui::weakAction(this, &NewsViewController::openMenu));
    // viewDidAppear and setNotifBadge use the bell without a check, so it must be made while the
    // view loads.
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
    arrNews.clear();
    getNews(false);
}

void NewsViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    bell->screenDidAppear();
}

void NewsViewController::setNotifBadge() {
    bell->setNotifBadge();
}

void NewsViewController::openMenu() {
    // Without a side menu around this screen the button does nothing.
    if (auto container = sideMenuViewController())
        container->presentLeftMenuViewController();
}

// No overlay: the list stays usable while a page loads.
void NewsViewController::getNews(bool nextPage) {
    api::WSRequest request;
    request.doParam = "agricultural-news";
    if (nextPage)
        request.pageToken = 1;
    // Taken when the request is made, not when the reply comes, because the order of asking is the
    // order of the pages.
    const int ticket = pages_.ask();
    // Both handlers share ownership of the screen, which keeps arrNews and the table alive until
    // the request has ended.
    request.requestData([self = ui::sharedOwner(this),
                         ticket](const json::Json& reply) { self->pageArrived(ticket, reply); },
                        [self = ui::sharedOwner(this), ticket](const std::optional<json::Json>&) {
                            self->pageFailed(ticket);
                        });
}

void NewsViewController::pageArrived(int ticket, const json::Json& reply) {
    // A page that is empty, still waiting for an earlier one or from an older load adds nothing,
    // and the table is not reloaded.
    if (pages_.arrived(ticket, pageEntries(reply, "news"), arrNews))
        tblNews->reloadData();
}

void NewsViewController::pageFailed(int ticket) {
    pages_.arrived(ticket, {}, arrNews);
}

void NewsViewController::didEndDragging(ui::ScrollView&, bool willDecelerate) {
    if (asksNextPage(*tblNews, arrNews.size(), willDecelerate))
        getNews(true);
}

int NewsViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(arrNews.size());
}

std::shared_ptr<ui::TableViewCell> NewsViewController::cellForRow(ui::TableView& table,
                                                                  ui::IndexPath indexPath) {
    auto cell = table.dequeue<NewsTableViewCell>(NewsTableViewCell::kReuseIdentifier, indexPath);
    // at throws for a row beyond the list, so numberOfRows has to report the size of this same
    // vector.
    cell->fill(newsRow(arrNews.at(static_cast<std::size_t>(indexPath.row))));
    return cell;
}

void NewsViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    if (static_cast<std::size_t>(indexPath.row) < arrNews.size())
        performSegue(kDetailSegue, &indexPath);
}

void NewsViewController::prepareForSegue(ui::StoryboardSegue& segue, const void* sender) {
    // The cast cannot check the type, so a segue performed from this screen must pass an index
    // path or null as its sender.
    const auto* indexPath = static_cast<const ui::IndexPath*>(sender);
    auto detail = std::dynamic_pointer_cast<NewsDetailViewController>(segue.destination);
    if (!detail || !indexPath || indexPath->row < 0 ||
        static_cast<std::size_t>(indexPath->row) >= arrNews.size())
        return;
    // The article screen sends its request from viewDidLoad, so the id has to be set here, before
    // its view loads.
    detail->objectID = json::dict::description(
        json::dict::find(arrNews.at(static_cast<std::size_t>(indexPath->row)), "id"));
}

}  // namespace vlm::content
