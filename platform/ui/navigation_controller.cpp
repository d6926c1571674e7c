/*
 * Keeps a stack of screens and shows the last one below a navigation bar. Pushing, popping and
 * replacing edit the stack first and then go through one transition, which swaps the views,
 * rebuilds the bar and, when the controller is on screen, runs the appearance callbacks around the
 * slide. Before the view is loaded the stack changes alone, and loading shows whatever is on top
 * by then. A screen that leaves the stack while shown keeps its parent until the transition has
 * ended. The controller must be owned by a shared_ptr, since it hands itself out as parent.
 */
#include <algorithm>
#include <cmath>

#include "platform/foundation/log.h"
#include "platform/ui/animation_p.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/view_controller_p.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {

namespace {

constexpr double kStatusBarHeight = 20;
// How far the screen underneath moves while another slides over it (a share of the width).
constexpr double kParallax = 0.3;
constexpr double kBackButtonFontSize = 15;
constexpr double kMinBackButtonWidth = 44;
constexpr double kMaxBackButtonWidth = 120;

QRect toQRect(const Rect& rect) {
    return QRect(static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
                 static_cast<int>(std::lround(rect.width)),
                 static_cast<int>(std::lround(rect.height)));
}

// The screens move as the phone's navigation does: going forward the new screen slides in
// from the right over the old one, which drifts left; going back the old one slides off to
// the right, uncovering the screen underneath. The old screen has left the hierarchy: its
// last look is drawn in its place, under the bar (`chrome`).
void slideScreens(View& container, QWidget* chrome, const QPixmap& look, View& incoming,
                  bool forward) {
    // The incoming view must already have its final frame: the slide runs towards that frame from
    // a shifted starting look.
    const Rect frame = incoming.frame();
    const double width = frame.width;
    View::Presentation from = incoming.presentation();
    // For a width of 320 the new screen starts at x 320 going forward, and at -96 going back.
    from.frame.x += forward ? width : -width * kParallax;
    animateFrom(incoming, AnimatedProperty::Frame, from, kTransitionDuration);
    const QRect box = toQRect(frame);
    const int away = static_cast<int>(std::lround(forward ? -width * kParallax : width));
    // The old look must stay below what slides or sits over it: the new screen going forward, the
    // bar's background going back. At a width of 320 it ends 96 to the left or 320 to the right.
    runSnapshot(container.impl().hostWidget(), forward ? incoming.impl().widget() : chrome,
                {look, box, box.translated(away, 0), 1, 1}, kTransitionDuration);
}

}  // namespace

// The views stay null until loadView, which is why code that touches the bar checks for it first.
// The stack and barHidden can be set earlier.
struct NavigationController::NavImpl {
    std::vector<std::shared_ptr<ViewController>> stack;
    std::shared_ptr<View> statusBarBackground;
    std::shared_ptr<View> bar;
    std::shared_ptr<Button> backButton;
    bool barHidden = false;
};

NavigationController::NavigationController() : nav_(std::make_unique<NavImpl>()) {}

NavigationController::~NavigationController() = default;

NavigationController::NavigationController(std::shared_ptr<ViewController> root)
    : NavigationController() {
    if (root)
        nav_->stack.push_back(std::move(root));
}

