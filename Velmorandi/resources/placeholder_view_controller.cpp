#include "Velmorandi/resources/placeholder_view_controller.h"

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/shell/show_as_content.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/label.h"
#include "platform/ui/side_menu.h"

namespace vlm::resources {
namespace {

constexpr unsigned kFlexibleWidthAndMargins = 2 | 8 | 32;

}  // namespace

PlaceholderViewController::PlaceholderViewController(std::string title)
    : placeholderTitle_(std::move(title)) {}

void PlaceholderViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(placeholderTitle_);
    navigationItem().title = placeholderTitle_;
    view()->setBackgroundColor(ui::Color::rgb255(246, 247, 244));

    const ui::Rect bounds = view()->bounds();
    lblTitle = ui::Label::make({20, bounds.height / 2 - 30, bounds.width - 40, 60});
    lblTitle->setName("lblTitle");
    lblTitle->setText(placeholderTitle_);
    lblTitle->setFont(ui::Font::named("AvenirNext-Medium", 22));
    lblTitle->setTextColor(ui::Color::white(0.2));
    lblTitle->setTextAlignment(ui::TextAlignment::Center);
    lblTitle->setNumberOfLines(2);
    lblTitle->setAutoresizingMask(kFlexibleWidthAndMargins);
    view()->addSubview(lblTitle);

    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    navigationItem().leftBarButtonItem = ui::BarButtonItem::withTitle("☰", [weakSelf] {
        if (auto self = std::static_pointer_cast<PlaceholderViewController>(weakSelf.lock())) {
            self->openMenu();
        }
    });
}

void PlaceholderViewController::openMenu() {
    if (auto container = sideMenuViewController()) {
        container->presentLeftMenuViewController();
    }
}

HomePlaceholderViewController::HomePlaceholderViewController()
    : PlaceholderViewController("Anasayfa") {}

void HomePlaceholderViewController::viewDidLoad() {
    PlaceholderViewController::viewDidLoad();
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
    foundation::NotificationCenter::defaultCenter().post(api::kCheckMenuList, this);
}

void HomePlaceholderViewController::viewDidAppear(bool animated) {
    PlaceholderViewController::viewDidAppear(animated);
    if (!api::isSignedIn()) {
        shell::showAsContent(*this, "loginVC");
        return;
    }
    bell->screenDidAppear();
}

MessagePlaceholderViewController::MessagePlaceholderViewController()
    : PlaceholderViewController("Mesajlarım") {}

void MessagePlaceholderViewController::viewDidLoad() {
    PlaceholderViewController::viewDidLoad();
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
    foundation::NotificationCenter::defaultCenter().post(api::kCheckMenuList, this);
}

void MessagePlaceholderViewController::viewDidAppear(bool animated) {
    PlaceholderViewController::viewDidAppear(animated);
    bell->screenDidAppear();
}

}  // namespace vlm::resources
