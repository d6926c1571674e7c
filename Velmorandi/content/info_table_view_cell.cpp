/*
 * Builds the information list's two kinds of row in code: a plain one with a name, and a heading
 * with a title and a button. Frames are worked out again at each layout pass, and the heading
 * passes button taps to a handler set from outside.
 */
#include "Velmorandi/content/info_table_view_cell.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"

namespace vlm::content {

InfoTableViewCell::InfoTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<InfoTableViewCell> InfoTableViewCell::make(const std::string& reuseIdentifier) {
    // The constructor is protected, which std::make_shared could not reach, so the cell is created
    // with new here.
    std::shared_ptr<InfoTableViewCell> cell(new InfoTableViewCell(reuseIdentifier));
    cell->labelTitle = ui::Label::make();
    cell->labelTitle->setName("labelTitle");
    cell->labelTitle->setFont(widgets::mediumFont(16));
    cell->labelTitle->setTextColor(widgets::vlm_blackColor());
    cell->contentView()->addSubview(cell->labelTitle);
    // No nib is loaded, so the hook is called by hand, once the label is in place.
    cell->awakeFromNib();
    return cell;
}

void InfoTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    labelTitle->setFrame({20, 0, area.width - 40, area.height});
}

InfoHeaderCell::InfoHeaderCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<InfoHeaderCell> InfoHeaderCell::make(const std::string& reuseIdentifier) {
    std::shared_ptr<InfoHeaderCell> cell(new InfoHeaderCell(reuseIdentifier));
    cell->lblHeader = widgets::makeLabel("lblHeader", {}, "Bilgilendirme",
                                         {widgets::mediumFont(24), ui::Color::whiteColor()});
    cell->lblHeader->setTextAlignment(ui::TextAlignment::Center);
    cell->btnMakerInfo =
        widgets::makeButton("btnMakerInfo", {}, "Talvenco Hakkında", widgets::vlm_leafColor());
    // The button belongs to the cell, so the action holds the cell weakly to avoid a cycle. A tap
    // before onMakerInfo is set does nothing.
    cell->btnMakerInfo->addAction([weak = std::weak_ptr<InfoHeaderCell>(cell)] {
        const auto self = weak.lock();
        if (self && self->onMakerInfo)
            self->onMakerInfo();
    });
    cell->contentView()->setBackgroundColor(widgets::vlm_ceruleanColor());
    widgets::addAll(cell->contentView(), {cell->lblHeader, cell->btnMakerInfo});
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void InfoHeaderCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    // Both frames are placed from the middle. In an area of 320 by 240 the label spans 70 to 110
    // downwards, and the button 130 to 174 downwards and 60 to 260 across.
    lblHeader->setFrame({20, area.height / 2 - 50, area.width - 40, 40});
    btnMakerInfo->setFrame({area.width / 2 - 100, area.height / 2 + 10, 200, 44});
}

}  // namespace vlm::content
