/*
 * Builds a framed card on a dimmed background and fills it from dictProduct once, while the view
 * loads. buildCard creates the subviews, then viewDidLoad writes the cleaned name and starts the
 * image load, so a later change to dictProduct does not alter what is shown.
 */
#include "Velmorandi/farm/product_view_controller.h"

#include "Velmorandi/farm/product_detail_images.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/product_name.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/media/image_loader.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {

void ProductViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(widgets::dimmingColor());
    // Must come first: labelName, imageLogo and viewProduct are null until buildCard has made
    // them.
    buildCard();
    labelName->setText(widgets::cleanProductName(
        json::dict::string(json::dict::find(dictProduct, "name")).value_or("")));
    media::ImageLoader::shared().loadImage(pictureAddress(dictProduct, "image"), imageLogo);
    viewProduct->layer().borderColor = ui::Color::rgb255(235, 235, 235);
    viewProduct->layer().borderWidth = 1;
    viewProduct->layerDidChange();
}

void ProductViewController::buildCard() {
    const ui::Rect area = view()->bounds();
    // With 32 kept on both sides, a view 375 wide gives a card of 311 and contents of 279. Within
    // the height of 300, image, name and button end at 196, 244 and 292.
    const double width = area.width - 64;
    viewProduct = widgets::makePanel("viewProduct", {32, area.height / 2 - 150, width, 300});
    imageLogo = ui::ImageView::make({16, 16, width - 32, 180});
    imageLogo->setName("imageLogo");
    imageLogo->setContentMode(ui::ImageView::ContentMode::AspectFit);
    labelName = widgets::makeLabel("labelName", {16, 204, width - 32, 40}, "",
                                   {widgets::mediumFont(17), widgets::secondaryTextColor()});
    labelName->setTextAlignment(ui::TextAlignment::Center);
    btnClose = widgets::makeTitleButton("btnClose", {16, 252, width - 32, 40}, "Kapat",
                                        widgets::vlm_ceruleanColor());
    // The controller owns the button, so a strong action back to it would form a cycle.
    btnClose->addAction(ui::weakAction(this, &ProductViewController::closeView));
    widgets::addAll(viewProduct, {imageLogo, labelName, btnClose});
    view()->addSubview(viewProduct);
}

void ProductViewController::closeView() {
    dismissViewController(true);
}

}  // namespace vlm::farm
