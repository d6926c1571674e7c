
/*
 * Runs the life of a screen: its view is made on first use, appearance callbacks go out in
 * begin/end pairs, and one controller can be presented over another and dismissed again.
 * Presenting and dismissing first resolve to the outermost parent, link or unlink the two
 * controllers, move their views in the window and begin the transitions. A delayed block then ends
 * those transitions and calls the completion. The links, the remembered place of a covered view
 * and the appearance state sit in Impl, and much of the code depends on their being updated before
 * callbacks run.
 */
#include "platform/ui/view_controller.h"
#include <algorithm>
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/animation_p.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/view_controller_p.h"
#include "platform/ui/view_p.h"
#include "platform/ui/window.h"

namespace vlm::ui {

namespace {

// beginAppearanceTransition() enters the -ing states and endAppearanceTransition() settles them. A
// begin in the opposite direction may turn a half-done transition around, so Appearing can go
// straight to Disappearing.
enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

std::string describe(const ViewController& controller) {
    const auto& identifier = controller.storyboardIdentifier();
    return identifier.empty() ? std::string("a view controller") : "'" + identifier + "'";
}

// The window that shows view, if any.
std::shared_ptr<Window> windowOf(const std::shared_ptr<View>& view) {
    auto root = view;
    while (root && root->superview())
        root = root->superview();
    return std::dynamic_pointer_cast<Window>(root);
}

// A presentation comes up from the bottom, or fades in when its style asks for it.
void movePresentedViewIn(const ViewController& controller, View& view) {
    // Only the starting look is changed here. The view already has its final frame, so a view 800
    // high at y 0 starts from y 800 and ends at 0.
    View::Presentation from = view.presentation();
    if (controller.modalTransitionStyle == ModalTransitionStyle::CrossDissolve) {
        from.alpha = 0;
        animateFrom(view, AnimatedProperty::Alpha, from, kTransitionDuration);
    } else {
        from.frame.y += from.frame.height;
        animateFrom(view, AnimatedProperty::Frame, from, kTransitionDuration);
    }
}

// A dismissed presentation leaves the hierarchy at once; its last look goes down, or fades.
void movePresentedViewOut(const ViewController& controller, QWidget* parent, const QPixmap& look,
                          const QRect& box) {
    // What moves is a picture, because the real view has already been removed. A box at y 0 and
    // 800 high ends at y 800; with a cross dissolve the box stays put and the last value falls
    // from 1 to 0.
    const bool fades = controller.modalTransitionStyle == ModalTransitionStyle::CrossDissolve;
    runSnapshot(parent, nullptr,
                {look, box, fades ? box : box.translated(0, box.height()), 1, fades ? 0.0 : 1.0},
                kTransitionDuration);
}

}  // namespace

// Zero still goes through dispatchAfter in the callers, so transitions with and without animation
// end along the same path.
foundation::Duration transitionDuration(bool animated) {
    return animated ? kTransitionDuration : foundation::Duration{0};
}

std::shared_ptr<View> ContainerView::make(Rect frame, std::function<void()> onLayout) {
    // The constructor is private, which rules out make_shared. The callback is stored after
    // setFrame(), so a layout caused by the first frame finds it empty and does not reach a
    // controller that is still building its view.
    auto view = std::shared_ptr<ContainerView>(new ContainerView());
    view->setFrame(frame);
    view->onLayout_ = std::move(onLayout);
    return view;
}

void ContainerView::layoutSubviews() {
    if (onLayout_)
        onLayout_();
}

struct ViewController::Impl {
    std::shared_ptr<View> view;
    // True while loadView() runs, so a view() call from inside it returns what is set so far,
    // possibly null, instead of recursing.
    bool loading = false;
    std::string storyboardIdentifier;
    std::shared_ptr<Storyboard> storyboard;
    std::string title;
    NavigationItem navigationItem;
    std::weak_ptr<ViewController> parent;
    // The presenter owns what it presents, while the link back is weak; two strong links would
    // keep both alive forever.
    std::shared_ptr<ViewController> presented;
    std::weak_ptr<ViewController> presenting;
    std::weak_ptr<View> coveredIn;  // where the view was before a presentation covered it
    std::size_t coveredIndex = 0;
    Appearance appearance = Appearance::Disappeared;
    // Kept from begin to end, so the "did" callback gets the same flag as its "will" callback.
    bool transitionAnimated = false;
};

ViewController::ViewController() : impl_(std::make_unique<Impl>()) {}

ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view() {
    if (!impl_->view && !impl_->loading) {
        impl_->loading = true;
        loadView();
        // An overridden loadView() may leave no view; a plain one then stands in, since
        // watchLayout() dereferences it.
        if (!impl_->view)
            impl_->view = View::make(Screen::main().bounds());
        impl_->loading = false;
        // The view is set and watched before viewDidLoad(), so that method can call view() freely
        // and size changes it makes are already heard.
        watchLayout();
        viewDidLoad();
    }
    return impl_->view;
}

// The controller hears of every size change of its view, after the view's own layout.
void ViewController::watchLayout() {
    auto& state = impl_->view->impl();
    // The view is owned by this controller, so a strong pointer in its callback would form a
    // cycle. weak_from_this() is empty until a shared_ptr holds the controller, so the first
    // view() call must not come from a constructor.
    std::weak_ptr<ViewController> weak = weak_from_this();
    state.onResize = [weak, previous = std::move(state.onResize)] {
        if (previous)
            previous();
        if (auto self = weak.lock())
            self->viewDidLayoutSubviews();
    };
}

bool ViewController::isViewLoaded() const {
    return impl_->view != nullptr;
}

void ViewController::loadView() {
    impl_->view = View::make(Screen::main().bounds());
    impl_->view->setBackgroundColor(Color::whiteColor());
}

void ViewController::setView(std::shared_ptr<View> view) {
    impl_->view = std::move(view);
}

const std::string& ViewController::storyboardIdentifier() const {
    return impl_->storyboardIdentifier;
}

std::shared_ptr<Storyboard> ViewController::storyboard() const {
    return impl_->storyboard;
}

std::string ViewController::title() const {
    return impl_->title;
}

// Overwrites the navigation item's title as well; a title set directly on the item does not come
// back through title().
void ViewController::setTitle(const std::string& title) {
    impl_->title = title;
    impl_->navigationItem.title = title;
    if (auto navigation = navigationController())
        navigation->updateNavigationBar();
}

NavigationItem& ViewController::navigationItem() {
    return impl_->navigationItem;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller does not find itself, and the
    // nearest one wins. Presentation links are not followed.
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController())
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(parent))
            return navigation;
    return nullptr;
}

