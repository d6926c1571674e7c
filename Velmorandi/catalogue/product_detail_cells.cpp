/*
 * Builds three table cells and one collection cell in code, without loading a nib. Each make
 * creates the cell, fills its outlets and then calls awakeFromNib itself, because the table cells
 * colour their borders there and need the views to exist. Positions are set in layoutSubviews from
 * the content view's bounds, while the table cells report their row height through sizeThatFits.
 * Layout can run before the outlets are made, so each layoutSubviews returns early while they are
 * null.
 */
#include "Velmorandi/catalogue/product_detail_cells.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"

namespace vlm::catalogue {
namespace {

constexpr double kSideMargin = 8;
// Titles start 14 from the edge and the frames around them 8, which leaves the text 6 inside the
// frame.
constexpr double kTitleInset = 14;
constexpr double kFrameBorderWidth = 0.5;  // the layout's; the code sets only the colours

// The colour is written straight into the layer's field, so the view is told of the change
// afterwards.
void setBorderColor(ui::View& view, ui::Color color) {
    view.layer().borderColor = color;
    view.layerDidChange();
}

std::shared_ptr<ui::Label> makeTitleLabel(const char* name) {
    auto label = ui::Label::make();
    label->setName(name);
    label->setFont(widgets::mediumFont(15));
    label->setTextColor(widgets::vlm_blackColor());
    label->setNumberOfLines(2);
    return label;
}

}  // namespace

// --- ProductDetail1TableViewCell ---

ProductDetail1TableViewCell::ProductDetail1TableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<ProductDetail1TableViewCell> ProductDetail1TableViewCell::make(
    const std::string& reuseIdentifier) {
    // The constructor is protected, which std::make_shared cannot reach, so the cell is created
    // with new inside this member.
    std::shared_ptr<ProductDetail1TableViewCell> cell(
        new ProductDetail1TableViewCell(reuseIdentifier));
    // Must come before awakeFromNib, which dereferences containerView.
    cell->buildOutlets();
    cell->awakeFromNib();
    return cell;
}

void ProductDetail1TableViewCell::buildOutlets() {
    containerView = ui::View::make();
    containerView->setName("containerView");
    containerView->setBackgroundColor(ui::Color::whiteColor());
    imgView = ui::ImageView::make();
    imgView->setName("imgView");
    imgView->setContentMode(ui::ImageView::ContentMode::AspectFit);
    titleLabel = makeTitleLabel("titleLabel");
    containerView->addSubview(imgView);
    containerView->addSubview(titleLabel);
    contentView()->addSubview(containerView);
}

void ProductDetail1TableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    auto& layer = containerView->layer();
    layer.borderWidth = 0.4;
    // The components are on a 0 to 255 scale and are brought into 0 to 1, so 30 becomes about
    // 0.12. Dividing by 255 without the decimal point would be integer division and give 0.
    layer.borderColor = ui::Color::p3(30 / 255.0, 82 / 255.0, 134 / 255.0, 1);
    layer.cornerRadius = 10;
    layer.masksToBounds = true;
    containerView->layerDidChange();
}

ui::Size ProductDetail1TableViewCell::sizeThatFits(ui::Size size) {
    // Only the width offered is used; the height is the same however long the title is.
    return {size.width, kHeight};
}

void ProductDetail1TableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!containerView)
        return;  // the base lays out before the outlets are made
    const ui::Rect area = contentView()->bounds();
    // In a content view of 320 by 58 the frame is 304 by 50, with 8 free at each side and 4 above
    // and below.
    containerView->setFrame({kSideMargin, 4, area.width - 2 * kSideMargin, area.height - 8});
    const double inner = area.height - 8;
    // The image and the title are children of containerView, so these coordinates start at its
    // corner. With an inner height of 50 the image sits at y = (50 - 28) / 2 = 11.
    imgView->setFrame({12, (inner - 28) / 2, 28, 28});
    // The 64 is the title's left offset of 52 plus 12 free at the right: in a frame 304 wide the
    // title is 240 wide and ends at 292.
    titleLabel->setFrame({52, 0, area.width - 2 * kSideMargin - 64, inner});
}

// --- BeforeTableView2Cell ---

BeforeTableView2Cell::BeforeTableView2Cell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<BeforeTableView2Cell> BeforeTableView2Cell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<BeforeTableView2Cell> cell(new BeforeTableView2Cell(reuseIdentifier));
    cell->containerView = ui::View::make();
    cell->containerView->setName("containerView");
    // The view is not told of the width here; setBorderColor does that from awakeFromNib, once the
    // width is already in place.
    cell->containerView->layer().borderWidth = kFrameBorderWidth;
    cell->titleLbl = makeTitleLabel("titleLbl");
    // The frame is added first and so lies behind the label, which is its sibling and not its
    // child.
    cell->contentView()->addSubview(cell->containerView);
    cell->contentView()->addSubview(cell->titleLbl);
    cell->awakeFromNib();
    return cell;
}

void BeforeTableView2Cell::awakeFromNib() {
    setBorderColor(*containerView, ui::Color::lightGray());
}

