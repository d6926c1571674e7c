#include "Velmorandi/catalogue/maize_all_cells.h"

#include "Velmorandi/widgets/typography.h"
#include "platform/media/image_loader.h"
#include "platform/net/http_client.h"

namespace vlm::catalogue {
namespace {

constexpr double kMargin = 8;
constexpr double kPictureSize = 72;
constexpr double kTitleHeight = 22;
constexpr double kGroupHeight = 18;

std::shared_ptr<ui::Label> makeTitleLabel(const char* name) {
    auto label = ui::Label::make();
    label->setName(name);
    label->setFont(widgets::mediumFont(16));
    return label;
}

std::shared_ptr<ui::Label> makeGroupLabel(const char* name) {
    auto label = ui::Label::make();
    label->setName(name);
    label->setFont(widgets::bodyFont(13));
    label->setTextColor(widgets::secondaryTextColor());
    return label;
}

std::shared_ptr<ui::ImageView> makePicture() {
    auto picture = ui::ImageView::make();
    picture->setName("imgView");
    picture->setContentMode(ui::ImageView::ContentMode::AspectFit);
    return picture;
}

}  // namespace

SeedCellValues seedCellValues(const MaizeProductsSubData& product) {
    SeedCellValues values{product.title, product.group, std::nullopt};
    if (net::formsAddress(product.image, true))
        values.imageAddress = product.image;
    return values;
}

void showProductPicture(const std::shared_ptr<ui::ImageView>& view,
                        const std::optional<std::string>& address) {
    view->setImage({});
    if (!address)
        return;
    // The maker's product pictures may be drawings (SVG).
    auto& loader = media::ImageLoader::shared();
    if (!loader.isSVGDecoderRegistered())
        loader.registerSVGDecoder();
    loader.loadImage(*address, view);
}

// MaizeAllTableViewCell.

MaizeAllTableViewCell::MaizeAllTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<MaizeAllTableViewCell> MaizeAllTableViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<MaizeAllTableViewCell> cell(new MaizeAllTableViewCell(reuseIdentifier));
    cell->buildOutlets();
    return cell;
}

void MaizeAllTableViewCell::buildOutlets() {
    setSelectionStyle(SelectionStyle::None);
    containerView = ui::View::make();
    containerView->setName("containerView");
    containerView->setBackgroundColor(ui::Color::whiteColor());
    imgView = makePicture();
    label1 = makeTitleLabel("label1");
    label2 = makeGroupLabel("label2");
    containerView->addSubview(imgView);
    containerView->addSubview(label1);
    containerView->addSubview(label2);
    contentView()->addSubview(containerView);
}

void MaizeAllTableViewCell::awakeFromNib() {
    containerView->layer().borderWidth = 0.4;
    containerView->layer().borderColor = ui::Color::lightGray();
    containerView->layerDidChange();
}

void MaizeAllTableViewCell::fill(const SeedCellValues& values) {
    label1->setText(values.title);
    label2->setText(values.group);
    showProductPicture(imgView, values.imageAddress);
}

void MaizeAllTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!containerView)
        return;  // the base lays out before the outlets are made
    const ui::Rect area = contentView()->bounds();
    const ui::Rect box{kMargin, kMargin / 2, area.width - 2 * kMargin, area.height - kMargin};
    containerView->setFrame(box);
    const double pictureTop = (box.height - kPictureSize) / 2;
    imgView->setFrame({kMargin, pictureTop, kPictureSize, kPictureSize});
    const double textX = 2 * kMargin + kPictureSize;
    const double textWidth = box.width - textX - kMargin;
    const double textTop = (box.height - kTitleHeight - kGroupHeight) / 2;
    label1->setFrame({textX, textTop, textWidth, kTitleHeight});
    label2->setFrame({textX, textTop + kTitleHeight, textWidth, kGroupHeight});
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
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    contentView()->layer().borderWidth = 0.4;
    contentView()->layer().borderColor = ui::Color::lightGray();
    contentView()->layerDidChange();
    imgView = makePicture();
    label1 = makeTitleLabel("label1");
    label1->setTextAlignment(ui::TextAlignment::Center);
    label2 = makeGroupLabel("label2");
    label2->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(imgView);
    contentView()->addSubview(label1);
    contentView()->addSubview(label2);
}

void MaizeAllCollectionViewCell::fill(const SeedCellValues& values) {
    label1->setText(values.title);
    label2->setText(values.group);
    showProductPicture(imgView, values.imageAddress);
}

void MaizeAllCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!imgView)
        return;  // the base lays out before the outlets are made
    const ui::Rect area = contentView()->bounds();
    const double textHeight = kTitleHeight + kGroupHeight;
    const double pictureHeight = area.height - textHeight - 3 * kMargin;
    imgView->setFrame({kMargin, kMargin, area.width - 2 * kMargin, pictureHeight});
    const double textTop = kMargin + pictureHeight + kMargin;
    label1->setFrame({kMargin / 2, textTop, area.width - kMargin, kTitleHeight});
    label2->setFrame({kMargin / 2, textTop + kTitleHeight, area.width - kMargin, kGroupHeight});
}

}  // namespace vlm::catalogue