std::shared_ptr<SideMenuViewController> ViewController::sideMenuViewController() const {
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController())
        if (auto menu = std::dynamic_pointer_cast<SideMenuViewController>(parent))
            return menu;
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::parentViewController() const {
    return impl_->parent.lock();
}

void ViewController::setParentViewController(const std::shared_ptr<ViewController>& parent) {
    // Held weakly: the container has to own its children itself. No appearance callback is sent
    // from here.
    impl_->parent = parent;
}

// Presentation goes to the outermost container, as on the phone when no controller defines
// its own presentation context.
std::shared_ptr<ViewController> ViewController::presentationContext() {
    // A screen in a navigation controller inside a side menu resolves to the side menu; a
    // controller without a parent is its own context. shared_from_this() throws if no shared_ptr
    // holds the controller.
    auto context = shared_from_this();
    while (auto parent = context->parentViewController())
        context = parent;
    return context;
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller,
                                           bool animated, std::function<void()> completion) {
    if (!controller)
        return;
    // Every refusal below comes before any state is changed, and a refused presentation does not
    // call its completion.
    auto presenter = presentationContext();
    if (auto current = presenter->impl_->presented) {
        foundation::log("Attempt to present " + describe(*controller) + " on " +
                        describe(*presenter) + " which is already presenting " +
                        describe(*current));
        return;
    }
    if (controller->presentingViewController() || controller->parentViewController()) {
        foundation::log("Attempt to present " + describe(*controller) +
                        " which is already shown elsewhere");
        return;
    }
    auto window = windowOf(presenter->view());
    if (!window) {
        foundation::log("Attempt to present " + describe(*controller) + " on " +
                        describe(*presenter) + " whose view is not in the window hierarchy");
        return;
    }
    // Linked before controller->view() may load the view, so viewDidLoad() can already ask for the
    // presenting controller.
    presenter->impl_->presented = controller;
    controller->impl_->presenting = presenter;
    // An OverFullScreen presentation leaves the presenter in the window, so it gets no
    // disappearance callbacks. The value is captured below so that begin and end agree even if the
    // style changes meanwhile.
    const bool coversPresenter =
        controller->modalPresentationStyle != ModalPresentationStyle::OverFullScreen;
    auto presentedView = controller->view();
    presentedView->setFrame(window->bounds());
    window->addSubview(presentedView);
    if (animated)
        movePresentedViewIn(*controller, *presentedView);
    if (coversPresenter)
        presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    // The block holds both controllers strongly, so they live until their transitions have ended.
    foundation::dispatchAfter(transitionDuration(animated), [presenter, controller, coversPresenter,
                                                             completion = std::move(completion)] {
        controller->endAppearanceTransition();
        if (coversPresenter) {
            presenter->endAppearanceTransition();
            // The presentation may have been dismissed during the delay. If it starts at 0 and is
            // dismissed at 100, the block at 300 finds another value here and leaves the
            // presenter's view in the window.
            if (presenter->impl_->presented == controller)
                presenter->takeViewOffScreen();
        }
        if (completion)
            completion();
    });
}

