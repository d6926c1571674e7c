/*
 * Builds a price row in code and lays it out by hand. make creates the subviews and attaches them,
 * show writes a row's texts, and layoutSubviews computes the frames from the cell's bounds and
 * showsIcon_. The picture is not part of show: whoever fills the row sets imgProduce separately.
 */
#include "Velmorandi/farm/stock_table_view_cell.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"

namespace vlm::farm {
namespace {

std::shared_ptr<ui::Label> rowLabel(const char* name, ui::Font font, ui::Color color,
                                    ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto label = ui::Label::make();
    label->setName(name);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

StockTableViewCell::StockTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<StockTableViewCell> StockTableViewCell::make(const std::string& reuseIdentifier) {
    // The constructor is protected, which std::make_shared could not reach, so the cell is created
    // with new inside this member.
    std::shared_ptr<StockTableViewCell> cell(new StockTableViewCell(reuseIdentifier));
    cell->viewProduce = ui::View::make();
    cell->viewProduce->setName("viewProduce");
    cell->imgProduce = ui::ImageView::make();
    cell->imgProduce->setName("imgProduce");
    cell->imgProduce->setContentMode(ui::ImageView::ContentMode::AspectFit);
    cell->viewProduce->addSubview(cell->imgProduce);
    cell->lblName = rowLabel("lblName", widgets::mediumFont(15), widgets::vlm_blackColor());
    cell->lblLocation =
        rowLabel("lblLocation", widgets::bodyFont(13), widgets::secondaryTextColor());
    cell->lblHighest = rowLabel("lblHighest", widgets::mediumFont(15), widgets::vlm_leafColor(),
                                ui::TextAlignment::Right);
    cell->lblLowest = rowLabel("lblLowest", widgets::mediumFont(14), widgets::vlm_ceruleanColor(),
                               ui::TextAlignment::Right);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             cell->viewProduce, cell->lblName, cell->lblLocation, cell->lblHighest,
             cell->lblLowest})
        cell->contentView()->addSubview(view);
    cell->setSelectionStyle(SelectionStyle::None);
    // Called by hand, and only after viewProduce exists, because awakeFromNib dereferences it.
    cell->awakeFromNib();
    return cell;
}

void StockTableViewCell::awakeFromNib() {
    viewProduce->layer().cornerRadius = 3;
    viewProduce->layer().borderColor = widgets::vlm_ceruleanColor();
    viewProduce->layer().borderWidth = 0.5;
    viewProduce->layerDidChange();
}

// Hiding the frame also hides imgProduce, its subview. The flag moves the texts' left edge, hence
// the new layout pass; it keeps its value until the next call, also when the cell is reused.
void StockTableViewCell::setShowsIcon(bool shows) {
    showsIcon_ = shows;
    viewProduce->setHidden(!shows);
    setNeedsLayout();
}

// Overwrites all four texts, empty ones included, so a reused cell keeps nothing of its former
// row.
void StockTableViewCell::show(const StockRow& row) {
    lblName->setText(row.name);
    lblLowest->setText(row.lowest);
    lblHighest->setText(row.highest);
    lblLocation->setText(row.location);
}

void StockTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // A cell whose subviews have not been made yet has nothing to place.
    if (!viewProduce)
        return;
    const ui::Rect area = bounds();
    viewProduce->setFrame({12, (area.height - 52) / 2, 52, 52});
    // Relative to viewProduce, not the cell: a margin of 4 inside the 52 box leaves 44.
    imgProduce->setFrame({4, 4, 44, 44});
    const double priceWidth = 104;
    const double left = showsIcon_ ? 76 : 16;
    // In a cell 375 wide the texts get 179 with the icon and 239 without; both end at 255, and the
    // price column starts at 259.
    const double textWidth = area.width - left - priceWidth - 16;
    lblName->setFrame({left, area.height / 2 - 26, textWidth, 26});
    lblLocation->setFrame({left, area.height / 2 + 2, textWidth, 22});
    lblHighest->setFrame({area.width - priceWidth - 12, area.height / 2 - 26, priceWidth, 26});
    lblLowest->setFrame({area.width - priceWidth - 12, area.height / 2 + 2, priceWidth, 22});
}

}  // namespace vlm::farm
