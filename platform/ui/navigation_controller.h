#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace vlm::ui {

// A stack of screens with a navigation bar.
class NavigationController : public ViewController {
  public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    std::shared_ptr<ViewController> popViewController(bool animated);
    void popToRootViewController(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                            bool animated);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const;
    std::shared_ptr<ViewController> topViewController() const;

    bool isNavigationBarHidden() const;
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // The bar's view (title label and bar button views inside it).
    std::shared_ptr<View> navigationBar();
    // The height of the bar when shown.
    static constexpr double kBarHeight = 44;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Rebuilds the bar from the top screen's navigation item (call after changing it).
    void updateNavigationBar();

  private:
    Rect contentFrame() const;
    void showContent(const std::shared_ptr<ViewController>& controller);
    void layoutStack();
    void applyBarHidden();
    void transition(const std::shared_ptr<ViewController>& from,
                    const std::shared_ptr<ViewController>& to, bool animated, bool forward);
    void releaseIfRemoved(const std::shared_ptr<ViewController>& controller);
    std::shared_ptr<View> makeBackButton();

    struct NavImpl;
    std::unique_ptr<NavImpl> nav_;
};

// Global navigation-bar appearance (the appearance proxy of all bars).
struct NavigationBarAppearance {
    bool flatBackground = false;  // empty background and shadow images: no hairline
    std::optional<Color> barTintColor;
    Color tintColor = Color::rgb255(0, 122, 255);
    Color titleColor = Color::black();
    Font titleFont = Font::system(17);
    static NavigationBarAppearance& shared();
};

}  // namespace vlm::ui
