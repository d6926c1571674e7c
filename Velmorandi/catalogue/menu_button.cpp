/*
 * Gives a screen a left bar button that opens the left menu of the side menu container around it,
 * if there is one.
 */
#include "Velmorandi/catalogue/menu_button.h"

#include "platform/ui/bar_button_item.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {

void showMenuButton(ui::ViewController& screen) {
    // The screen owns the button through its navigation item, so a handler holding the screen
    // strongly would keep it alive.
    auto weakScreen = ui::weakOwner(&screen);
    screen.navigationItem().leftBarButtonItem = ui::BarButtonItem::withTitle("☰", [weakScreen] {
        auto owner = weakScreen.lock();
        if (!owner)
            return;
        if (auto container = owner->sideMenuViewController())
            container->presentLeftMenuViewController();
    });
}

}  // namespace vlm::catalogue
