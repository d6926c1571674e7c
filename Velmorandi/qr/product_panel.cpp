/*
 * Builds the product card that the camera screens lay over their picture. One function creates the
 * card, its picture, its name label and one or two buttons, adds them to the given root view, and
 * hands the parts back so the screen can fill them and attach the button actions. The card starts
 * hidden, and the screen shows it once it has a product to present.
 */
#include "Velmorandi/qr/product_panel.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/view_factory.h"

namespace vlm::qr {
namespace {

constexpr double kPanelWidth = 300;
constexpr double kPanelHeight = 300;
constexpr double kButtonHeight = 44;

}  // namespace

ProductPanel makeProductPanel(const std::shared_ptr<ui::View>& root, double top,
                              const char* firstName, const std::string& firstTitle,
                              const char* secondName, const std::string& secondTitle,
                              double extraHeight) {
    const double height = kPanelHeight + extraHeight;
    // Centres the card on the root's width at this moment, so root needs its final bounds before
    // the call: a root 400 wide gives left = 50.
    const double left = (root->bounds().width - kPanelWidth) / 2;
    ProductPanel panel;
    panel.alertView = widgets::makePanel("alertView", {left, top, kPanelWidth, height});
    panel.alertView->layer().cornerRadius = 10;
    panel.alertView->layer().masksToBounds = true;
    panel.alertView->layerDidChange();
    panel.alertView->setClipsToBounds(true);
    panel.imgView = ui::ImageView::make({(kPanelWidth - 120) / 2, 16, 120, 120});
    panel.imgView->setName("imgView");
    panel.imgView->setContentMode(ui::ImageView::ContentMode::AspectFit);
    panel.ilacAdiLabel = widgets::makeLabel("ilacAdiLabel", {16, 144, kPanelWidth - 32, 50}, "",
                                            {ui::Font::boldSystem(17), widgets::vlm_blackColor()});
    panel.ilacAdiLabel->setTextAlignment(ui::TextAlignment::Center);
    // Buttons hang from the bottom edge, so extraHeight opens room between name and buttons: with
    // 0 they start at 300 - 44 - 16 = 240, with 60 at 300.
    const double buttonsTop = height - kButtonHeight - 16;
    // Two buttons are (300 - 48) / 2 = 126 wide, the 48 being three gaps of 16: the first spans 16
    // to 142, the second 158 to 284. A lone button takes 268.
    const double buttonWidth = secondName ? (kPanelWidth - 48) / 2 : kPanelWidth - 32;
    panel.firstButton = widgets::makeButton(firstName, {16, buttonsTop, buttonWidth, kButtonHeight},
                                            firstTitle, widgets::vlm_ceruleanColor());
    widgets::addAll(panel.alertView, {panel.imgView, panel.ilacAdiLabel, panel.firstButton});
    // Without a secondName, secondButton stays null in the returned panel.
    if (secondName) {
        panel.secondButton = widgets::makeButton(
            secondName, {32 + buttonWidth, buttonsTop, buttonWidth, kButtonHeight}, secondTitle,
            widgets::vlm_leafColor());
        panel.alertView->addSubview(panel.secondButton);
    }
    panel.alertView->setHidden(true);
    root->addSubview(panel.alertView);
    return panel;
}

}  // namespace vlm::qr
