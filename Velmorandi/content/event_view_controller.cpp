/*
 * Loads the event lists at each appearance and shows them as a sectioned table under a picture
 * slider. viewDidLoad builds the views and leaves `events` empty; viewDidAppear asks the server,
 * and showEvents replaces `events` and reloads the table. The data source methods read `events`
 * with row 0 of a section kept for its heading, and eventAt alone turns an index path into an
 * event. A tap sends its index path through performSegue to prepareForSegue, which hands the
 * event's id to the detail screen.
 */
#include "Velmorandi/content/event_view_controller.h"

#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/content/event_detail_view_controller.h"
#include "Velmorandi/content/event_table_view_cell.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/image.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {

void EventViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Etkinlikler");
    view()->setBackgroundColor(ui::Color::whiteColor());
    // Has to come before the setHidden calls below, which use the views it creates.
    buildOutlets();
    navigationItem().leftBarButtonItem =
        ui::BarButtonItem::withTitle("☰", ui::weakAction(this, &EventViewController::openMenu));
    // shared_from_this works only once a shared_ptr owns the controller, so the bell is made here
    // and not in a constructor.
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
    events = {};
    // The empty-list picture and text stay hidden until a reply has shown that there is nothing to
    // list.
    imgInfoBack->setHidden(true);
    lblInfoBack->setHidden(true);
}

void EventViewController::buildOutlets() {
    const ui::Rect area = view()->bounds();
    slider = Slider::make({0, 0, area.width, kSliderHeight});
    slider->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // The table takes the height the slider leaves: a view 600 high gives it 600 - 180 = 420.
    tblEvent = ui::TableView::make({0, kSliderHeight, area.width, area.height - kSliderHeight});
    tblEvent->setName("tblEvent");
    tblEvent->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                  ui::Autoresizing::FlexibleHeight);
    tblEvent->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tblEvent->setRowHeight(EventTableViewCell::kHeight);
    tblEvent->registerCellClass<EventTableViewCell>(EventTableViewCell::kReuseIdentifier);
    tblEvent->registerCellClass<EventSectionHeaderCell>(EventSectionHeaderCell::kReuseIdentifier);
    tblEvent->setDataSource(ui::sharedOwner(this));
    tblEvent->setDelegate(ui::sharedOwner(this));
    tblEvent->setTableFooterView(ui::View::make());
    // Half the picture's width is taken off the middle to centre it: at a width of 320 it runs
    // from 120 to 200.
    imgInfoBack = ui::ImageView::make({area.width / 2 - 40, kSliderHeight + 80, 80, 80});
    imgInfoBack->setName("imgInfoBack");
    imgInfoBack->setImage(ui::Image::named("etkinlik"));
    imgInfoBack->setContentMode(ui::ImageView::ContentMode::AspectFit);
    lblInfoBack = widgets::makeLabel("lblInfoBack", {24, kSliderHeight + 170, area.width - 48, 60},
                                     "Şu an için planlanmış bir etkinlik bulunmamaktadır.");
    lblInfoBack->setTextAlignment(ui::TextAlignment::Center);
    widgets::addAll(view(), {slider, tblEvent, imgInfoBack, lblInfoBack});
}

void EventViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    getEvents();
    bell->screenDidAppear();
}

void EventViewController::setNotifBadge() {
    bell->setNotifBadge();
}

void EventViewController::openMenu() {
    if (auto container = sideMenuViewController())
        container->presentLeftMenuViewController();
}

void EventViewController::getEvents() {
    auto host = navigationController() ? navigationController()->view() : view();
    // When begin refuses, no request is sent and the lists stay as they are.
    if (!loading_.begin(host))
        return;
    api::WSRequest request;
    request.doParam = "events";
    request.requestData(loading_.then(ui::strongAction(this, &EventViewController::showEvents)),
                        loading_.then(widgets::silentFailure(widgets::Silent::Background)));
}

void EventViewController::showEvents(const json::Json& reply) {
    // The lists are replaced before reloadData, because the reload makes the table read its counts
    // and rows from `events`. Pointers got earlier from eventAt are no longer valid after this
    // line.
    events = eventLists(reply);
    imgInfoBack->setHidden(!events.showsEmptyState);
    lblInfoBack->setHidden(!events.showsEmptyState);
    slider->setSlides(events.slides);
    slider->setupSliderView();
    tblEvent->reloadData();
}

int EventViewController::numberOfSections(ui::TableView&) {
    return eventSectionCount(events);
}

int EventViewController::numberOfRows(ui::TableView&, int section) {
    // The heading adds one row: three events give 4 rows, and a section without events still gives
    // 1.
    return 1 + static_cast<int>(eventsOfSection(events, section).size());
}

std::shared_ptr<ui::TableViewCell> EventViewController::cellForRow(ui::TableView& table,
                                                                   ui::IndexPath indexPath) {
    const bool active = showsActiveEvents(events, indexPath.section);
    if (indexPath.row == 0) {
        auto header = table.dequeue<EventSectionHeaderCell>(
            EventSectionHeaderCell::kReuseIdentifier, indexPath);
        header->fill(active);
        return header;
    }
    auto cell = table.dequeue<EventTableViewCell>(EventTableViewCell::kReuseIdentifier, indexPath);
    // The dereference relies on the table asking only for rows that numberOfRows counted from
    // these same lists; eventAt returns null for others.
    cell->fill(*eventAt(indexPath), active);
    return cell;
}

std::optional<double> EventViewController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
    return indexPath.row == 0 ? EventSectionHeaderCell::kHeight : EventTableViewCell::kHeight;
}

// Null for a heading row, an unknown section or a row past the end. Otherwise the pointer leads
// into `events`, so it must not be kept beyond the next reply.
const json::Json* EventViewController::eventAt(ui::IndexPath indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= eventSectionCount(events) ||
        indexPath.row < 1)
        return nullptr;
    const auto& list = eventsOfSection(events, indexPath.section);
    // Row 1 is element 0. Rows below 1 are refused above, since row 0 would give -1 and wrap to a
    // huge unsigned index.
    const auto index = static_cast<std::size_t>(indexPath.row - 1);
    return index < list.size() ? &list[index] : nullptr;
}

void EventViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    // A tap on a heading does nothing. The sender is the address of this parameter, so it must be
    // read before performSegue returns.
    if (eventAt(indexPath))
        performSegue(kDetailSegue, &indexPath);
}

void EventViewController::prepareForSegue(ui::StoryboardSegue& segue, const void* sender) {
    // The cast is unchecked: whoever starts a segue from this screen must pass a ui::IndexPath or
    // null.
    const auto* indexPath = static_cast<const ui::IndexPath*>(sender);
    auto detail = std::dynamic_pointer_cast<EventDetailViewController>(segue.destination);
    const json::Json* event = indexPath ? eventAt(*indexPath) : nullptr;
    if (!detail || !event)
        return;
    detail->objectID = json::dict::description(json::dict::find(*event, "id"));
}

}  // namespace vlm::content
