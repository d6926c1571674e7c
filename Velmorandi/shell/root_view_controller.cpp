/*
 * Sets up the side-menu container when the storyboard wakes it: looks, content, left menu, then
 * the first screen for a signed-in user. The default content is put in place first and is replaced
 * when the stored user type names a screen, so a signed-out user or an unknown type keeps it. The
 * background image is left to a later turn of the main run loop.
 */
#include "Velmorandi/shell/root_view_controller.h"

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/shell/show_as_content.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/image.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {
namespace {

constexpr int kLightContentStatusBar = 1;

}  // namespace

// The result points to a string literal, so it stays valid; a null result must be tested for
// before it is made into a std::string.
const char* firstScreenForUserType(const std::string& type) {
    if (type == "dealer" || type == "adminUser") {
        return "messageVC";
    }
    if (type == "farmer" || type == "loyalty") {
        return "firstViewController";
    }
    return nullptr;
}

void RootViewController::awakeFromNib() {
    menuPreferredStatusBarStyle = kLightContentStatusBar;
    contentViewShadowColor = ui::Color::black();
    contentViewShadowOffset = {0, 0};
    contentViewShadowOpacity = 0.6;
    contentViewShadowRadius = 12.0;
    contentViewShadowEnabled = true;

    auto storyboard = ui::Storyboard::named("Main");
    setContentViewController(storyboard->instantiateViewController(kContentViewControllerId));
    setLeftMenuViewController(storyboard->instantiateViewController(kLeftMenuViewControllerId));

    if (api::isSignedIn()) {
        // Signed in as "farmer", the content becomes a navigation controller holding
        // "firstViewController".
        if (const char* first = firstScreenForUserType(api::storedUserType())) {
            setContentViewController(makeContentNavigation(first));
        }
    }

    // Only seen once the menu opens: drawn after the launch's first frame.
    foundation::RunLoop::main().postAfterEvents([weak = ui::weakOwner(this)] {
        // The container may be gone by the time this runs, hence the weak pointer.
        if (const auto container = weak.lock())
            container->setBackgroundImage(ui::Image::named("hm-back"));
    });
    panGestureEnabled = false;
    setDelegate(ui::sharedOwner(this));
}

void RootViewController::willShowMenu(ui::SideMenuViewController&, ui::ViewController&) {}
void RootViewController::didShowMenu(ui::SideMenuViewController&, ui::ViewController&) {}
void RootViewController::willHideMenu(ui::SideMenuViewController&, ui::ViewController&) {}
void RootViewController::didHideMenu(ui::SideMenuViewController&, ui::ViewController&) {}

}  // namespace vlm::shell
