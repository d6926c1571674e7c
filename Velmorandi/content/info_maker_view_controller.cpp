/*
 * Shows the maker's document as collapsible sections. Loading the view builds the outlets, shows
 * an empty table and starts the request; the reply fills the titles and the two texts and reloads
 * the table. A tap on a header button changes the list of open titles, from which the row counts
 * and button captions are then worked out again. The table's callbacks read these fields directly,
 * so they must be up to date before each reload.
 */
#include "Velmorandi/content/info_maker_view_controller.h"

#include <algorithm>
#include <chrono>

#include "Velmorandi/content/info_get_info_request.h"
#include "Velmorandi/content/info_maker_table_view_cell.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::content::maker {
namespace {

constexpr const char* kTextCell = "Cell";
constexpr const char* kFailureText = "Bilinmeyen bir hata oluştu";
constexpr auto kOpenCloseTransition = std::chrono::milliseconds(250);

}  // namespace

void InfoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // This comes before the lines below, which use the table it creates.
    buildOutlets();
    tableView->registerCellClass<InfoTableViewCell>(InfoTableViewCell::kReuseIdentifier);
    tableView->registerCell(kTextCell, [](const std::string& id) {
        return ui::TableViewCell::make(ui::TableViewCell::Style::Default, id);
    });
    tableView->setDelegate(ui::sharedOwner(this));
    tableView->setDataSource(ui::sharedOwner(this));
    widgets::setStatusBarBackground(*this);
    // No titles are held yet, so this draws a table without sections.
    tableView->reloadData();
    loadInfo();
}

// The page's bar is white on cerulean; it is its own bar, so no other bar changes.
void InfoViewController::buildOutlets() {
    const ui::Rect screen = view()->bounds();
    // With a status bar of 20, the bar starts at 20 and the table at 20 plus kBarHeight, taking
    // the rest of the screen.
    const double barTop = ui::Application::shared().statusBarFrame().height;
    const double pageTop = barTop + ui::NavigationController::kBarHeight;
    tableView = ui::TableView::make({0, pageTop, screen.width, screen.height - pageTop});
    tableView->setName("tableView");
    tableView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                   ui::Autoresizing::FlexibleHeight);
    tableView->setTableFooterView(ui::View::make());
    navBar =
        ui::NavigationBar::make({0, barTop, screen.width, ui::NavigationController::kBarHeight});
    navBar->setName("navBar");
    navBar->setDelegate(ui::sharedOwner(this));
    navBar->style().barTintColor = widgets::vlm_ceruleanColor();
    navBar->style().tintColor = ui::Color::whiteColor();
    navBar->style().titleColor = ui::Color::whiteColor();
    navBar->topItem().title = "Talvenco Hakkında";
    navBar->topItem().leftBarButtonItem = ui::BarButtonItem::withTitle(
        "Kapat", ui::weakAction(this, &InfoViewController::closeButtonTapped));
    // The bar's item was edited in place, so the bar is told once, after the last edit.
    navBar->itemsDidChange();
    view()->addSubview(tableView);
    view()->addSubview(navBar);
}

void InfoViewController::loadInfo() {
    auto loading = widgets::RequestProgress::show(view());
    GetInfoRequest().getInfo(
        loading.then(ui::strongAction(this, &InfoViewController::buildSections)));
}

void InfoViewController::buildSections(const std::vector<InfoElement>& list, const json::Tree&,
                                       const std::optional<std::string>& error) {
    // A failure still brings the last stored list, but the page ignores it and keeps what it
    // shows. The alert has a fixed text; the error itself is not shown.
    if (error) {
        widgets::showWarningAlert(*this, kFailureText);
        return;
    }
    // All three fields are replaced before the reload, so titles and texts come from the same
    // document.
    const InfoSections built = infoSections(list);
    section = built.section;
    items1 = built.items1;
    items2 = built.items2;
    tableView->reloadData();
}

bool InfoViewController::isOpen(int index) const {
    // An index outside the titles makes at() throw, so callers must pass a section the table got
    // from numberOfSections.
    const auto& title = section.at(static_cast<std::size_t>(index));
    return std::find(collapaseHandlerArray.begin(), collapaseHandlerArray.end(), title) !=
           collapaseHandlerArray.end();
}

void InfoViewController::HandleheaderButton(ui::Button& sender) {
    // The tag carries the section index. With titles A, B, C and A open, a tap on B (tag 1) only
    // closes A; a second tap then opens B.
    collapaseHandlerArray = openSectionsAfterTap(section, collapaseHandlerArray, sender.tag());
    // The new open list is in place before the reload asks for row counts. The block holds the
    // table itself, not the controller.
    ui::View::transition(tableView, kOpenCloseTransition, ui::View::TransitionOption::CrossDissolve,
                         [table = tableView] { table->reloadData(); });
}

void InfoViewController::closeButtonTapped() {
    dismissViewController(true);
}

int InfoViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(section.size());
}

int InfoViewController::numberOfRows(ui::TableView&, int index) {
    return isOpen(index) ? 2 : 1;
}

std::shared_ptr<ui::TableViewCell> InfoViewController::cellForRow(ui::TableView& table,
                                                                  ui::IndexPath indexPath) {
    // Section 0 shows items1; sections 1, 2 and later share the one joined items2. The field is
    // written for header rows too, but only the text row below reads it.
    secilenString = indexPath.section == 0 ? items1 : items2;
    if (indexPath.row == 0) {
        auto header =
            table.dequeue<InfoTableViewCell>(InfoTableViewCell::kReuseIdentifier, indexPath);
        header->titleLabel->setText(section.at(static_cast<std::size_t>(indexPath.section)));
        // Header cells are reused, so tag, caption and handler are set at each draw; an old tag
        // would make the tap act on another section.
        header->ButtonToShowHide->setTag(indexPath.section);
        header->ButtonToShowHide->setTitle(isOpen(indexPath.section) ? "Gizle" : "Göster");
        header->onShowHide = ui::weakAction(this, &InfoViewController::HandleheaderButton);
        return header;
    }
    auto cell = table.dequeueReusableCell(kTextCell, indexPath);
    // Zero means no line limit, which lets the row grow with its text.
    cell->textLabel()->setNumberOfLines(0);
    cell->textLabel()->setText(secilenString);
    cell->setSelectedBackgroundView(ui::View::make());
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    return cell;
}

std::optional<double> InfoViewController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
    if (indexPath.row == 0)
        return InfoTableViewCell::kHeight;
    // The text can be of any length, so its row is measured from its content while headers keep a
    // fixed height.
    return ui::TableView::kAutomaticDimension;
}

ui::BarPosition InfoViewController::positionForBar(ui::NavigationBar&) {
    return ui::BarPosition::TopAttached;
}

}  // namespace vlm::content::maker
