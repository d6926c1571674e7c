
/*
 * Holds a content screen and a menu screen in one container and slides the content to the right to
 * uncover the menu behind it. The menuVisible flag drives the layout: contentFrame() turns it into
 * a rectangle and layoutContent() applies that, so showing and hiding flip the flag first and lay
 * out afterwards. From back to front, the root view holds the background image, the menu, the
 * content and a cover whose tap closes the menu. Children may be set before the view exists;
 * loadView() then adopts and installs them. Delayed callbacks end the transitions and hold the
 * container weakly.
 */
#include "platform/ui/side_menu.h"
#include "platform/ui/application.h"
#include "platform/ui/image_view.h"
#include "platform/ui/view_controller_p.h"

namespace vlm::ui {

namespace {

// The share of the width the content slides aside to show the menu. The menu's view spans
// the whole container; the slid content covers its right edge.
constexpr double kMenuWidthShare = 0.8;

}  // namespace

// The views stay null until loadView() creates them, so code that can run earlier tests them
// first.
struct SideMenuViewController::MenuImpl {
    std::shared_ptr<ViewController> content;
    std::shared_ptr<ViewController> menu;
    Image backgroundImage;
    std::weak_ptr<SideMenuDelegate> delegate;
    bool menuVisible = false;
    std::shared_ptr<ImageView> backgroundView;
    std::shared_ptr<View> contentCover;  // takes a tap on the slid-aside content
};

SideMenuViewController::SideMenuViewController() : menu_(std::make_unique<MenuImpl>()) {}

SideMenuViewController::~SideMenuViewController() = default;

std::shared_ptr<ViewController> SideMenuViewController::contentViewController() const {
    return menu_->content;
}

Rect SideMenuViewController::contentFrame() const {
    // The screen's bounds stand in until the view is loaded, so asking for the frame does not load
    // it.
    const Rect bounds = isViewLoaded() ? const_cast<SideMenuViewController*>(this)->view()->bounds()
                                       : Screen::main().bounds();
    if (!menu_->menuVisible)
        return bounds;
    // The width stays whole and only the origin moves. In a container 400 wide the content starts
    // at 320, leaving 80 in sight and the rest past the right edge.
    return {bounds.width * kMenuWidthShare, 0, bounds.width, bounds.height};
}

void SideMenuViewController::setContentViewController(std::shared_ptr<ViewController> content,
                                                      bool animated) {
    auto old = menu_->content;
    // Going on with the same controller would add its view and then remove it again below.
    if (content == old)
        return;
    menu_->content = content;
    // Set up from a subclass's constructor, the container is not shared yet: loadView()
    // adopts the children then.
    if (auto self = weak_from_this().lock(); self && content)
        content->setParentViewController(self);
    if (isViewLoaded()) {
        if (content) {
            auto contentView = content->view();
            contentView->setFrame(contentFrame());
            applyContentShadow(*contentView);
            view()->addSubview(contentView);
            // addSubview() puts the new content on top, so the cover has to be raised again or
            // taps on the slid-aside content would no longer close the menu.
            if (menu_->contentCover)
                view()->bringSubviewToFront(menu_->contentCover);
        }
        if (old && old->isViewLoaded())
            old->view()->removeFromSuperview();
    }
    // Read once and carried into the callback, so each begin gets its end even if the container's
    // visibility changes during the delay.
    const bool onScreen = isAppearingOrVisible();
    if (onScreen) {
        if (old)
            old->beginAppearanceTransition(false, animated);
        if (content)
            content->beginAppearanceTransition(true, animated);
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Both controllers are captured by shared pointer, which keeps them alive until their
    // transitions have ended, even when nothing else holds them.
    auto finish = [weak, old, content, onScreen] {
        if (onScreen) {
            if (old)
                old->endAppearanceTransition();
            if (content)
                content->endAppearanceTransition();
        }
        auto self = std::static_pointer_cast<SideMenuViewController>(weak.lock());
        // The old controller may have been put back during the delay. After A to B and quickly
        // back to A, the first callback finds A as the current content and leaves its parent
        // alone.
        if (old && (!self || self->menu_->content != old))
            old->setParentViewController(nullptr);
    };
    if (onScreen)
        foundation::dispatchAfter(transitionDuration(animated), finish);
    else
        finish();
}

std::shared_ptr<ViewController> SideMenuViewController::leftMenuViewController() const {
    return menu_->menu;
}

void SideMenuViewController::setLeftMenuViewController(std::shared_ptr<ViewController> menu) {
    // The old menu's view goes only if it was loaded, since calling view() just to remove it could
    // create it. The new menu's view waits for loadView() if the container has none yet.
    if (menu_->menu && menu_->menu->isViewLoaded())
        menu_->menu->view()->removeFromSuperview();
    if (menu_->menu)
        menu_->menu->setParentViewController(nullptr);
    menu_->menu = std::move(menu);
    if (!menu_->menu)
        return;
    if (auto self = weak_from_this().lock())
        menu_->menu->setParentViewController(self);
    if (isViewLoaded())
        installMenuView();
}

void SideMenuViewController::installMenuView() {
    auto menuView = menu_->menu->view();
    const Rect bounds = view()->bounds();
    menuView->setFrame(bounds);
    menuView->setAutoresizingMask(16);
    // Follows the flag, so a menu replaced while open is shown at once.
    menuView->setHidden(!menu_->menuVisible);
    // Index 0 belongs to the background image when there is one, so the menu goes in at 1: above
    // the image and below the content.
    view()->insertSubview(menuView, menu_->backgroundView ? 1 : 0);
}

void SideMenuViewController::applyContentShadow(View& contentView) const {
    Layer& layer = contentView.layer();
    layer.shadowColor = contentViewShadowColor;
    layer.shadowOffset = contentViewShadowOffset;
    // A disabled shadow is written as zero opacity instead of being skipped, which also clears one
    // set on the layer earlier. The settings are read here only, so a later change to them shows
    // when content is next installed.
    layer.shadowOpacity = contentViewShadowEnabled ? contentViewShadowOpacity : 0;
    layer.shadowRadius = contentViewShadowRadius;
    contentView.layerDidChange();
}

void SideMenuViewController::presentLeftMenuViewController() {
    if (menu_->menuVisible || !isViewLoaded())
        return;
    // The callback below uses this copy, so the menu that began appearing is the one that ends,
    // even if another menu is set meanwhile.
    auto menu = menu_->menu;
    if (auto delegate = menu_->delegate.lock(); delegate && menu)
        delegate->willShowMenu(*this, *menu);
    // Must come before layoutContent(), which reads the flag to place the content and to uncover
    // the cover.
    menu_->menuVisible = true;
    if (menu) {
        menu->view()->setHidden(false);
        menu->beginAppearanceTransition(true, true);
    }
    layoutContent();
    std::weak_ptr<ViewController> weak = weak_from_this();
    foundation::dispatchAfter(kTransitionDuration, [weak, menu] {
        if (menu)
            menu->endAppearanceTransition();
        auto self = std::static_pointer_cast<SideMenuViewController>(weak.lock());
        if (!self || !menu)
            return;
        if (auto delegate = self->menu_->delegate.lock())
            delegate->didShowMenu(*self, *menu);
    });
}

void SideMenuViewController::hideMenuViewController() {
    if (!menu_->menuVisible)
        return;
    auto menu = menu_->menu;
    if (auto delegate = menu_->delegate.lock(); delegate && menu)
        delegate->willHideMenu(*this, *menu);
    menu_->menuVisible = false;
    // The menu's view stays visible for now, since the content is still sliding back over it; the
    // callback hides it.
    if (menu)
        menu->beginAppearanceTransition(false, true);
    layoutContent();
    std::weak_ptr<ViewController> weak = weak_from_this();
    foundation::dispatchAfter(kTransitionDuration, [weak, menu] {
        if (menu)
            menu->endAppearanceTransition();
        auto self = std::static_pointer_cast<SideMenuViewController>(weak.lock());
        if (!self || !menu)
            return;
        // If the menu was opened again before this callback ran, the flag is true and the view
        // must stay visible.
        if (!self->menu_->menuVisible && menu->isViewLoaded())
            menu->view()->setHidden(true);
        if (auto delegate = self->menu_->delegate.lock())
            delegate->didHideMenu(*self, *menu);
    });
}

bool SideMenuViewController::isMenuVisible() const {
    return menu_->menuVisible;
}

void SideMenuViewController::setBackgroundImage(const Image& image) {
    // Kept even when there is no image view yet, because loadView() reads it from here.
    menu_->backgroundImage = image;
    if (menu_->backgroundView)
        menu_->backgroundView->setImage(image);
}

const Image& SideMenuViewController::backgroundImage() const {
    return menu_->backgroundImage;
}

void SideMenuViewController::setDelegate(std::weak_ptr<SideMenuDelegate> delegate) {
    menu_->delegate = std::move(delegate);
}

void SideMenuViewController::swipeFromLeftEdge() {
    if (panGestureEnabled)
        presentLeftMenuViewController();
}

// Brings the frames in line with the flag and the current bounds. It runs when the menu opens or
// closes and as the root view's layout callback, so a resize keeps the content slid aside by the
// same share.
void SideMenuViewController::layoutContent() {
    if (!isViewLoaded())
        return;
    const Rect bounds = view()->bounds();
    if (menu_->content && menu_->content->isViewLoaded())
        menu_->content->view()->setFrame(contentFrame());
    if (menu_->backgroundView)
        menu_->backgroundView->setFrame(bounds);
    if (menu_->contentCover) {
        menu_->contentCover->setFrame(contentFrame());
        menu_->contentCover->setHidden(!menu_->menuVisible);
        view()->bringSubviewToFront(menu_->contentCover);
    }
}

void SideMenuViewController::loadView() {
    for (const auto& child : {menu_->content, menu_->menu})
        if (child)
            child->setParentViewController(shared_from_this());
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The controller owns this view and the view owns the callback, so a shared pointer in it
    // would form a cycle and neither would be freed. The cover's tap action uses the same weak
    // pointer.
    setView(ContainerView::make(Screen::main().bounds(), [weak] {
        if (auto self = std::static_pointer_cast<SideMenuViewController>(weak.lock()))
            self->layoutContent();
    }));
    auto root = view();
    root->setBackgroundColor(Color::black());
    // Created before the menu is installed, since installMenuView() picks its index by whether
    // this view exists.
    menu_->backgroundView = ImageView::make(root->bounds());
    menu_->backgroundView->setName("sideMenuBackground");
    menu_->backgroundView->setContentMode(ImageView::ContentMode::AspectFill);
    menu_->backgroundView->setImage(menu_->backgroundImage);
    root->addSubview(menu_->backgroundView);
    if (menu_->menu)
        installMenuView();
    if (menu_->content) {
        auto contentView = menu_->content->view();
        contentView->setFrame(contentFrame());
        applyContentShadow(*contentView);
        root->addSubview(contentView);
    }
    menu_->contentCover = View::make(contentFrame());
    menu_->contentCover->setName("sideMenuContentCover");
    menu_->contentCover->setHidden(true);
    menu_->contentCover->addTapAction([weak] {
        if (auto self = std::static_pointer_cast<SideMenuViewController>(weak.lock()))
            self->hideMenuViewController();
    });
    // Added last to lie above the content. It is hidden while the menu is closed, so touches reach
    // the content then.
    root->addSubview(menu_->contentCover);
}

// Only the content follows the container's own appearance; the menu gets its transitions from
// being presented and hidden.
void SideMenuViewController::viewWillAppear(bool animated) {
    if (menu_->content)
        menu_->content->beginAppearanceTransition(true, animated);
}

void SideMenuViewController::viewDidAppear(bool animated) {
    if (!menu_->content)
        return;
    // Begins again before ending, so content put in since viewWillAppear() does not get an end
    // without a begin.
    menu_->content->beginAppearanceTransition(true, animated);
    menu_->content->endAppearanceTransition();
}

void SideMenuViewController::viewWillDisappear(bool animated) {
    if (menu_->content)
        menu_->content->beginAppearanceTransition(false, animated);
}

void SideMenuViewController::viewDidDisappear(bool animated) {
    if (!menu_->content)
        return;
    // The same pairing as in viewDidAppear(), with the content going away.
    menu_->content->beginAppearanceTransition(false, animated);
    menu_->content->endAppearanceTransition();
}

}  // namespace vlm::ui
