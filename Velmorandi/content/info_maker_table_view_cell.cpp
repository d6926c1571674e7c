/*
 * Builds a header row in code, lays it out by hand and passes button taps on to whatever handler
 * the page has set.
 */
#include "Velmorandi/content/info_maker_table_view_cell.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"

namespace vlm::content::maker {

InfoTableViewCell::InfoTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<InfoTableViewCell> InfoTableViewCell::make(const std::string& reuseIdentifier) {
    std::shared_ptr<InfoTableViewCell> cell(new InfoTableViewCell(reuseIdentifier));
    cell->titleLabel = widgets::makeLabel("titleLabel", {}, "",
                                          {widgets::mediumFont(16), widgets::vlm_blackColor()});
    cell->ButtonToShowHide = widgets::makeTitleButton("ButtonToShowHide", {}, "Göster",
                                                      widgets::vlm_ceruleanColor(), 15);
    // The cell owns the button and the button holds this action, so a strong capture would keep
    // the cell alive for good. The handler is looked up at each tap, so it may be set or replaced
    // after make().
    cell->ButtonToShowHide->addAction([weak = std::weak_ptr<InfoTableViewCell>(cell)] {
        const auto self = weak.lock();
        if (self && self->onShowHide)
            self->onShowHide(*self->ButtonToShowHide);
    });
    cell->contentView()->setBackgroundColor(widgets::vlm_buttonDefaultColor());
    widgets::addAll(cell->contentView(), {cell->titleLabel, cell->ButtonToShowHide});
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void InfoTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    // At a width of 320 the title runs from 16 to 226 and the button from 234 to 310.
    titleLabel->setFrame({16, 0, area.width - 110, area.height});
    ButtonToShowHide->setFrame({area.width - 86, 10, 76, area.height - 20});
}

}  // namespace vlm::content::maker
