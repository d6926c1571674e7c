// The seed detail's scene: the background picture behind a scrolling page of the header,
// the call button, the documents and the content blocks, laid out from top to bottom; the
// full-screen picture panel over everything.

#include "Velmorandi/catalogue/maize_detail_view_controller.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {
namespace {

constexpr double kMargin = 16;
constexpr double kGap = 8;
constexpr double kPictureHeight = 170;
constexpr double kNameHeight = 30;
constexpr double kGroupHeight = 22;
constexpr double kTopViewHeight = 56;
constexpr double kCallButtonHeight = 44;

using Attribute = ui::LayoutConstraint::Attribute;

// The four header labels share this look: black, centred text under a name of their own. A caller
// overrides what differs afterwards, as buildHeader does with the slogan's white colour.
std::shared_ptr<ui::Label> makeHeaderLabel(const char* name, ui::Font font) {
    auto label = ui::Label::make();
    label->setName(name);
    label->setFont(std::move(font));
    label->setTextColor(widgets::vlm_blackColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

// Stacks one view: y goes in as the view's top edge and comes out as the next view's. A picture
// 170 high placed at y = 8 moves y to 186, that is 8 + 170 + 8.
void place(const std::shared_ptr<ui::View>& view, double x, double& y, double width,
           double height) {
    view->setFrame({x, y, width, height});
    // A hidden view or one of height 0 still gets its frame but takes neither room nor gap, so an
    // empty table or a hidden group line leaves no hole in the page.
    if (!view->isHidden() && height > 0)
        y += height + kGap;
}

}  // namespace

// The order of adding sets what covers what: background, then page, then picture panel. scrollView
// has to exist before buildHeader adds to it, and layoutPage comes last because it reads every
// view and both height constraints.
void MaizeDetailViewController::buildViews() {
    const ui::Rect area = view()->bounds();
    view()->setBackgroundColor(ui::Color::whiteColor());
    backgroundImg = ui::ImageView::make(area);
    backgroundImg->setName("backgroundImg");
    backgroundImg->setContentMode(ui::ImageView::ContentMode::AspectFill);
    backgroundImg->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                       ui::Autoresizing::FlexibleHeight);
    view()->addSubview(backgroundImg);
    scrollView = ui::ScrollView::make(area);
    scrollView->setName("scrollView");
    scrollView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                    ui::Autoresizing::FlexibleHeight);
    view()->addSubview(scrollView);
    buildHeader(area.width);
    tableView1 = ui::TableView::make({0, 0, area.width, 0});
    tableView1->setName("tableView1");
    tableView1->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // layoutPage reads the table's height from this constraint's constant. It starts at 0, so the
    // table takes no room until its content has been measured.
    tableView1Height = tableView1->addConstraint(Attribute::Height, 0);
    tableView2 = ui::TableView::make({0, 0, area.width, 0});
    tableView2->setName("tableView2");
    tableView2->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // Equals the height of a closed block row; the open row's real height is known only once it
    // has been laid out.
    tableView2->setEstimatedRowHeight(52);
    tableView2Height = tableView2->addConstraint(Attribute::Height, 0);
    widgets::addAll(scrollView, {tableView1, tableView2});
    buildFullImageView();
    layoutPage();
}

void MaizeDetailViewController::buildHeader(double width) {
    productImg = ui::ImageView::make();
    productImg->setName("productImg");
    productImg->setContentMode(ui::ImageView::ContentMode::AspectFit);
    productNameLbl = makeHeaderLabel("productNameLbl", widgets::blackFont(20));
    groupNameLbl = makeHeaderLabel("groupNameLbl", widgets::mediumFont(15));
    productName2Lbl = makeHeaderLabel("productName2Lbl", widgets::mediumFont(15));
    topView = ui::View::make({0, 0, width, kTopViewHeight});
    topView->setName("topView");
    productSloganLbl = makeHeaderLabel("productSloganLbl", widgets::mediumFont(15));
    productSloganLbl->setTextColor(ui::Color::whiteColor());
    productSloganLbl->setNumberOfLines(2);
    // The slogan lies inside topView, so its frame counts from that view's corner and moves with
    // it.
    productSloganLbl->setFrame({kMargin, 0, width - 2 * kMargin, kTopViewHeight});
    topView->addSubview(productSloganLbl);
    callBtn = widgets::makeButton("callBtn", {0, 0, width - 2 * kMargin, kCallButtonHeight},
                                  "Bölge Yetkilisini Ara", widgets::vlm_leafColor());
    callBtn->addAction(ui::weakAction(this, &MaizeDetailViewController::callButton));
    widgets::addAll(scrollView,
                    {productImg, productNameLbl, groupNameLbl, productName2Lbl, topView, callBtn});
}

void MaizeDetailViewController::buildFullImageView() {
    auto panel = widgets::makeFullImagePanel(
        view()->bounds(), ui::weakAction(this, &MaizeDetailViewController::closeImageView));
    fullImageView = panel.view;
    largeImageView = panel.image;
    closeImageButton = panel.closeButton;
    // Added to the root view rather than to scrollView, so the panel does not scroll with the
    // page.
    view()->addSubview(fullImageView);
}

// Can run again at any time, as it works only from the current width, hidden flags and table
// heights. With the group line shown, the name starts at 186, the group line at 224, topView at
// 254 and the call button at 318; with it hidden, topView moves up to 224 and the button to 288.
void MaizeDetailViewController::layoutPage() {
    const double width = scrollView->bounds().width;
    const double inner = width - 2 * kMargin;
    double y = kGap;
    place(productImg, kMargin, y, inner, kPictureHeight);
    place(productNameLbl, kMargin, y, inner, kNameHeight);
    place(groupNameLbl, kMargin, y, inner, kGroupHeight);
    // Kept at height 0 and outside place, so this label never moves y.
    productName2Lbl->setFrame({kMargin, y, inner, 0});
    place(topView, 0, y, width, kTopViewHeight);
    place(callBtn, kMargin, y, inner, kCallButtonHeight);
    place(tableView1, 0, y, width, tableView1Height->constant());
    place(tableView2, 0, y, width, tableView2Height->constant());
    // y already includes the gap after the last placed view, which becomes the page's bottom
    // margin; with both tables empty and the group line shown the content is 370 high.
    scrollView->setContentSize({width, y});
}

}  // namespace vlm::catalogue
