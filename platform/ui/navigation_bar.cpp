/*
 * Builds the content of a navigation bar: a centred title with an optional item view on each side,
 * plus a stand-alone bar view that uses it. The bar keeps no title or item views of its own to
 * update; each rebuild throws its subviews away and makes them again from the top item and the
 * style. A layout pass runs the same rebuild. The shown title is read back from the label, found
 * by its name.
 */
#include "platform/ui/navigation_bar.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_controller.h"

namespace vlm::ui {

namespace {

constexpr double kItemMargin = 8;
constexpr double kTitleInset = 60;
constexpr unsigned kFlexibleWidth = 2;
constexpr unsigned kFlexibleTopMargin = 8;
const Color kDefaultBarColor = Color::rgb255(247, 247, 247);

void placeItem(View& bar, double top, const std::shared_ptr<View>& item, bool left) {
    Rect frame = item->frame();
    // An item without a size yet gets 30 by 30, which in a band of 44 sits 7 below its top.
    if (frame.width <= 0 || frame.height <= 0)
        frame.width = frame.height = 30;
    frame.y = top + (NavigationController::kBarHeight - frame.height) / 2;
    frame.x = left ? kItemMargin : bar.frame().width - kItemMargin - frame.width;
    item->setFrame(frame);
    bar.addSubview(item);
}

}  // namespace

NavigationBarStyle NavigationBarStyle::fromAppearance() {
    const auto& appearance = NavigationBarAppearance::shared();
    return {appearance.flatBackground, appearance.barTintColor, appearance.tintColor,
            appearance.titleColor, appearance.titleFont};
}

Color NavigationBarStyle::backgroundColor() const {
    return barTintColor.value_or(kDefaultBarColor);
}

void layOutBarContent(View& bar, double top, const std::string& title,
                      const std::shared_ptr<View>& left, const std::shared_ptr<View>& right,
                      const NavigationBarStyle& style) {
    // The title stays centred and clear of the items on both sides.
    double inset = kTitleInset;
    // Both sides take the inset of the wider item, or the title would leave the centre. An item 80
    // wide gives 8 + 80 + 4 = 92, so a bar 320 wide leaves 136 for the title.
    for (const auto& item : {left, right})
        if (item)
            inset = std::max(inset, kItemMargin + item->frame().width + 4);
    auto label = Label::make({inset, top, std::max(0.0, bar.frame().width - 2 * inset),
                              NavigationController::kBarHeight});
    label->setName("navigationTitle");
    label->setText(title);
    label->setFont(style.titleFont);
    label->setTextColor(style.titleColor);
    label->setTextAlignment(TextAlignment::Center);
    label->setAdjustsFontSizeToFitWidth(true);  // a long title shrinks, never runs under items
    label->setMinimumScaleFactor(0.6);
    bar.addSubview(label);
    if (left)
        placeItem(bar, top, left, true);
    if (right)
        placeItem(bar, top, right, false);
}

std::shared_ptr<NavigationBar> NavigationBar::make(Rect frame) {
    auto bar = std::shared_ptr<NavigationBar>(new NavigationBar());
    bar->setFrame(frame);
    bar->setName("navigationBar");
    bar->setAutoresizingMask(kFlexibleWidth);
    bar->itemsDidChange();
    return bar;
}

void NavigationBar::itemsDidChange() {
    // The loop walks a copy of the list, because removing a subview changes the bar's own.
    for (auto subviews = this->subviews(); auto& subview : subviews)
        subview->removeFromSuperview();
    setBackgroundColor(style_.backgroundColor());
    auto hairline = View::make({0, frame().height - 0.5, frame().width, 0.5});
    hairline->setName("navigationBarHairline");
    hairline->setBackgroundColor(Color::white(0.7));
    hairline->setAutoresizingMask(kFlexibleWidth | kFlexibleTopMargin);
    hairline->setHidden(style_.flatBackground);
    addSubview(hairline);
    auto left = topItem_.leftBarButtonItem ? topItem_.leftBarButtonItem->view() : nullptr;
    auto right = topItem_.rightBarButtonItem ? topItem_.rightBarButtonItem->view() : nullptr;
    // A missing item casts to null and is skipped, as is an item view that is not a Button; such a
    // view keeps its own colours.
    for (const auto& item : {left, right})
        if (auto button = std::dynamic_pointer_cast<Button>(item))
            button->setTitleColor(style_.tintColor);
    layOutBarContent(*this, contentTop_, topItem_.title, left, right, style_);
}

void NavigationBar::setDelegate(std::weak_ptr<BarPositioningDelegate> delegate) {
    delegate_ = std::move(delegate);
    // The delegate is asked here and not on later layouts, so the bar needs its frame before its
    // delegate.
    attachToTopWhenAsked();
}

BarPosition NavigationBar::barPosition() {
    auto delegate = delegate_.lock();
    return delegate ? delegate->positionForBar(*this) : BarPosition::Any;
}

std::string NavigationBar::shownTitle() const {
    auto label = std::dynamic_pointer_cast<Label>(findByName("navigationTitle"));
    return label ? label->text() : "";
}

// The title's width and the right item's place are computed from the bar's width, so a new size
// needs a rebuild.
void NavigationBar::layoutSubviews() {
    itemsDidChange();
}

// The items keep the band they had; the background grows over the space above the bar.
void NavigationBar::attachToTopWhenAsked() {
    Rect shown = frame();
    if (barPosition() != BarPosition::TopAttached || shown.y <= 0)
        return;
    // A frame at y 20, 44 high, becomes y 0, 64 high, with the band starting at 20. With y now 0,
    // asking again returns early and cannot grow the bar twice.
    contentTop_ += shown.y;
    shown.height += shown.y;
    shown.y = 0;
    setFrame(shown);
    itemsDidChange();
}

}  // namespace vlm::ui
