// The product detail's scene: the views of the page, laid out from top to bottom, whose
// tables and media strip take the heights their constraints give.

#include <algorithm>

#include "Velmorandi/catalogue/product_detail_cells.h"
#include "Velmorandi/catalogue/product_detail_view_controller.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue::velmorandi {
namespace {

constexpr double kMargin = 16;
constexpr double kGap = 8;
constexpr double kPictureHeight = 150;
constexpr double kNameHeight = 30;
constexpr double kTopViewHeight = 56;
constexpr double kSpecialityHeight = 44;
constexpr double kCallButtonHeight = 44;
constexpr double kMediaStripHeight = 112;
// Start heights of the two tables, used until their rows are measured. 15 is what the documents
// table comes to without content: height 0 plus kDocumentsTableMargin.
constexpr double kDocumentsStartHeight = 15;
constexpr double kContentStartHeight = 0;

using Attribute = ui::LayoutConstraint::Attribute;

std::shared_ptr<ui::Label> makeValueLabel(const char* name) {
    auto label = ui::Label::make();
    label->setName(name);
    label->setFont(widgets::mediumFont(15));
    label->setTextColor(widgets::vlm_blackColor());
    label->setNumberOfLines(2);
    return label;
}

// Sets the frame and moves y to where the next view starts, so calls have to follow the order of
// the page. A view of height 0 takes no gap either: from y 100, height 44 with gap 8 leads to 152,
// while height 0 stays at 100.
void place(const std::shared_ptr<ui::View>& view, double x, double& y, double width, double height,
           double gap = kGap) {
    view->setFrame({x, y, width, height});
    y += height + (height > 0 ? gap : 0);
}

}  // namespace

// Has to run before the builders of the specialities, strip and tables, which add their views to
// the scroll view made here. The picture and the two name labels get their frames later, in
// layoutPage.
void ProductDetailViewController::buildHeader(double width) {
    const ui::Rect area = view()->bounds();
    scrollView = ui::ScrollView::make(area);
    scrollView->setName("scrollView");
    scrollView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                    ui::Autoresizing::FlexibleHeight);
    view()->addSubview(scrollView);

    productImg = ui::ImageView::make();
    productImg->setName("productImg");
    productImg->setContentMode(ui::ImageView::ContentMode::AspectFit);
    productNameLbl = makeValueLabel("productNameLbl");
    productNameLbl->setFont(widgets::blackFont(20));
    productNameLbl->setNumberOfLines(1);
    // The name stays on one line and shrinks to fit, from 20 points down to 0.6 of that, 12
    // points.
    productNameLbl->setAdjustsFontSizeToFitWidth(true);
    productNameLbl->setMinimumScaleFactor(0.6);
    productNameLbl->setTextAlignment(ui::TextAlignment::Center);
    productName2Lbl = makeValueLabel("productName2Lbl");
    productName2Lbl->setTextAlignment(ui::TextAlignment::Center);
    topView = ui::View::make({0, 0, width, kTopViewHeight});
    topView->setName("topView");
    productSloganLbl = makeValueLabel("productSloganLbl");
    productSloganLbl->setTextColor(ui::Color::whiteColor());
    productSloganLbl->setTextAlignment(ui::TextAlignment::Center);
    // The frame is relative to topView, so the slogan moves with it and layoutPage need not place
    // it.
    productSloganLbl->setFrame({kMargin, 0, width - 2 * kMargin, kTopViewHeight});
    topView->addSubview(productSloganLbl);
    widgets::addAll(scrollView, {productImg, productNameLbl, productName2Lbl, topView});
}

void ProductDetailViewController::buildSpecialities(double width) {
    // Each pair points at the member itself, not at a label, so the loop can create the label and
    // store it where fillDetail will look for it. The names below run parallel to these rows: a
    // change of order or number in one needs the same in the other.
    const std::pair<const char*, std::shared_ptr<ui::Label>*> rows[] = {
        {"Ürün Grubu", &productGroupLbl},
        {"Etken Madde", &productMatterLbl},
        {"Formülasyon", &productFormulationLbl},
        {"Ambalaj", &productPackageLbl},
    };
    const char* const names[] = {"productGroupLbl", "productMatterLbl", "productFormulationLbl",
                                 "productPackageLbl"};
    // The value gets what the caption and the two margins leave: at width 375 it starts at 126 and
    // is 233 wide.
    const double captionWidth = 110;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        auto row = widgets::makePanel("specialityRow", {0, 0, width, kSpecialityHeight});
        auto caption = widgets::makeLabel(
            "specialityCaption", {kMargin, 0, captionWidth, kSpecialityHeight}, rows[i].first,
            {widgets::bodyFont(13), widgets::secondaryTextColor()});
        *rows[i].second = makeValueLabel(names[i]);
        (*rows[i].second)
            ->setFrame(
                {kMargin + captionWidth, 0, width - 2 * kMargin - captionWidth, kSpecialityHeight});
        // The line lies inside the row, from 43.5 to 44, so it adds nothing to the row's height.
        auto line = ui::View::make({kMargin, kSpecialityHeight - 0.5, width - 2 * kMargin, 0.5});
        line->setBackgroundColor(widgets::hairlineColor());
        widgets::addAll(row, {caption, *rows[i].second, line});
        scrollView->addSubview(row);
        // Kept in this order for layoutPage, which moves whole rows; their captions and values
        // move along.
        specialityRows_.push_back(row);
    }
    callBtn = widgets::makeButton("callBtn", {}, "Bölge Yetkilisini Ara", widgets::vlm_leafColor());
    callBtn->addAction(ui::weakAction(this, &ProductDetailViewController::callButton));
    scrollView->addSubview(callBtn);
}

