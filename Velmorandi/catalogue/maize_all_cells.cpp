/*
 * Turns catalogue products into list rows and grid tiles with a picture, a name and a group. A
 * product is first reduced to ProductCellValues, which fill then writes into a cell of either
 * kind. Rows and tiles use the same makers for their parts but separate layout functions, called
 * from layoutSubviews whenever the cell is laid out.
 */
#include "Velmorandi/catalogue/maize_all_cells.h"

#include "Velmorandi/widgets/product_name.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/media/image_loader.h"
#include "platform/net/http_client.h"

namespace vlm::catalogue {
namespace {

constexpr double kMargin = 8;
constexpr double kPictureSize = 72;
constexpr double kTitleHeight = 22;
constexpr double kGroupHeight = 18;

}  // namespace

ProductCellValues productCellValues(const std::string& title, const std::string& group,
                                    const std::string& image) {
    // Product names come with their registered mark as markup ("<sup>&reg;</sup>").
    ProductCellValues values{widgets::cleanProductName(title), group, std::nullopt};
    // A string that formsAddress rejects leaves imageAddress empty, and showProductPicture then
    // starts no load.
    if (net::formsAddress(image, true))
        values.imageAddress = image;
    return values;
}

// Seed products take the same path as other products, so their names are cleaned and their images
// checked alike.
ProductCellValues seedCellValues(const MaizeProductsSubData& product) {
    return productCellValues(product.title, product.group, product.image);
}

std::shared_ptr<ui::ImageView> makeProductPicture() {
    auto picture = ui::ImageView::make();
    picture->setName("imgView");
    // The picture keeps its proportions in both the square slot of a row and the slot of a tile,
    // whose shape depends on the grid.
    picture->setContentMode(ui::ImageView::ContentMode::AspectFit);
    return picture;
}

std::shared_ptr<ui::Label> makeProductTitleLabel() {
    auto label = ui::Label::make();
    label->setName("label1");
    label->setFont(widgets::mediumFont(16));
    return label;
}

std::shared_ptr<ui::Label> makeProductGroupLabel() {
    auto label = ui::Label::make();
    label->setName("label2");
    label->setFont(widgets::bodyFont(13));
    label->setTextColor(widgets::secondaryTextColor());
    return label;
}

// Only nests the parts. Their frames come from layoutProductRow and the border from
// frameProductRowBox, so the box has no size or outline yet when it is returned.
std::shared_ptr<ui::View> makeProductRowBox(const std::shared_ptr<ui::ImageView>& picture,
                                            const std::shared_ptr<ui::Label>& title,
                                            const std::shared_ptr<ui::Label>& group) {
    auto box = ui::View::make();
    box->setName("containerView");
    box->setBackgroundColor(ui::Color::whiteColor());
    box->addSubview(picture);
    box->addSubview(title);
    box->addSubview(group);
    return box;
}

// Serves the box of a list row and the content view of a grid tile, so a change here shows in
// both.
void frameProductRowBox(ui::View& box) {
    box.layer().borderWidth = 0.4;
    box.layer().borderColor = ui::Color::lightGray();
    box.layerDidChange();
}

void layoutProductRow(ui::Rect area, ui::View& box, ui::View& picture, ui::View& title,
                      ui::View& group) {
    // The box is placed in the area, its parts in the box's own coordinates. An area 375 by 100
    // gives a box 359 by 92 at (8, 4), the picture at (8, 10) and the texts at 88, 263 wide,
    // starting at 26. The half margins above and below add up to 8 between neighbouring rows.
    const ui::Rect frame{kMargin, kMargin / 2, area.width - 2 * kMargin, area.height - kMargin};
    box.setFrame(frame);
    picture.setFrame({kMargin, (frame.height - kPictureSize) / 2, kPictureSize, kPictureSize});
    const double textX = 2 * kMargin + kPictureSize;
    const double textWidth = frame.width - textX - kMargin;
    const double textTop = (frame.height - kTitleHeight - kGroupHeight) / 2;
    title.setFrame({textX, textTop, textWidth, kTitleHeight});
    group.setFrame({textX, textTop + kTitleHeight, textWidth, kGroupHeight});
}

void layoutProductTile(ui::Rect area, ui::View& picture, ui::View& title, ui::View& group) {
    const double textHeight = kTitleHeight + kGroupHeight;
    // The picture takes what the two texts and three margins leave: a tile 200 high gives 200 - 40
    // - 24 = 136, with the title at 152 and the group at 174. The area must be more than 64 high
    // for the picture to have any height.
    const double pictureHeight = area.height - textHeight - 3 * kMargin;
    picture.setFrame({kMargin, kMargin, area.width - 2 * kMargin, pictureHeight});
    const double textTop = kMargin + pictureHeight + kMargin;
    title.setFrame({kMargin / 2, textTop, area.width - kMargin, kTitleHeight});
    group.setFrame({kMargin / 2, textTop + kTitleHeight, area.width - kMargin, kGroupHeight});
}

void showProductPicture(const std::shared_ptr<ui::ImageView>& view,
                        const std::optional<std::string>& address) {
    // Cells are reused, so the previous product's picture has to go first; otherwise it would stay
    // while the new one loads, or for good when there is no address.
    view->setImage({});
    if (!address)
        return;
    media::ImageLoader::shared().loadImage(*address, view);
}

// MaizeAllTableViewCell.

MaizeAllTableViewCell::MaizeAllTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

// Cells have to be made here: the constructor alone leaves the outlets null, and fill would then
// dereference them.
std::shared_ptr<MaizeAllTableViewCell> MaizeAllTableViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<MaizeAllTableViewCell> cell(new MaizeAllTableViewCell(reuseIdentifier));
    cell->buildOutlets();
    return cell;
}

