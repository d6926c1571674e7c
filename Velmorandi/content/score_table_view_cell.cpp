/*
 * Builds and places the four labels of a result row; their texts are left to whoever fills the
 * cell. make() runs buildOutlets() before awakeFromNib(), so the labels exist when that hook is
 * called. layoutSubviews() then places them again from the content view's current size.
 */
#include "Velmorandi/content/score_table_view_cell.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"

namespace vlm::content {

ScoreTableViewCell::ScoreTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<ScoreTableViewCell> ScoreTableViewCell::make(const std::string& reuseIdentifier) {
    std::shared_ptr<ScoreTableViewCell> cell(new ScoreTableViewCell(reuseIdentifier));
    cell->buildOutlets();
    cell->awakeFromNib();
    return cell;
}

void ScoreTableViewCell::buildOutlets() {
    setSelectionStyle(SelectionStyle::None);
    auto label = [this](const char* name, ui::Font font) {
        auto made = ui::Label::make();
        made->setName(name);
        made->setFont(font);
        made->setTextColor(widgets::vlm_blackColor());
        contentView()->addSubview(made);
        return made;
    };
    lblOrder = label("lblOrder", widgets::mediumFont(15));
    lblName = label("lblName", widgets::mediumFont(15));
    lblDuration = label("lblDuration", widgets::bodyFont(12));
    lblScore = label("lblScore", widgets::bodyFont(12));
}

void ScoreTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    lblOrder->setFrame({12, 0, 36, area.height});
    // The name takes what the fixed columns leave: at a width of 320 it spans 50 to 220, the
    // duration 224 to 268 and the score 272 to 312.
    lblName->setFrame({50, 0, area.width - 150, area.height});
    lblDuration->setFrame({area.width - 96, 0, 44, area.height});
    lblScore->setFrame({area.width - 48, 0, 40, area.height});
}

}  // namespace vlm::content
