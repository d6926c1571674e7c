/*
 * Builds the tile of one spray programme, a bordered picture above a caption of fixed height. The
 * element is first reduced to a caption and an optional picture address, and the cell works from
 * those values alone. make creates the outlets right after construction; fill relies on them, and
 * layoutSubviews places them from the current size.
 */
#include "Velmorandi/catalogue/spray_program_cell.h"

#include "Velmorandi/catalogue/maize_all_cells.h"
#include "Velmorandi/widgets/typography.h"

namespace vlm::catalogue {
namespace {

constexpr double kNameHeight = 36;
constexpr double kMargin = 4;

}  // namespace

SprayProgramCellValues sprayProgramCellValues(const SprayElement& element) {
    // A refused image path leaves only the address empty, so the tile still gets its caption.
    return {element.title, makerSiteAddress(element.image)};
}

SprayProgramCollectionViewCell::SprayProgramCollectionViewCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<SprayProgramCollectionViewCell> SprayProgramCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<SprayProgramCollectionViewCell> cell(
        new SprayProgramCollectionViewCell(reuseIdentifier));
    cell->buildOutlets();
    return cell;
}

void SprayProgramCollectionViewCell::buildOutlets() {
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    contentView()->layer().borderWidth = 0.4;
    contentView()->layer().borderColor = ui::Color::lightGray();
    // The border values are plain field writes on the layer, so this call has to come after them.
    contentView()->layerDidChange();
    imgView = ui::ImageView::make();
    imgView->setName("imgView");
    imgView->setContentMode(ui::ImageView::ContentMode::AspectFill);
    imgView->setClipsToBounds(true);
    nameLabel = ui::Label::make();
    nameLabel->setName("nameLabel");
    nameLabel->setFont(widgets::mediumFont(14));
    nameLabel->setTextAlignment(ui::TextAlignment::Center);
    nameLabel->setNumberOfLines(2);
    contentView()->addSubview(imgView);
    contentView()->addSubview(nameLabel);
}

void SprayProgramCollectionViewCell::fill(const SprayProgramCellValues& values) {
    nameLabel->setText(values.name);
    // Passed on even when there is no address, since a reused cell may still hold the previous
    // programme's picture.
    showProductPicture(imgView, values.pictureAddress);
}

void SprayProgramCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!imgView)
        return;  // the base lays out before the outlets are made
    const ui::Rect area = contentView()->bounds();
    // The picture takes what the caption leaves: a tile of 160 by 200 gives a picture of 160 by
    // 164 and a caption of 152 by 36 placed at 4, 164.
    imgView->setFrame({0, 0, area.width, area.height - kNameHeight});
    nameLabel->setFrame(
        {kMargin, area.height - kNameHeight, area.width - 2 * kMargin, kNameHeight});
}

}  // namespace vlm::catalogue