void MaizeAllTableViewCell::buildOutlets() {
    setSelectionStyle(SelectionStyle::None);
    imgView = makeProductPicture();
    label1 = makeProductTitleLabel();
    label2 = makeProductGroupLabel();
    containerView = makeProductRowBox(imgView, label1, label2);
    contentView()->addSubview(containerView);
}

void MaizeAllTableViewCell::awakeFromNib() {
    // Needs containerView, so it must not run before buildOutlets.
    frameProductRowBox(*containerView);
}

// Writes all three parts each time, so nothing of the product shown before remains in a reused
// row.
void MaizeAllTableViewCell::fill(const ProductCellValues& values) {
    label1->setText(values.title);
    label2->setText(values.group);
    showProductPicture(imgView, values.imageAddress);
}

void MaizeAllTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!containerView)
        return;  // the base lays out before the outlets are made
    layoutProductRow(contentView()->bounds(), *containerView, *imgView, *label1, *label2);
}

// MaizeAllCollectionViewCell.

MaizeAllCollectionViewCell::MaizeAllCollectionViewCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<MaizeAllCollectionViewCell> MaizeAllCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<MaizeAllCollectionViewCell> cell(
        new MaizeAllCollectionViewCell(reuseIdentifier));
    cell->buildOutlets();
    return cell;
}

void MaizeAllCollectionViewCell::buildOutlets() {
    // A tile has no box of its own: the parts lie directly in the content view, which therefore
    // carries the white background and the border.
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    frameProductRowBox(*contentView());
    imgView = makeProductPicture();
    label1 = makeProductTitleLabel();
    // The shared makers leave the alignment alone, so centring is added here for tiles only.
    label1->setTextAlignment(ui::TextAlignment::Center);
    label2 = makeProductGroupLabel();
    label2->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(imgView);
    contentView()->addSubview(label1);
    contentView()->addSubview(label2);
}

void MaizeAllCollectionViewCell::fill(const ProductCellValues& values) {
    label1->setText(values.title);
    label2->setText(values.group);
    showProductPicture(imgView, values.imageAddress);
}

void MaizeAllCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!imgView)
        return;  // the base lays out before the outlets are made
    // Measured after the base layout from the current bounds, so the parts follow when the grid
    // gives the tile another size.
    layoutProductTile(contentView()->bounds(), *imgView, *label1, *label2);
}

}  // namespace vlm::catalogue
