/*
 * Lists the texts under a heading row and opens the chosen one. A tapped row travels as a pointer
 * to its index path through performSegue to prepareForSegue, which turns it into a slug for the
 * detail page. The heading's button takes the other segue and hands over no slug. Row 0 is the
 * heading, so text rows are one ahead of their entries throughout.
 */
#include "Velmorandi/content/info_view_controller.h"

#include "Velmorandi/content/info_detail_view_controller.h"
#include "Velmorandi/content/info_table_view_cell.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/ui/application.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {

std::vector<InfoEntry> infoEntries() {
    return {{"Genel Kullanım Şartları", "conditions-of-use"},
            {"Kişisel Verilerin Korunması ve İşlenmesi Aydınlatma Metni", "kvkk"},
            {"Yarışma Şart ve Koşullar", "yarisma-kosullar"}};
}

void InfoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Bilgilendirme");
    view()->setBackgroundColor(ui::Color::whiteColor());
    // Filled before the table gets its data source, since the row count comes from it.
    arrayInfo = infoEntries();
    tableViewInfo = ui::TableView::make(view()->bounds());
    tableViewInfo->setName("tableViewInfo");
    tableViewInfo->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                       ui::Autoresizing::FlexibleHeight);
    tableViewInfo->registerCellClass<InfoHeaderCell>(InfoHeaderCell::kReuseIdentifier);
    tableViewInfo->registerCellClass<InfoTableViewCell>(InfoTableViewCell::kReuseIdentifier);
    tableViewInfo->setDataSource(ui::sharedOwner(this));
    tableViewInfo->setDelegate(ui::sharedOwner(this));
    tableViewInfo->setTableFooterView(ui::View::make());
    view()->addSubview(tableViewInfo);
    navigationItem().leftBarButtonItem =
        ui::BarButtonItem::withTitle("☰", ui::weakAction(this, &InfoViewController::openMenu));
    // shared_from_this() needs a controller already held by a shared_ptr, so the bell cannot be
    // made in a constructor. Until this line it is null, and viewDidAppear and setNotifBadge use
    // it unchecked, so the view must have loaded first.
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
}

void InfoViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    bell->screenDidAppear();
}

void InfoViewController::setNotifBadge() {
    bell->setNotifBadge();
}

void InfoViewController::openMenu() {
    // Outside a side menu there is no container, and the button does nothing.
    if (auto container = sideMenuViewController())
        container->presentLeftMenuViewController();
}

void InfoViewController::openInfoDetail(const void* sender) {
    performSegue(kInfoSegue, sender);
}

void InfoViewController::openMakerInfo() {
    performSegue(kMakerInfoSegue, this);
}

int InfoViewController::numberOfRows(ui::TableView&, int) {
    // The extra row is the heading: three texts make four rows.
    return static_cast<int>(arrayInfo.size()) + 1;
}

std::shared_ptr<ui::TableViewCell> InfoViewController::cellForRow(ui::TableView& table,
                                                                  ui::IndexPath indexPath) {
    if (indexPath.row == 0) {
        auto header = table.dequeue<InfoHeaderCell>(InfoHeaderCell::kReuseIdentifier, indexPath);
        header->onMakerInfo = ui::weakAction(this, &InfoViewController::openMakerInfo);
        return header;
    }
    auto cell = table.dequeue<InfoTableViewCell>(InfoTableViewCell::kReuseIdentifier, indexPath);
    cell->labelTitle->setNumberOfLines(0);
    cell->labelTitle->setText(arrayInfo.at(static_cast<std::size_t>(indexPath.row - 1)).name);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    return cell;
}

std::optional<double> InfoViewController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
    const double width = ui::Screen::main().bounds().width;
    // At a screen width of 320 the heading is 240 high and a text row 64.
    return indexPath.row == 0 ? width * 3 * 0.25 : width / 5;
}

void InfoViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    // With three texts, rows 1 to 3 pass; the heading is opened only through its button.
    if (indexPath.row == 0 || static_cast<std::size_t>(indexPath.row) > arrayInfo.size())
        return;
    // This is the address of the function's own parameter, valid only until it returns, so the
    // receiver must not keep it.
    openInfoDetail(&indexPath);
}

void InfoViewController::prepareForSegue(ui::StoryboardSegue& segue, const void* sender) {
    auto detail = std::dynamic_pointer_cast<InfoDetailViewController>(segue.destination);
    const auto* indexPath = static_cast<const ui::IndexPath*>(sender);
    // The order of the tests matters. openMakerInfo sends the controller as sender, so the cast
    // pointer is then no index path; for a destination other than the detail page, !detail ends
    // the test before it is read.
    if (!detail || !indexPath || indexPath->row < 1 ||
        static_cast<std::size_t>(indexPath->row) > arrayInfo.size())
        return;
    // Row 2 gives entry 1, whose slug is "kvkk".
    detail->slugName = arrayInfo.at(static_cast<std::size_t>(indexPath->row - 1)).slug;
}

}  // namespace vlm::content
