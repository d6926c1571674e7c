/*
 * Builds a card of four labels on a white rounded panel and fills it from a grant record. Creation
 * sets the fonts, colours and line limits, while positions come from layoutSubviews, which works
 * from the cell's current bounds. Filling runs the layout again because the date box is as wide as
 * its text.
 */
#include "Velmorandi/farm/grant_collection_view_cell.h"

#include "Velmorandi/farm/grant_values.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/ui/attributed_string.h"

namespace vlm::farm {
namespace {

// The mask clips the content to the rounded corners; layerDidChange comes last so that it reports
// both layer edits.
void rounded(ui::View& view) {
    view.layer().cornerRadius = 3;
    view.layer().masksToBounds = true;
    view.layerDidChange();
}

}  // namespace

GrantCollectionViewCell::GrantCollectionViewCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<GrantCollectionViewCell> GrantCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    // The constructor is protected, so std::make_shared could not call it; this static member can.
    std::shared_ptr<GrantCollectionViewCell> cell(new GrantCollectionViewCell(reuseIdentifier));
    cell->viewBack = ui::View::make();
    cell->viewBack->setName("viewBack");
    cell->viewBack->setBackgroundColor(ui::Color::whiteColor());
    cell->lblTitle = ui::Label::make();
    cell->lblTitle->setName("lblTitle");
    cell->lblTitle->setFont(widgets::mediumFont(16));
    cell->lblTitle->setTextColor(widgets::vlm_blackColor());
    cell->lblTitle->setNumberOfLines(2);
    cell->lblType = ui::Label::make();
    cell->lblType->setName("lblType");
    cell->lblType->setFont(widgets::bodyFont(13));
    cell->lblType->setTextColor(widgets::vlm_ceruleanColor());
    // No font is set here: fill passes one along with the attributed text.
    cell->lblText = ui::Label::make();
    cell->lblText->setName("lblText");
    cell->lblText->setNumberOfLines(3);
    cell->lblText->setTextColor(widgets::vlm_blackColor());
    cell->lblDate = ui::Label::make();
    cell->lblDate->setName("lblDate");
    cell->lblDate->setFont(widgets::mediumFont(12));
    cell->lblDate->setTextColor(ui::Color::whiteColor());
    cell->lblDate->setBackgroundColor(widgets::vlm_leafColor());
    cell->contentView()->addSubview(cell->viewBack);
    for (const auto& label : {cell->lblTitle, cell->lblType, cell->lblText, cell->lblDate})
        cell->viewBack->addSubview(label);
    rounded(*cell->viewBack);
    rounded(*cell->lblDate);
    cell->layer().masksToBounds = true;
    cell->layerDidChange();
    return cell;
}

void GrantCollectionViewCell::fill(const json::Json& grant) {
    lblTitle->setText(grantTitleText(grant));
    lblType->setText(grantTypeText(grant));
    lblDate->setText(grantCardDateText(grant));
    lblText->setAttributedText(ui::attributedStringFromHTML(
        grantDescriptionHtml(grant), ui::Font::named("AvenirNext-Medium", 14)));
    layoutSubviews();  // the date's box fits its new text
}

void GrantCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // A layout pass that comes before make has created the panel has nothing to place.
    if (!viewBack)
        return;
    const ui::Rect area = bounds();
    viewBack->setFrame(area);
    const double width = area.width - 24;
    lblTitle->setFrame({12, 8, width, 44});
    lblType->setFrame({12, 52, width, 20});
    lblText->setFrame({12, 74, width, 62});
    // The box is the text's width plus 4, limited to the card's inner width. In a card 300 wide
    // the limit is 276: a text of 80 gives 84, one of 400 gives 276.
    const double dateWidth = std::min(width, lblDate->intrinsicContentSize().width + 4);
    // Measured from the bottom edge. At kHeight, 176, the box runs from 144 to 168, which leaves 8
    // below the description's end at 136.
    lblDate->setFrame({12, area.height - 32, dateWidth, 24});
}

}  // namespace vlm::farm
