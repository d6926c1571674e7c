/*
 * Shows one crop name in a collection cell. make builds the cell and its label and runs
 * awakeFromNib, fill writes the name and its chosen mark, and layoutSubviews stretches the label
 * over the cell. Both later steps use the label without a check, so cells have to come from make.
 */
#include "Velmorandi/widgets/plants_collection_view_cell.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/ui/attributed_string.h"

namespace vlm::widgets {

PlantsCollectionViewCell::PlantsCollectionViewCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<PlantsCollectionViewCell> PlantsCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<PlantsCollectionViewCell> cell(new PlantsCollectionViewCell(reuseIdentifier));
    cell->setBackgroundColor(ui::Color::whiteColor());
    cell->lblPlantName = ui::Label::make();
    cell->lblPlantName->setName("lblPlantName");
    cell->lblPlantName->setFont(mediumFont(16));
    cell->lblPlantName->setTextAlignment(ui::TextAlignment::Center);
    cell->contentView()->addSubview(cell->lblPlantName);
    cell->awakeFromNib();
    return cell;
}

void PlantsCollectionViewCell::fill(const std::string& name, bool chosen) {
    // Colour and underline are both set on every fill, so a reused cell that showed the chosen
    // crop loses its mark.
    ui::AttributedString::Attributes attributes;
    attributes.foregroundColor = chosen ? vlm_leafColor() : vlm_blackColor();
    attributes.underline = chosen;
    lblPlantName->setAttributedText(ui::AttributedString(name, attributes));
}

void PlantsCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    lblPlantName->setFrame(bounds());
}

}  // namespace vlm::widgets