void ProductDetailViewController::buildMediaStrip(double width) {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(kGap);
    // The insets of 8 above and below leave 96 of the strip's 112 for an item.
    layout->setSectionInset({8, kMargin, 8, kMargin});
    collectionView = ui::CollectionView::make({0, 0, width, kMediaStripHeight}, layout);
    collectionView->setName("collectionView");
    collectionView->registerCellClass<ProductDetailCollectionViewCell>(kMediaCellId);
    // The constraint is where the strip's current height is kept: fillDetail sets it to 0 for a
    // product without media, and layoutPage reads it back.
    collectionViewHeight = collectionView->addConstraint(Attribute::Height, kMediaStripHeight);
    scrollView->addSubview(collectionView);
}

void ProductDetailViewController::buildTables(double width) {
    tableView1 = ui::TableView::make({0, 0, width, kDocumentsStartHeight});
    tableView1->setName("tableView1");
    tableView1->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tableView1Height = tableView1->addConstraint(Attribute::Height, kDocumentsStartHeight);
    tableView2 = ui::TableView::make({0, 0, width, kContentStartHeight});
    tableView2->setName("tableView2");
    tableView2->setSeparatorStyle(ui::TableView::SeparatorStyle::SingleLine);
    tableView2Height = tableView2->addConstraint(Attribute::Height, kContentStartHeight);
    widgets::addAll(scrollView, {tableView1, tableView2});
}

// The panel is added to the controller's view and not to the scroll view, so it covers the visible
// screen wherever the page is scrolled. openMedia shows it and closeImageView hides it; the same
// views serve every picture.
void ProductDetailViewController::buildFullImageView() {
    auto panel = widgets::makeFullImagePanel(
        view()->bounds(), ui::weakAction(this, &ProductDetailViewController::closeImageView));
    fullImageView = panel.view;
    largeImageView = panel.image;
    closeImageButton = panel.closeButton;
    view()->addSubview(fullImageView);
}

void ProductDetailViewController::setupTopView() {
    widgets::applyHeaderGradient(topView);
    // Position 1 draws the slogan in front of sibling layers at 0, whatever order they were added
    // in.
    productSloganLbl->layer().zPosition = 1;
    productSloganLbl->layerDidChange();
}

// Starts from the top each time and reads the heights from the constraints, so it can be run again
// whenever one of them has changed; a new height takes effect on the page through this call.
void ProductDetailViewController::layoutPage() {
    const double width = scrollView->bounds().width;
    double y = kGap;
    place(productImg, kMargin, y, width - 2 * kMargin, kPictureHeight);
    // Shares the frame of productNameLbl, so it is set before place moves y on. fillDetail hides
    // this label, which keeps the two from showing over each other.
    productName2Lbl->setFrame({kMargin, y, width - 2 * kMargin, kNameHeight});
    place(productNameLbl, kMargin, y, width - 2 * kMargin, kNameHeight);
    place(topView, 0, y, width, kTopViewHeight);
    for (const auto& row : specialityRows_)
        place(row, 0, y, width, kSpecialityHeight, 0);
    // The four rows touch, taking 4 x 44 = 176, and this is the one gap after them.
    y += kGap;
    place(callBtn, kMargin, y, width - 2 * kMargin, kCallButtonHeight);
    place(collectionView, 0, y, width, collectionViewHeight->constant());
    place(tableView1, 0, y, width, tableView1Height->constant(), 0);
    place(tableView2, 0, y, width, tableView2Height->constant());
    // With the start heights y ends at 639; a product without media comes to 120 less, the strip
    // and its gap.
    scrollView->setContentSize({width, y});
    // A table that keeps cells only for the rows on screen follows its own move too.
    if (hasManySections())
        tableView2->setNeedsLayout();
}

// Call it after a reload, as it relies on the content size of the new rows. It changes the frame
// alone: the caller has to write the result into the table's height constraint, or the next
// layoutPage puts the old height back.
double ProductDetailViewController::fittedContentHeight(ui::TableView& table) {
    const ui::Rect frame = table.frame();
    const double height = table.contentSize().height;
    table.setFrame({frame.x, frame.y, frame.width, height});
    return height;
}

}  // namespace vlm::catalogue::velmorandi
