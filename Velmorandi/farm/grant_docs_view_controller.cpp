/*
 * Lists a grant's documents in a table and hands the tapped one to the detail screen. The table
 * reads arrGrantDocs directly for its row count and titles, and nothing here reloads it, so the
 * array has to be filled before the view loads. A tap sends its index path through performSegue as
 * an untyped pointer; prepareForSegue turns it back into a row and gives that entry to the
 * destination.
 */
#include "Velmorandi/farm/grant_docs_view_controller.h"

#include "Velmorandi/farm/grant_doc_detail_view_controller.h"
#include "Velmorandi/farm/grant_values.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/json/dictionary.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {

GrantDocsTableViewCell::GrantDocsTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<GrantDocsTableViewCell> GrantDocsTableViewCell::make(
    const std::string& reuseIdentifier) {
    // The constructor is protected, so std::make_shared cannot reach it; a plain new inside this
    // static member can.
    std::shared_ptr<GrantDocsTableViewCell> cell(new GrantDocsTableViewCell(reuseIdentifier));
    cell->lblTitle = ui::Label::make();
    cell->lblTitle->setName("lblTitle");
    cell->lblTitle->setFont(widgets::mediumFont(15));
    cell->lblTitle->setTextColor(widgets::vlm_blackColor());
    cell->lblTitle->setNumberOfLines(2);
    cell->contentView()->addSubview(cell->lblTitle);
    return cell;
}

void GrantDocsTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // lblTitle is null until make() assigns it, so a layout before that skips it. The label starts
    // at 16 and leaves 32 free on the right: in a row 320 wide it runs from 16 to 288.
    if (lblTitle)
        lblTitle->setFrame({16, 0, bounds().width - 48, bounds().height});
}

void GrantDocsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(kDocsTitle);
    navigationItem().title = kDocsTitle;
    view()->setBackgroundColor(ui::Color::whiteColor());
    tblDocs = ui::TableView::make(view()->bounds());
    tblDocs->setName("tblDocs");
    tblDocs->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                 ui::Autoresizing::FlexibleHeight);
    tblDocs->setRowHeight(GrantDocsTableViewCell::kHeight);
    // cellForRow dequeues with this same identifier, so the two have to stay in step.
    tblDocs->registerCellClass<GrantDocsTableViewCell>(GrantDocsTableViewCell::kReuseIdentifier);
    tblDocs->setTableFooterView(ui::View::make());
    tblDocs->setDataSource(ui::sharedOwner(this));
    tblDocs->setDelegate(ui::sharedOwner(this));
    view()->addSubview(tblDocs);
}

int GrantDocsViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(arrGrantDocs.size());
}

std::shared_ptr<ui::TableViewCell> GrantDocsViewController::cellForRow(ui::TableView& table,
                                                                       ui::IndexPath indexPath) {
    auto cell =
        table.dequeue<GrantDocsTableViewCell>(GrantDocsTableViewCell::kReuseIdentifier, indexPath);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    // A row outside the array gets its cell back untouched instead of reaching at() with a bad
    // index.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < arrGrantDocs.size()) {
        const json::Json& document = arrGrantDocs.at(static_cast<std::size_t>(indexPath.row));
        // A missing name still writes an empty title, which also clears the text of a reused cell.
        cell->lblTitle->setText(
            json::dict::string(json::dict::find(document, "ConstantValue")).value_or(""));
    }
    return cell;
}

void GrantDocsViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    // The pointer is to this call's own parameter, so it must not be kept after performSegue
    // returns.
    performSegue(kGrantDocSegue, &indexPath);
}

void GrantDocsViewController::prepareForSegue(ui::StoryboardSegue& segue, const void* sender) {
    // The cast is unchecked: whoever performs this segue has to pass a ui::IndexPath or null as
    // sender.
    const auto* indexPath = static_cast<const ui::IndexPath*>(sender);
    auto detail = std::dynamic_pointer_cast<GrantDocDetailViewController>(segue.destination);
    if (segue.identifier != kGrantDocSegue || !detail || !indexPath || indexPath->row < 0 ||
        static_cast<std::size_t>(indexPath->row) >= arrGrantDocs.size())
        return;
    detail->dictGrantDoc = arrGrantDocs.at(static_cast<std::size_t>(indexPath->row));
}

}  // namespace vlm::farm