// Under a full-screen presentation the presenter's view leaves the window, as on the phone;
// it goes back to its place when the presentation is dismissed.
void ViewController::takeViewOffScreen() {
    auto parent = impl_->view ? impl_->view->superview() : nullptr;
    if (!parent)
        return;
    const auto& siblings = parent->subviews();
    // The index must be taken before the removal: in A, this view, B it is 1, which puts the view
    // back between the two.
    impl_->coveredIndex = static_cast<std::size_t>(
        std::find(siblings.begin(), siblings.end(), impl_->view) - siblings.begin());
    impl_->coveredIn = parent;
    impl_->view->removeFromSuperview();
}

void ViewController::putViewBackOnScreen() {
    auto parent = impl_->coveredIn.lock();
    // The remembered place is used once. It is empty if the view was never taken off, and then
    // nothing is inserted; a view that has since gained another superview is left there.
    impl_->coveredIn.reset();
    if (parent && impl_->view && !impl_->view->superview())
        parent->insertSubview(impl_->view, impl_->coveredIndex);
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    auto self = shared_from_this();
    auto context = presentationContext();
    // The forwarding ends after one step, because the presenter does have a presented controller.
    // If there is neither a presented nor a presenting controller, the call does nothing and drops
    // the completion.
    if (!context->impl_->presented) {
        // Asked of the presented controller (or a child of it): its presenter dismisses it.
        if (auto presenter = context->impl_->presenting.lock()) {
            presenter->dismissViewController(animated, std::move(completion));
        }
        return;
    }
    auto presented = context->impl_->presented;
    // With A presenting B and B presenting C, C goes first and without animation. That also
    // returns B's covered view to the window, where the picture of it can be taken below.
    if (presented->impl_->presented)
        presented->dismissViewController(false);
    // Both links go before the callbacks, which therefore see the dismissal as done. The local
    // pointer keeps the presented controller alive from here on.
    context->impl_->presented.reset();
    presented->impl_->presenting.reset();
    const bool coversPresenter =
        presented->modalPresentationStyle != ModalPresentationStyle::OverFullScreen;
    presented->beginAppearanceTransition(false, animated);
    if (coversPresenter)
        context->beginAppearanceTransition(true, animated);
    // Parent, picture and geometry must be read while the widget is still in the window; removal
    // takes it out of its parent.
    QWidget* leaving = presented->view()->impl().widget();
    QPointer<QWidget> parent = leaving ? leaving->parentWidget() : nullptr;
    const QPixmap look = animated && parent ? snapshotOf(leaving) : QPixmap();
    const QRect box = leaving ? leaving->geometry() : QRect();
    // Goes back while the presented view is still there, so the siblings match those the index was
    // counted among and the presenter lands beneath it.
    context->putViewBackOnScreen();
    presented->view()->removeFromSuperview();
    if (!look.isNull())
        movePresentedViewOut(*presented, parent, look, box);
    foundation::dispatchAfter(transitionDuration(animated), [context, presented, coversPresenter,
                                                             completion = std::move(completion)] {
        presented->endAppearanceTransition();
        if (coversPresenter)
            context->endAppearanceTransition();
        if (completion)
            completion();
    });
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    // The cast is needed because presentationContext() is not const. A child gets the answer of
    // its outermost container.
    auto self = std::const_pointer_cast<ViewController>(shared_from_this());
    return self->presentationContext()->impl_->presented;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    auto self = std::const_pointer_cast<ViewController>(shared_from_this());
    return self->presentationContext()->impl_->presenting.lock();
}