void NavigationController::loadView() {
    const Rect bounds = Screen::main().bounds();
    // The root given to the constructor could not know its parent before shared_from_this.
    for (auto& controller : nav_->stack)
        controller->setParentViewController(shared_from_this());
    // The layout closure belongs to a view this controller holds, so a strong pointer in it would
    // keep both alive for good.
    std::weak_ptr<ViewController> weak = weak_from_this();
    setView(ContainerView::make(bounds, [weak] {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
            self->layoutStack();
    }));
    view()->setBackgroundColor(Color::whiteColor());
    nav_->statusBarBackground = View::make({0, 0, bounds.width, kStatusBarHeight});
    nav_->statusBarBackground->setAutoresizingMask(2);
    nav_->bar = View::make({0, kStatusBarHeight, bounds.width, kBarHeight});
    nav_->bar->setName("navigationBar");
    nav_->bar->setAutoresizingMask(2);
    auto hairline = View::make({0, kBarHeight - 0.5, bounds.width, 0.5});
    hairline->setBackgroundColor(Color::white(0.7));
    // Flexible width (2) and flexible top margin (8) keep the line at the bar's lower edge when
    // the bar is resized.
    hairline->setAutoresizingMask(2 | 8);
    hairline->setName("navigationBarHairline");
    nav_->bar->addSubview(hairline);
    view()->addSubview(nav_->statusBarBackground);
    view()->addSubview(nav_->bar);
    if (auto top = topViewController())
        showContent(top);
    // A bar hidden before the view was loaded had no views to act on, so the flag takes effect
    // here.
    applyBarHidden();
    updateNavigationBar();
}

// Asks whether the view is loaded first, because calling view() would load it just to measure. In
// bounds of 320 by 480 the content gets y 64 and height 416, or the whole bounds when the bar is
// hidden.
Rect NavigationController::contentFrame() const {
    const Rect bounds = isViewLoaded() ? const_cast<NavigationController*>(this)->view()->bounds()
                                       : Screen::main().bounds();
    if (nav_->barHidden)
        return bounds;
    const double top = kStatusBarHeight + kBarHeight;
    return {0, top, bounds.width, std::max(0.0, bounds.height - top)};
}

void NavigationController::showContent(const std::shared_ptr<ViewController>& controller) {
    auto content = controller->view();
    content->setFrame(contentFrame());
    // Index 0 puts the screen beneath the status bar background and the bar, so neither is
    // covered, even during a slide.
    view()->insertSubview(content, 0);
}

void NavigationController::layoutStack() {
    // Only the top screen is resized; one further down gets its frame from showContent when it
    // comes back. A screen whose view is not loaded is left so.
    if (auto top = topViewController(); top && top->isViewLoaded())
        top->view()->setFrame(contentFrame());
}

void NavigationController::applyBarHidden() {
    if (!nav_->bar)
        return;
    nav_->bar->setHidden(nav_->barHidden);
    nav_->statusBarBackground->setHidden(nav_->barHidden);
    layoutStack();
}

// Swaps the shown screen from `from` to `to`, with the appearance callbacks when this
// controller is on screen. `from` leaves the stack's parent when it left the stack.
void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated,
                                      bool forward) {
    // The top can stay the same while the screens under it change, as with setViewControllers;
    // then the back button may differ but no screen appears or disappears.
    if (from == to) {
        updateNavigationBar();
        return;
    }
    const bool onScreen = isAppearingOrVisible();
    if (isViewLoaded()) {
        const bool slides = animated && onScreen && from && to && from->isViewLoaded();
        // The picture has to be taken while the old view is still in the hierarchy; the lines
        // below remove it.
        const QPixmap look = slides ? snapshotOf(from->view()->impl().widget()) : QPixmap();
        if (to)
            showContent(to);
        if (from && from->isViewLoaded())
            from->view()->removeFromSuperview();
        if (slides)
            slideScreens(*view(), nav_->statusBarBackground->impl().widget(), look, *to->view(),
                         forward);
    }
    updateNavigationBar();
    // Off screen there are no callbacks or animation to wait for, so a removed screen loses its
    // parent at once.
    if (!onScreen) {
        releaseIfRemoved(from);
        return;
    }
    if (from)
        from->beginAppearanceTransition(false, animated);
    if (to)
        to->beginAppearanceTransition(true, animated);
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The closure holds both screens, so they live until their end callbacks, but holds this
    // controller weakly. If the controller has gone by then there is no stack to check, and the
    // old screen's parent is simply cleared.
    foundation::dispatchAfter(transitionDuration(animated), [weak, from, to] {
        if (from)
            from->endAppearanceTransition();
        if (to)
            to->endAppearanceTransition();
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
            self->releaseIfRemoved(from);
        else if (from)
            from->setParentViewController(nullptr);
    });
}

