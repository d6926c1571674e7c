/*
 * Shows one grant and leads on to its application documents. The views are built first and then
 * filled from dictGrant, which has to be set before loading. The documents button checks the list
 * before it starts the segue, and prepareForSegue hands the same list to the next screen.
 */
#include "Velmorandi/farm/grant_detail_view_controller.h"

#include "Velmorandi/farm/grant_docs_view_controller.h"
#include "Velmorandi/farm/grant_values.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

constexpr double kMargin = 16;
constexpr double kBandHeight = 72;

}  // namespace

void GrantDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(kGrantTitle);
    navigationItem().title = kGrantTitle;
    // Creates the labels and the text view that the following lines fill.
    buildViews();
    lblTitle->setText(grantTitleText(dictGrant));
    txtContent->setAttributedText(ui::attributedStringFromHTML(
        grantDescriptionHtml(dictGrant), ui::Font::named("AvenirNext-Medium", 14)));
    lblType->setText(grantTypeText(dictGrant));
    lblDate->setText(grantDetailDateText(dictGrant));
    lblDate->layer().cornerRadius = 3;
    lblDate->layer().borderColor = widgets::vlm_ceruleanColor();
    lblDate->layer().borderWidth = 1;
    // Called once, after the radius, border colour and width are set, so it covers the three
    // edits.
    lblDate->layerDidChange();
    widgets::applyHeaderGradient(viewTitle);
}

void GrantDetailViewController::buildViews() {
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    const ui::Rect area = root->bounds();
    const double width = area.width - 2 * kMargin;
    viewTitle = widgets::makePanel("viewTitle", {0, 0, area.width, kBandHeight});
    // Placed in the band's own coordinates, as it becomes a subview of viewTitle: 6 above and
    // below leave a height of 60.
    lblTitle = widgets::makeLabel("lblTitle", {kMargin, 6, width, kBandHeight - 12}, "",
                                  {widgets::mediumFont(17), ui::Color::whiteColor()});
    viewTitle->addSubview(lblTitle);
    lblType = widgets::makeLabel("lblType", {kMargin, kBandHeight + 10, width, 22}, "",
                                 {widgets::mediumFont(14), widgets::vlm_ceruleanColor()});
    lblDate = widgets::makeLabel("lblDate", {kMargin, kBandHeight + 38, width, 28}, "",
                                 {widgets::mediumFont(14), widgets::vlm_blackColor()});
    lblDate->setTextAlignment(ui::TextAlignment::Center);
    // The date label ends at 72 + 38 + 28 = 138, so the description starts 10 below it, at 148.
    const double contentTop = kBandHeight + 76;
    const double buttonTop = area.height - 60;
    // The description takes what is left, less a gap of 8 above the button. With a height of 600
    // the button starts at 540 and the text is 540 - 148 - 8 = 384 high.
    txtContent = ui::TextView::make({kMargin, contentTop, width, buttonTop - contentTop - 8});
    txtContent->setName("txtContent");
    txtContent->setEditable(false);
    txtContent->setFont(ui::Font::named("AvenirNext-Medium", 14));
    txtContent->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                    ui::Autoresizing::FlexibleHeight);
    btnDocs = widgets::makeButton("btnDocs", {kMargin, buttonTop, width, 44}, kDocsTitle,
                                  widgets::vlm_leafColor());
    // The flexible top margin keeps the button at the bottom edge when the height changes, while
    // the text view above takes up the difference.
    btnDocs->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                 ui::Autoresizing::FlexibleTopMargin);
    // Weak because the screen owns the button; a strong action would make them keep each other
    // alive.
    btnDocs->addAction(ui::weakAction(this, &GrantDetailViewController::showDocs));
    widgets::addAll(root, {viewTitle, lblType, lblDate, txtContent, btnDocs});
}

void GrantDetailViewController::showDocs() {
    // Tested before the segue, so a grant without documents gives a message instead of an empty
    // list.
    if (grantDocuments(dictGrant).empty()) {
        widgets::showWarningAlert(*this, kNoDocumentsMessage);
        return;
    }
    performSegue(kGrantDocsSegue);
}

void GrantDetailViewController::prepareForSegue(ui::StoryboardSegue& segue, const void*) {
    if (segue.identifier != kGrantDocsSegue)
        return;
    // A destination of another class fails the cast and receives nothing.
    if (auto docs = std::dynamic_pointer_cast<GrantDocsViewController>(segue.destination))
        docs->arrGrantDocs = grantDocuments(dictGrant);
}

}  // namespace vlm::farm
