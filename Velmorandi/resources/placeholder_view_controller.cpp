/*
 * Fills a scene with nothing but its title and a menu button. The constructor only stores the
 * title. Once the view exists, viewDidLoad copies it to the bar and a centred label and ties the
 * button to openMenu, which asks the enclosing side menu to open.
 */
#include "Velmorandi/resources/placeholder_view_controller.h"

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/label.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/weak_action.h"

namespace vlm::resources {

PlaceholderViewController::PlaceholderViewController(std::string title)
    : placeholderTitle_(std::move(title)) {}

void PlaceholderViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(placeholderTitle_);
    navigationItem().title = placeholderTitle_;
    view()->setBackgroundColor(widgets::pageBackgroundColor());

    const ui::Rect bounds = view()->bounds();
    // Starting 30 above the middle centres the 60-high label: in a view 600 high it runs from 270
    // to 330.
    lblTitle = ui::Label::make({20, bounds.height / 2 - 30, bounds.width - 40, 60});
    lblTitle->setName("lblTitle");
    lblTitle->setText(placeholderTitle_);
    lblTitle->setFont(widgets::mediumFont(22));
    lblTitle->setTextColor(widgets::vlm_blackColor());
    lblTitle->setTextAlignment(ui::TextAlignment::Center);
    lblTitle->setNumberOfLines(2);
    // Flexible margins above and below keep the label centred when the view's height changes
    // later.
    lblTitle->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                  ui::Autoresizing::FlexibleTopMargin |
                                  ui::Autoresizing::FlexibleBottomMargin);
    view()->addSubview(lblTitle);

    navigationItem().leftBarButtonItem = ui::BarButtonItem::withTitle(
        "☰", ui::weakAction(this, &PlaceholderViewController::openMenu));
}

void PlaceholderViewController::openMenu() {
    // Outside a side menu there is no container, and a tap does nothing.
    if (auto container = sideMenuViewController()) {
        container->presentLeftMenuViewController();
    }
}

}  // namespace vlm::resources