void NavigationController::releaseIfRemoved(const std::shared_ptr<ViewController>& controller) {
    if (!controller)
        return;
    const auto& stack = nav_->stack;
    // Both checks matter because this may run after a delay: the screen may have been pushed again
    // meanwhile, or taken by another parent, and must then keep the parent it has. Callers change
    // the stack before calling.
    if (std::find(stack.begin(), stack.end(), controller) == stack.end() &&
        controller->parentViewController().get() == this)
        controller->setParentViewController(nullptr);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
    if (!controller)
        return;
    auto& stack = nav_->stack;
    if (std::find(stack.begin(), stack.end(), controller) != stack.end()) {
        foundation::log("Pushing a view controller that is already on the stack is not supported");
        return;
    }
    // Read before the push, while the old screen is still on top.
    auto from = topViewController();
    // A root given to the constructor has no parent until loadView, so a push before that sets it
    // here.
    for (auto& earlier : stack)
        earlier->setParentViewController(shared_from_this());
    controller->setParentViewController(shared_from_this());
    stack.push_back(controller);
    transition(from, controller, animated, true);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    auto& stack = nav_->stack;
    // The root is never popped; with one screen or none the caller gets null and nothing changes.
    if (stack.size() < 2)
        return nullptr;
    auto popped = stack.back();
    stack.pop_back();
    transition(popped, stack.back(), animated, false);
    return popped;
}

void NavigationController::popToRootViewController(bool animated) {
    auto& stack = nav_->stack;
    if (stack.size() < 2)
        return;
    auto from = stack.back();
    // With A, B, C, D on the stack this takes B and C. They are not showing, so they lose their
    // parent at once, while D stays out of the list because it still has to slide away to A.
    std::vector<std::shared_ptr<ViewController>> removed(stack.begin() + 1, stack.end() - 1);
    // The stack is cut before the releases, since releaseIfRemoved keeps the parent of a screen it
    // still finds there.
    stack.resize(1);
    for (auto& controller : removed)
        releaseIfRemoved(controller);
    transition(from, stack.front(), animated, false);
}

void NavigationController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    // Null entries are dropped, so the rest of the code can use stack entries unchecked. An empty
    // list is accepted and leaves no screen shown.
    controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr),
                      controllers.end());
    auto from = topViewController();
    auto previous = std::move(nav_->stack);
    // Back when the new top was already on the stack, forward otherwise.
    const bool forward = controllers.empty() || std::find(previous.begin(), previous.end(),
                                                          controllers.back()) == previous.end();
    nav_->stack = std::move(controllers);
    for (auto& controller : nav_->stack)
        controller->setParentViewController(shared_from_this());
    // The old top is skipped because transition releases it once its disappearance has ended.
    for (auto& controller : previous)
        if (controller != from)
            releaseIfRemoved(controller);
    transition(from, topViewController(), animated, forward);
}

const std::vector<std::shared_ptr<ViewController>>& NavigationController::viewControllers() const {
    return nav_->stack;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return nav_->stack.empty() ? nullptr : nav_->stack.back();
}

bool NavigationController::isNavigationBarHidden() const {
    return nav_->barHidden;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    (void)animated;
    nav_->barHidden = hidden;
    applyBarHidden();
}

std::shared_ptr<View> NavigationController::navigationBar() {
    // Loads the view if needed, since the bar is made in loadView.
    view();
    return nav_->bar;
}

void NavigationController::viewWillAppear(bool animated) {
    // Picks up changes made to the appearance or the top item while off screen.
    updateNavigationBar();
    if (auto top = topViewController())
        top->beginAppearanceTransition(true, animated);
}

void NavigationController::viewDidAppear(bool animated) {
    if (auto top = topViewController()) {
        // The top may have been replaced since viewWillAppear, so it is begun again here to give a
        // new top its start before the end.
        top->beginAppearanceTransition(true, animated);
        top->endAppearanceTransition();
    }
}