// Sets one side of the link, on this controller itself rather than on its presentation context;
// the caller must keep the other side in step.
void ViewController::setPresentingViewController(
    const std::shared_ptr<ViewController>& presenting) {
    impl_->presenting = presenting;
}

void ViewController::setPresentedViewController(const std::shared_ptr<ViewController>& presented) {
    impl_->presented = presented;
}

void ViewController::performSegue(const std::string& identifier, const void* sender) {
    auto storyboard = impl_->storyboard;
    if (!storyboard) {
        // A controller made in code has no segues: a programming error, as on the phone.
        std::fprintf(stderr, "%s has no segue with identifier '%s'\n", describe(*this).c_str(),
                     identifier.c_str());
        std::abort();
    }
    storyboard->performSegue(shared_from_this(), identifier, sender);
}

bool ViewController::isVisible() const {
    return impl_->appearance == Appearance::Appeared;
}

// Repeated begins in the same direction are ignored. The state changes before the callback, so
// isAppearingOrVisible() is already true in viewWillAppear() and already false in
// viewWillDisappear().
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    const auto state = impl_->appearance;
    if (appearing) {
        if (state == Appearance::Appeared || state == Appearance::Appearing)
            return;
        // Loads the view if needed, so that viewDidLoad() comes before viewWillAppear().
        view();
        impl_->appearance = Appearance::Appearing;
        impl_->transitionAnimated = animated;
        viewWillAppear(animated);
        // Sent by hand because a view whose size does not change would not report a layout.
        viewDidLayoutSubviews();
    } else {
        if (state == Appearance::Disappeared || state == Appearance::Disappearing)
            return;
        impl_->appearance = Appearance::Disappearing;
        impl_->transitionAnimated = animated;
        viewWillDisappear(animated);
    }
}

// Finishes whichever direction was begun last; in a settled state it does nothing, so a surplus
// end sends no second callback.
void ViewController::endAppearanceTransition() {
    if (impl_->appearance == Appearance::Appearing) {
        impl_->appearance = Appearance::Appeared;
        viewDidAppear(impl_->transitionAnimated);
    } else if (impl_->appearance == Appearance::Disappearing) {
        impl_->appearance = Appearance::Disappeared;
        viewDidDisappear(impl_->transitionAnimated);
    }
}

bool ViewController::isAppearingOrVisible() const {
    return impl_->appearance == Appearance::Appearing || impl_->appearance == Appearance::Appeared;
}

void ViewController::setStoryboardInfo(const std::string& identifier,
                                       std::shared_ptr<Storyboard> storyboard) {
    impl_->storyboardIdentifier = identifier;
    impl_->storyboard = std::move(storyboard);
}

// NavigationBarAppearance.

NavigationBarAppearance& NavigationBarAppearance::shared() {
    // Created on first use and shared from then on, so a change made through the reference is seen
    // by every later reader.
    static NavigationBarAppearance appearance;
    return appearance;
}

}  // namespace vlm::ui
