/*
 * Lays out a header picture with four buttons stacked below it and turns a tap on one of them into
 * a pushed MaizeAllViewController. viewDidLoad prepares the navigation item and the background,
 * then has buildButtons place everything in code from the view's bounds. Each button is tied to a
 * tap handler of its own; the handlers differ only in the group string they hand to open, which
 * stores it in the new list's id and pushes the list.
 */
#include "Velmorandi/catalogue/maize_home_view_controller.h"

#include <vector>

#include "Velmorandi/catalogue/maize_all_view_controller.h"
#include "Velmorandi/catalogue/menu_button.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {
namespace {

// The stack follows from these numbers: the first button starts at 150 + 20 = 170 and each further
// one 64 + 14 = 78 lower, so the tops are 170, 248, 326 and 404.
constexpr double kMargin = 20;
constexpr double kButtonHeight = 64;
constexpr double kButtonGap = 14;
constexpr double kHeaderHeight = 150;

std::shared_ptr<ui::Button> makeGroupButton(const char* name, const char* title, double top,
                                            double width, ui::Color background) {
    auto button = ui::Button::make({kMargin, top, width, kButtonHeight});
    button->setName(name);
    button->setTitle(title);
    button->setTitleColor(ui::Color::whiteColor());
    button->setTitleFont(widgets::mediumFont(18));
    button->setBackgroundColor(background);
    // The width is computed once, from the bounds at load time, so this mask is what lets the
    // button follow a later change of the view's width.
    button->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    button->layer().cornerRadius = 10;
    button->layerDidChange();
    return button;
}

}  // namespace

void MaizeHomeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Mısır Tohum Ürünleri");
    showMenuButton(*this);
    // The back button of a pushed screen takes its title from the screen below it, so the single
    // space leaves the list's back button without visible text.
    navigationItem().backBarButtonItem = ui::BarButtonItem::withTitle(" ");
    view()->setBackgroundColor(widgets::pageBackgroundColor());
    buildButtons();
}

// A picture band, then the whole catalogue and the three groups.
void MaizeHomeViewController::buildButtons() {
    const ui::Rect area = view()->bounds();
    auto header = ui::ImageView::make({0, 0, area.width, kHeaderHeight});
    header->setName("headerImg");
    header->setImage(ui::Image::named("misirDetail"));
    header->setContentMode(ui::ImageView::ContentMode::AspectFill);
    // AspectFill scales the picture until it covers the band, and whatever sticks out would
    // otherwise be drawn over the buttons below.
    header->setClipsToBounds(true);
    header->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    view()->addSubview(header);
    const double width = area.width - 2 * kMargin;
    double top = kHeaderHeight + kMargin;
    toAllButton = makeGroupButton("toAllButton", "Tüm Mısır Çeşitleri", top, width,
                                  widgets::vlm_ceruleanColor());
    // The controller holds the button and the button holds its action, so a strong reference back
    // to the controller would close a cycle.
    toAllButton->addAction(ui::weakAction(this, &MaizeHomeViewController::toAllButtonTapped));
    top += kButtonHeight + kButtonGap;
    pg1Button =
        makeGroupButton("pg1Button", "Silajlık Mısır", top, width, widgets::vlm_leafColor());
    pg1Button->addAction(ui::weakAction(this, &MaizeHomeViewController::pg1Tapped));
    top += kButtonHeight + kButtonGap;
    pg2Button = makeGroupButton("pg2Button", "Danelik Mısır", top, width, widgets::vlm_leafColor());
    pg2Button->addAction(ui::weakAction(this, &MaizeHomeViewController::pg2Tapped));
    top += kButtonHeight + kButtonGap;
    pg3Button = makeGroupButton("pg3Button", "Şekerli Mısır", top, width, widgets::vlm_leafColor());
    pg3Button->addAction(ui::weakAction(this, &MaizeHomeViewController::pg3Tapped));
    for (const auto& button : {toAllButton, pg1Button, pg2Button, pg3Button})
        view()->addSubview(button);
}

void MaizeHomeViewController::toAllButtonTapped() {
    open("");
}

void MaizeHomeViewController::pg1Tapped() {
    open("362");
}

void MaizeHomeViewController::pg2Tapped() {
    open("363");
}

void MaizeHomeViewController::pg3Tapped() {
    open("364");
}

void MaizeHomeViewController::open(const std::string& pgroup) {
    // The cast gives null when the scene is of another class. Then, or without a navigation
    // controller, the tap has no effect.
    auto list = std::dynamic_pointer_cast<MaizeAllViewController>(
        widgets::instantiateViewController(MaizeAllViewController::kStoryboardIdentifier, "Main"));
    auto navigation = navigationController();
    if (!list || !navigation)
        return;
    // The group is set before the push so that the list already has it when it comes on screen.
    list->id = pgroup;
    navigation->pushViewController(list, true);
}

}  // namespace vlm::catalogue