ui::Size BeforeTableView2Cell::sizeThatFits(ui::Size size) {
    return {size.width, kHeight};
}

void BeforeTableView2Cell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // titleLbl is made after containerView, so this one test covers both.
    if (!titleLbl)
        return;
    const ui::Rect area = contentView()->bounds();
    // The height comes from kHeight and not from the bounds: the frame is 48 - 4 = 44 high and
    // starts at 2.
    containerView->setFrame({kSideMargin, 2, area.width - 2 * kSideMargin, kHeight - 4});
    titleLbl->setFrame({kTitleInset, 0, area.width - 2 * kTitleInset, kHeight});
}

// --- AfterTableView2Cell ---

AfterTableView2Cell::AfterTableView2Cell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<AfterTableView2Cell> AfterTableView2Cell::make(const std::string& reuseIdentifier) {
    std::shared_ptr<AfterTableView2Cell> cell(new AfterTableView2Cell(reuseIdentifier));
    cell->buildOutlets();
    cell->awakeFromNib();
    return cell;
}

void AfterTableView2Cell::buildOutlets() {
    titleLbl = makeTitleLabel("titleLbl");
    titleLbl->setTextColor(widgets::vlm_ceruleanColor());
    // The width stays 0 until layoutSubviews knows the row's width.
    webView = ui::WebView::make({kSideMargin, kTitleHeight, 0, kWebViewStartHeight});
    webView->setName("webView");
    webView->setScrollBounces(false);
    // The constraint's constant is the one place that holds the page height: sizeThatFits and
    // layoutSubviews both read it, so the row and the web view change together. A reused cell
    // keeps its last value until a new one is set.
    webViewHeight =
        webView->addConstraint(ui::LayoutConstraint::Attribute::Height, kWebViewStartHeight);
    webView->layer().borderWidth = kFrameBorderWidth;
    headerContainerView = ui::View::make();
    headerContainerView->setName("headerContainerView");
    headerContainerView->layer().borderWidth = kFrameBorderWidth;
    contentLbl = ui::Label::make();
    contentLbl->setName("contentLbl");
    contentView()->addSubview(headerContainerView);
    contentView()->addSubview(titleLbl);
    contentView()->addSubview(contentLbl);
    contentView()->addSubview(webView);
}

void AfterTableView2Cell::awakeFromNib() {
    setBorderColor(*headerContainerView, ui::Color::lightGray());
    setBorderColor(*webView, ui::Color::lightGray());
}

// The row is as high as the title, the web view (webViewHeight) and the bottom margin.
ui::Size AfterTableView2Cell::sizeThatFits(ui::Size size) {
    // With the starting constant this gives 48 + 120 + 8 = 176; a constant of 300 gives 356.
    return {size.width, kTitleHeight + webViewHeight->constant() + kBottomMargin};
}

void AfterTableView2Cell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!webView)
        return;
    const ui::Rect area = contentView()->bounds();
    titleLbl->setFrame({kTitleInset, 0, area.width - 2 * kTitleInset, kTitleHeight});
    headerContainerView->setFrame({kSideMargin, 2, area.width - 2 * kSideMargin, kTitleHeight - 4});
    // Placed directly below the header and sized by the constraint, so a row of the height from
    // sizeThatFits keeps kBottomMargin free underneath.
    webView->setFrame(
        {kSideMargin, kTitleHeight, area.width - 2 * kSideMargin, webViewHeight->constant()});
}

// --- ProductDetailCollectionViewCell ---

ProductDetailCollectionViewCell::ProductDetailCollectionViewCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<ProductDetailCollectionViewCell> ProductDetailCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<ProductDetailCollectionViewCell> cell(
        new ProductDetailCollectionViewCell(reuseIdentifier));
    cell->buildOutlets();
    cell->awakeFromNib();
    return cell;
}

void ProductDetailCollectionViewCell::buildOutlets() {
    imgView = ui::ImageView::make();
    imgView->setName("imgView");
    imgView->setContentMode(ui::ImageView::ContentMode::AspectFill);
    // AspectFill can scale the picture past the tile's edges; clipping holds it inside the tile.
    imgView->setClipsToBounds(true);
    imgView->layer().cornerRadius = 6;
    imgView->layer().masksToBounds = true;
    imgView->layerDidChange();
    playImg = ui::ImageView::make();
    playImg->setName("playImg");
    playImg->setImage(ui::Image::named("play"));
    playImg->setContentMode(ui::ImageView::ContentMode::AspectFit);
    contentView()->addSubview(imgView);
    // Added after imgView so that the mark is drawn on top of the picture.
    contentView()->addSubview(playImg);
}

void ProductDetailCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!imgView)
        return;
    const ui::Rect area = contentView()->bounds();
    imgView->setFrame(area);
    constexpr double kMark = 40;
    // Centres the mark: in a tile of 128 by 96 it starts at x = 44 and y = 28.
    playImg->setFrame({(area.width - kMark) / 2, (area.height - kMark) / 2, kMark, kMark});
}

}  // namespace vlm::catalogue
