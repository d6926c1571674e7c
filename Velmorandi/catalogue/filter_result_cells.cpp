/*
 * Builds, fills and lays out the cells of the filter results. Each make creates the cell first and
 * its subviews afterwards, so the base class can call into a cell whose outlets are still null;
 * the layout and selection overrides check for that. The product row and the grid tile take the
 * same ProductCellValues and share the picture, label and box helpers of the maize cells, while
 * the chip and the one-label cell build their label here.
 */
#include "Velmorandi/catalogue/filter_result_cells.h"

#include "Velmorandi/catalogue/maize_all_cells.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"

namespace vlm::catalogue {
namespace {

// Space kept free on the left and on the right of a chip's text.
constexpr double kChipPadding = 6;

std::shared_ptr<ui::Label> makeCellLabel(const char* name, ui::Font font) {
    auto label = ui::Label::make();
    label->setName(name);
    label->setFont(std::move(font));
    return label;
}

}  // namespace

// Title, group and image are required fields of this record, so they are passed on without a test
// for absence.
ProductCellValues selectedProductCellValues(const FilteredProductSubdata& product) {
    return productCellValues(product.title, product.group, product.image);
}

// SelectedProductTableViewCell.

SelectedProductTableViewCell::SelectedProductTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<SelectedProductTableViewCell> SelectedProductTableViewCell::make(
    const std::string& reuseIdentifier) {
    // The constructor is protected, which std::make_shared cannot reach, so the cell is created
    // with new inside the class's own function.
    std::shared_ptr<SelectedProductTableViewCell> cell(
        new SelectedProductTableViewCell(reuseIdentifier));
    cell->buildOutlets();
    return cell;
}

// The box is made last because it takes the picture and both labels; only the box is then added to
// the content view.
void SelectedProductTableViewCell::buildOutlets() {
    imgView = makeProductPicture();
    label1 = makeProductTitleLabel();
    label2 = makeProductGroupLabel();
    containerView = makeProductRowBox(imgView, label1, label2);
    contentView()->addSubview(containerView);
}

// Sets both texts and the picture on every call, so a reused row does not keep the texts of its
// previous product.
void SelectedProductTableViewCell::fill(const ProductCellValues& values) {
    setSelectionStyle(SelectionStyle::None);
    label1->setText(values.title);
    label2->setText(values.group);
    showProductPicture(imgView, values.imageAddress);
    // Clears the selection background if the row has one, in addition to the None style above, so
    // that no highlight shows.
    if (auto background = selectedBackgroundView())
        background->setBackgroundColor(ui::Color::clear());
}

void SelectedProductTableViewCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    if (!containerView)
        return;  // the base may select before the outlets are made
    // Applied again after the base has handled the selection, so the box has the same frame
    // whether the row is selected or not.
    frameProductRowBox(*containerView);
}

void SelectedProductTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!containerView)
        return;  // the base lays out before the outlets are made
    // The helper gets the box together with its contents, whereas the grid tile sets the frame of
    // its box itself.
    layoutProductRow(contentView()->bounds(), *containerView, *imgView, *label1, *label2);
}

// SelectedProductCollectionViewCell.

SelectedProductCollectionViewCell::SelectedProductCollectionViewCell(
    const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<SelectedProductCollectionViewCell> SelectedProductCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<SelectedProductCollectionViewCell> cell(
        new SelectedProductCollectionViewCell(reuseIdentifier));
    cell->imgView = makeProductPicture();
    cell->nameLabel = makeProductTitleLabel();
    // The labels come from the same helpers as the table row's; here they get the tile's own names
    // and are centred.
    cell->nameLabel->setName("nameLabel");
    cell->nameLabel->setTextAlignment(ui::TextAlignment::Center);
    cell->typeLabel = makeProductGroupLabel();
    cell->typeLabel->setName("typeLabel");
    cell->typeLabel->setTextAlignment(ui::TextAlignment::Center);
    cell->containerView = makeProductRowBox(cell->imgView, cell->nameLabel, cell->typeLabel);
    cell->contentView()->addSubview(cell->containerView);
    return cell;
}

// The thin frame is set here and not in make. It uses containerView without a check, so the
// outlets must exist before this is called.
void SelectedProductCollectionViewCell::awakeFromNib() {
    containerView->layer().borderWidth = 0.3;
    containerView->layer().borderColor = ui::Color::lightGray();
    // The border fields are written directly on the layer; this call follows to tell the view of
    // the change, as in the chip's make.
    containerView->layerDidChange();
}

void SelectedProductCollectionViewCell::fill(const ProductCellValues& values) {
    nameLabel->setText(values.title);
    typeLabel->setText(values.group);
    showProductPicture(imgView, values.imageAddress);
}

void SelectedProductCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!containerView)
        return;  // the base lays out before the outlets are made
    const ui::Rect area = contentView()->bounds();
    // The box fills the whole content area, so the same rectangle serves for placing the picture
    // and labels.
    containerView->setFrame(area);
    layoutProductTile(area, *imgView, *nameLabel, *typeLabel);
}

// SelectedProductTopCollectionViewCell.

SelectedProductTopCollectionViewCell::SelectedProductTopCollectionViewCell(
    const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<SelectedProductTopCollectionViewCell> SelectedProductTopCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<SelectedProductTopCollectionViewCell> cell(
        new SelectedProductTopCollectionViewCell(reuseIdentifier));
    cell->contentView()->setBackgroundColor(widgets::vlm_leafColor());
    cell->contentView()->layer().cornerRadius = 12;
    // Clips the contents to the rounded corners set on the line before.
    cell->contentView()->layer().masksToBounds = true;
    cell->contentView()->layerDidChange();
    cell->topLbl = makeCellLabel("topLbl", widgets::mediumFont(13));
    cell->topLbl->setTextColor(ui::Color::whiteColor());
    cell->topLbl->setTextAlignment(ui::TextAlignment::Center);
    cell->contentView()->addSubview(cell->topLbl);
    return cell;
}

void SelectedProductTopCollectionViewCell::fill(const std::string& chipText) {
    topLbl->setText(chipText);
}

// The label follows the chip's current size, so a new text alone does not change its frame.
void SelectedProductTopCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!topLbl)
        return;
    const ui::Rect area = contentView()->bounds();
    // The padding is taken off twice, once for each side: a chip 100 wide gets a label at 6 with
    // width 88.
    topLbl->setFrame({kChipPadding, 0, area.width - 2 * kChipPadding, area.height});
}

// SelectedFilterCollectionViewCell.

SelectedFilterCollectionViewCell::SelectedFilterCollectionViewCell(
    const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<SelectedFilterCollectionViewCell> SelectedFilterCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<SelectedFilterCollectionViewCell> cell(
        new SelectedFilterCollectionViewCell(reuseIdentifier));
    cell->lbl = makeCellLabel("lbl", widgets::bodyFont(13));
    cell->contentView()->addSubview(cell->lbl);
    return cell;
}

// The single label takes the whole cell, without padding.
void SelectedFilterCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (lbl)
        lbl->setFrame(contentView()->bounds());
}

}  // namespace vlm::catalogue
