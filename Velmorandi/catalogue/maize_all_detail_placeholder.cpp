/*
 * Shows the screen's own title in the middle of a white page: the constructor sets the title, and
 * viewDidLoad copies it into the one label.
 */
#include "Velmorandi/catalogue/maize_all_detail_placeholder.h"

#include "Velmorandi/widgets/typography.h"

namespace vlm::catalogue {

SeedDetailPlaceholderViewController::SeedDetailPlaceholderViewController() {
    setTitle("Ürün Detayı");
}

void SeedDetailPlaceholderViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    const ui::Rect area = view()->bounds();
    // In a view 600 high the label spans 270 to 330; the flexible margins above and below keep it
    // in the middle after a resize.
    lblTitle = ui::Label::make({20, area.height / 2 - 30, area.width - 40, 60});
    lblTitle->setName("lblTitle");
    lblTitle->setText(title());
    lblTitle->setTextAlignment(ui::TextAlignment::Center);
    lblTitle->setFont(widgets::mediumFont(20));
    lblTitle->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                  ui::Autoresizing::FlexibleTopMargin |
                                  ui::Autoresizing::FlexibleBottomMargin);
    view()->addSubview(lblTitle);
}

}  // namespace vlm::catalogue
