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

}  // namespace vlm::ui