void NavigationController::viewWillDisappear(bool animated) {
    if (auto top = topViewController())
        top->beginAppearanceTransition(false, animated);
}

void NavigationController::viewDidDisappear(bool animated) {
    if (auto top = topViewController()) {
        top->beginAppearanceTransition(false, animated);
        top->endAppearanceTransition();
    }
}

void NavigationController::updateNavigationBar() {
    if (!nav_->bar)
        return;
    auto& bar = nav_->bar;
    // The hairline is the one subview that survives a rebuild; the title, items and back button
    // are made or added anew. The loop uses a copy because removal changes the bar's list.
    for (auto subviews = bar->subviews(); auto& subview : subviews)
        if (subview->name() != "navigationBarHairline")
            subview->removeFromSuperview();
    // The appearance may change after the bar was made (the application styles bars after
    // its window shows), so every rebuild reads it again.
    const auto style = NavigationBarStyle::fromAppearance();
    const Color barColor = style.backgroundColor();
    bar->setBackgroundColor(barColor);
    nav_->statusBarBackground->setBackgroundColor(barColor);
    if (auto hairline = bar->findByName("navigationBarHairline"))
        hairline->setHidden(style.flatBackground);
    auto top = topViewController();
    // With an empty stack the bar keeps its colour and hairline but has no title or items.
    if (!top)
        return;
    NavigationItem& item = top->navigationItem();
    std::shared_ptr<View> left;
    // The screen's own left item wins over the back button. The root gets no back button, as there
    // is nothing under it.
    if (item.leftBarButtonItem)
        left = item.leftBarButtonItem->view();
    else if (nav_->stack.size() > 1 && !item.hidesBackButton)
        left = makeBackButton();
    // The band starts at 0 because this bar's view already begins below the status bar. An empty
    // item title falls back to the screen's own title.
    layOutBarContent(*bar, 0, item.title.empty() ? top->title() : item.title, left,
                     item.rightBarButtonItem ? item.rightBarButtonItem->view() : nullptr, style);
}

// Needs at least two screens on the stack, which updateNavigationBar checks; with fewer, the index
// below would wrap around.
std::shared_ptr<View> NavigationController::makeBackButton() {
    const auto& stack = nav_->stack;
    const auto& previous = stack[stack.size() - 2];
    const auto& backItem = previous->navigationItem().backBarButtonItem;
    std::string title = backItem ? backItem->title() : previous->navigationItem().title;
    // The limit applies to a title taken from the previous screen, not to one set through its back
    // item. size() counts bytes, so a letter that takes two in UTF-8 counts twice: 14 bytes are
    // kept, 15 are replaced.
    if (!backItem && (title.empty() || title.size() > 14))
        title = "Geri";
    // A title that is empty or all spaces leaves the arrow alone.
    const bool blank = title.find_first_not_of(' ') == std::string::npos;
    const std::string shown = blank ? "‹" : "‹ " + title;
    // As wide as its title needs (within bounds), so the title is never cut.
    const Font font = Font::system(kBackButtonFontSize);
    // A text 20 wide gives 28 and is raised to 44, one of 60 gives 68, and one of 200 is held at
    // 120.
    const double width = std::clamp(boundingSize(shown, font, 0).width + 8, kMinBackButtonWidth,
                                    kMaxBackButtonWidth);
    auto button = Button::make({0, 0, width, 30}, Button::Type::System);
    button->setName("backButton");
    button->setTitleFont(font);
    button->setTitle(shown);
    button->setTitleColor(NavigationBarAppearance::shared().tintColor);
    // The button hangs in the bar this controller holds, so its action keeps a weak pointer to
    // avoid a cycle.
    std::weak_ptr<ViewController> weak = weak_from_this();
    button->addAction([weak] {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
            self->popViewController(true);
    });
    nav_->backButton = button;
    return button;
}

}  // namespace vlm::ui
