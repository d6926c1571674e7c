#pragma once

#include <memory>
#include <string>

#include "platform/ui/view_controller.h"

namespace vlm::ui {

class SideMenuViewController;

class SideMenuDelegate {
  public:
    virtual ~SideMenuDelegate() = default;
    virtual void willShowMenu(SideMenuViewController& menu, ViewController& controller) {
        (void)menu, (void)controller;
    }
    virtual void didShowMenu(SideMenuViewController& menu, ViewController& controller) {
        (void)menu, (void)controller;
    }
    virtual void willHideMenu(SideMenuViewController& menu, ViewController& controller) {
        (void)menu, (void)controller;
    }
    virtual void didHideMenu(SideMenuViewController& menu, ViewController& controller) {
        (void)menu, (void)controller;
    }
};

// The side-menu container: a content controller with a left menu that slides in over a
// background image.
class SideMenuViewController : public ViewController {
  public:
    SideMenuViewController();
    ~SideMenuViewController() override;

    std::shared_ptr<ViewController> contentViewController() const;
    void setContentViewController(std::shared_ptr<ViewController> content, bool animated = false);
    std::shared_ptr<ViewController> leftMenuViewController() const;
    void setLeftMenuViewController(std::shared_ptr<ViewController> menu);

    void presentLeftMenuViewController();
    void hideMenuViewController();
    bool isMenuVisible() const;

    // Settings made once by the application.
    int menuPreferredStatusBarStyle = 0;
    Color contentViewShadowColor = Color::black();
    Size contentViewShadowOffset{0, 0};
    double contentViewShadowOpacity = 0.4;
    double contentViewShadowRadius = 8;
    bool contentViewShadowEnabled = false;
    bool panGestureEnabled = true;
    void setBackgroundImage(const Image& image);
    const Image& backgroundImage() const;
    void setDelegate(std::weak_ptr<SideMenuDelegate> delegate);

    // A swipe from the left edge, as a person would make it: opens the menu only when the
    // pan gesture is enabled.
    void swipeFromLeftEdge();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    Rect contentFrame() const;
    void installMenuView();
    void applyContentShadow(View& contentView) const;
    void layoutContent();

    struct MenuImpl;
    std::unique_ptr<MenuImpl> menu_;
};

}  // namespace vlm::ui
