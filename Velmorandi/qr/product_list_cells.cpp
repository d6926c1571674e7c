/*
 * Builds the two kinds of row the basket table shows: a product with its picture, and a pair of
 * labels that act as buttons. Each make() creates the subviews before it calls awakeFromNib(),
 * because styling and layout use them without a null test. No frames are set at creation;
 * layoutSubviews() works them out from the content view's bounds, so the rows follow the table's
 * width. Product texts, pictures and tap actions are filled in by the table's data source.
 */
#include "Velmorandi/qr/product_list_cells.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"

namespace vlm::qr {
namespace {

// Serves both as the outer margin and as the gap between neighbouring views.
constexpr double kMargin = 12;
constexpr double kPictureSize = 56;
constexpr double kLabelHeight = 40;

std::shared_ptr<ui::Label> makeButtonLabel(const char* name, const std::string& text) {
    auto label = ui::Label::make();
    label->setName(name);
    label->setText(text);
    label->setFont(widgets::bodyFont(15));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

}  // namespace

BarcodeProductsListTableViewCell::BarcodeProductsListTableViewCell(
    const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<BarcodeProductsListTableViewCell> BarcodeProductsListTableViewCell::make(
    const std::string& reuseIdentifier) {
    // The constructor is private, so std::make_shared could not call it; new works here because
    // make() is a member.
    std::shared_ptr<BarcodeProductsListTableViewCell> cell(
        new BarcodeProductsListTableViewCell(reuseIdentifier));
    cell->imgView = ui::ImageView::make();
    cell->imgView->setName("imgView");
    cell->imgView->setContentMode(ui::ImageView::ContentMode::AspectFit);
    cell->label1 = ui::Label::make();
    cell->label1->setName("label1");
    cell->label1->setFont(widgets::bodyFont(15));
    cell->label1->setNumberOfLines(2);
    cell->contentView()->addSubview(cell->imgView);
    cell->contentView()->addSubview(cell->label1);
    cell->awakeFromNib();
    return cell;
}

void BarcodeProductsListTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    imgView->setFrame({kMargin, (area.height - kPictureSize) / 2, kPictureSize, kPictureSize});
    // The label starts after margin, picture and margin, at 24 + 56 = 80, and in a row 320 wide
    // gets 320 - 80 - 12 = 228. A row 76 high puts the picture's top at 10.
    const double left = 2 * kMargin + kPictureSize;
    label1->setFrame({left, 0, area.width - left - kMargin, area.height});
}

ButtonTableViewCell::ButtonTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<ButtonTableViewCell> ButtonTableViewCell::make(const std::string& reuseIdentifier) {
    std::shared_ptr<ButtonTableViewCell> cell(new ButtonTableViewCell(reuseIdentifier));
    cell->ekleLabel = makeButtonLabel("ekleLabel", "+ Ürün Ekle");
    cell->ekleLabel->setTextColor(ui::Color::whiteColor());
    cell->ekleLabel->setBackgroundColor(widgets::vlm_leafColor());
    cell->eraseLabel = makeButtonLabel("eraseLabel", "- Ürün Çıkar");
    cell->eraseLabel->setTextColor(ui::Color::rgb255(61, 136, 179));
    cell->contentView()->addSubview(cell->ekleLabel);
    cell->contentView()->addSubview(cell->eraseLabel);
    cell->awakeFromNib();
    return cell;
}

void ButtonTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    // The layer's fields are written directly, so layerDidChange() follows once for each label
    // after its last change.
    eraseLabel->layer().borderWidth = 1.0;
    eraseLabel->layer().cornerRadius = 7.0;
    eraseLabel->layer().borderColor = ui::Color::rgb255(61, 136, 179);
    eraseLabel->layerDidChange();
    ekleLabel->layer().cornerRadius = 7.0;
    ekleLabel->layerDidChange();
}

void ButtonTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    // Three margins are taken off, left, middle and right, and the rest is halved. At a width of
    // 320 each label is (320 - 36) / 2 = 142 wide; the second runs from 166 to 308 and leaves 12
    // at the right.
    const double width = (area.width - 3 * kMargin) / 2;
    const double top = (area.height - kLabelHeight) / 2;
    ekleLabel->setFrame({kMargin, top, width, kLabelHeight});
    eraseLabel->setFrame({2 * kMargin + width, top, width, kLabelHeight});
}

}  // namespace vlm::qr
