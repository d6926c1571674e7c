#pragma once

#include <string>

#include "platform/ui/side_menu.h"

namespace vlm::shell {

// The root of the interface and the storyboard's initial scene: the side-menu container
// with the content navigation controller and the server-driven menu.
class RootViewController : public ui::SideMenuViewController, public ui::SideMenuDelegate {
  public:
    // The storyboard's set-up, called once right after the container is made: settings,
    // content and menu, and the first screen chosen by the stored user type.
    void awakeFromNib();

    // ui::SideMenuDelegate: nothing to do on any of them.
    void willShowMenu(ui::SideMenuViewController& menu, ui::ViewController& controller) override;
    void didShowMenu(ui::SideMenuViewController& menu, ui::ViewController& controller) override;
    void willHideMenu(ui::SideMenuViewController& menu, ui::ViewController& controller) override;
    void didHideMenu(ui::SideMenuViewController& menu, ui::ViewController& controller) override;
};

// The scene shown first for a stored user type: "messageVC" for "dealer" and "adminUser",
// "firstViewController" for "farmer" and "loyalty", none otherwise (the storyboard root of
// the content stays).
const char* firstScreenForUserType(const std::string& type);

}  // namespace vlm::shell
