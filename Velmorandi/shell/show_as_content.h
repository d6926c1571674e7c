#pragma once

#include <memory>
#include <string>

#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/view_controller.h"

namespace vlm::shell {

// Storyboard identifiers of the container's parts.
inline constexpr const char* kContentViewControllerId = "contentViewController";
inline constexpr const char* kLeftMenuViewControllerId = "leftMenuViewController";

// A new "contentViewController" whose only view controller is the scene identifier.
std::shared_ptr<ui::NavigationController> makeContentNavigation(const std::string& identifier);

// Shows a screen as content: a new "contentViewController" holding only the scene
// identifier becomes the container's content (animated) and the menu hides.
void showAsContent(ui::SideMenuViewController& container, const std::string& identifier);

// The same from any screen: the container that holds from, else the window's root
// container (a presented screen is not inside the container). Returns false when there is
// no container to show it in.
bool showAsContent(const ui::ViewController& from, const std::string& identifier);

// The identifier of the screen a closed content screen gives way to: the home screen.
inline constexpr const char* kHomeScreenId = "firstViewController";

// What a screen's close button does. Such screens are both presented (they dismiss) and
// shown by the menu as the container's content, where nothing can be dismissed: there the
// home screen takes their place, as when the menu's first row is chosen.
void closeScreen(ui::ViewController& screen);

}  // namespace vlm::shell
