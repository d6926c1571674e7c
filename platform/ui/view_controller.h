#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/bar_button_item.h"
#include "platform/ui/view.h"

namespace vlm::ui {

class NavigationController;
class SideMenuViewController;
class Storyboard;
class ViewController;

enum class ModalPresentationStyle { FullScreen, OverFullScreen, PageSheet, FormSheet };
enum class ModalTransitionStyle { CoverVertical, CrossDissolve, FlipHorizontal };

struct StoryboardSegue {
    std::string identifier;
    std::shared_ptr<ViewController> source;
    std::shared_ptr<ViewController> destination;
};

// The base of every screen. The view loads lazily on first access to view(): loadView()
// makes it (a plain view of the main screen's size unless overridden), then viewDidLoad()
// builds and wires the screen. The appearance callbacks come from the navigation,
// presentation and container code, as on the phone.
class ViewController : public std::enable_shared_from_this<ViewController> {
  public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    std::shared_ptr<View> view();
    bool isViewLoaded() const;
    // Sets the controller's view (what an overridden loadView() does).
    void setView(std::shared_ptr<View> view);

    // Lifecycle.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    // After the view's size changed, and once as the screen appears.
    virtual void viewDidLayoutSubviews() {}

    // The storyboard identifier it was made from (empty when made in code).
    const std::string& storyboardIdentifier() const;
    std::shared_ptr<Storyboard> storyboard() const;

    std::string title() const;
    void setTitle(const std::string& title);
    NavigationItem& navigationItem();

    // The navigation controller that holds this screen, when any.
    std::shared_ptr<NavigationController> navigationController() const;
    // The side-menu container that holds this screen (directly or through its navigation
    // controller), when any.
    std::shared_ptr<SideMenuViewController> sideMenuViewController() const;
    std::shared_ptr<ViewController> parentViewController() const;

    // Presentation. A controller that is already presenting refuses another presentation:
    // the new one is dropped (and logged), nothing is stacked.
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = nullptr);
    void dismissViewController(bool animated, std::function<void()> completion = nullptr);
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle modalTransitionStyle = ModalTransitionStyle::CoverVertical;

    // Segues registered in the storyboard for this screen's identifier.
    void performSegue(const std::string& identifier, const void* sender = nullptr);
    virtual void prepareForSegue(StoryboardSegue& segue, const void* sender) {
        (void)segue, (void)sender;
    }

    // Whether the screen is on screen (between viewDidAppear and viewWillDisappear).
    bool isVisible() const;

    // Containment (used by navigation and container controllers).
    void setParentViewController(const std::shared_ptr<ViewController>& parent);
    // Appearance transitions, sent by containers and presentation.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Internal: set by the storyboard.
    void setStoryboardInfo(const std::string& identifier, std::shared_ptr<Storyboard> storyboard);
    void setPresentingViewController(const std::shared_ptr<ViewController>& presenting);
    void setPresentedViewController(const std::shared_ptr<ViewController>& presented);

  protected:
    // Between viewWillAppear and viewWillDisappear (containers forward to their children).
    bool isAppearingOrVisible() const;

  private:
    // The controller that presents for this one: its outermost parent.
    std::shared_ptr<ViewController> presentationContext();
    void watchLayout();
    void takeViewOffScreen();
    void putViewBackOnScreen();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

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
                    const std::shared_ptr<ViewController>& to, bool animated);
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

class AlertController : public ViewController {
  public:
    enum class Style { Alert, ActionSheet };
    struct Action {
        enum class Style { Default, Cancel, Destructive };
        std::string title;
        Style style = Style::Default;
        std::function<void()> handler;
    };

    static std::shared_ptr<AlertController> make(const std::string& title,
                                                 const std::string& message,
                                                 Style style = Style::Alert);

    const std::string& alertTitle() const { return title_; }
    const std::string& message() const { return message_; }
    void addAction(Action action);
    const std::vector<Action>& actions() const { return actions_; }

    // As a person taps the button of that title: dismisses the alert, then runs the handler.
    // Returns false when there is no such button.
    bool tapAction(const std::string& title);

    void loadView() override;

  private:
    AlertController() = default;
    void buildCard();
    std::string title_;
    std::string message_;
    Style style_ = Style::Alert;
    std::vector<Action> actions_;
};

}  // namespace vlm::ui
