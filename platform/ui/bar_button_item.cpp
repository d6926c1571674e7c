/*
 * Builds the view that shows a bar item and keeps a badge on it. The view is made on first demand
 * and then kept: the custom view if there is one, else a button sized to the title that calls
 * tap(). setBadgeValue leads to updateBadge, which creates, fills, sizes or hides the badge label
 * inside that same view.
 */
#include "platform/ui/bar_button_item.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include <algorithm>

namespace vlm::ui {

namespace {

constexpr double kItemHeight = 30;

}  // namespace

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(const std::string& title,
                                                        std::function<void()> action) {
    // The constructor is private, so make_shared could not reach it.
    auto item = std::shared_ptr<BarButtonItem>(new BarButtonItem());
    item->title_ = title;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(const Image& image,
                                                        std::function<void()> action) {
    auto item = std::shared_ptr<BarButtonItem>(new BarButtonItem());
    item->image_ = image;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::shared_ptr<BarButtonItem>(new BarButtonItem());
    item->customView_ = std::move(view);
    return item;
}

std::shared_ptr<View> BarButtonItem::view() {
    if (customView_)
        return customView_;
    if (!itemView_) {
        auto button = Button::make({}, Button::Type::System);
        double width = kItemHeight;
        if (!title_.empty()) {
            button->setTitle(title_);
            auto measure = Label::make();
            measure->setFont(Font::system(15));
            measure->setText(title_);
            // The title gets 16 points of side room but no less than 30 in total: a title 40 wide
            // gives 56, one 10 wide gives 30.
            width = std::max(width, measure->intrinsicContentSize().width + 16);
        }
        if (!image_.isEmpty())
            button->setImage(image_);
        button->setFrame({0, 0, width, kItemHeight});
        // The button may outlive the item inside a bar that was not rebuilt yet.
        std::weak_ptr<int> alive = alive_;
        // Capturing a shared pointer to the item would form a cycle, as the item owns the button.
        button->addAction([this, alive] {
            if (alive.lock())
                tap();
        });
        itemView_ = button;
    }
    return itemView_;
}

void BarButtonItem::tap() {
    // The copy keeps the function alive while it runs, even if it calls setAction.
    if (auto action = action_)
        action();
}

void BarButtonItem::setBadgeValue(const std::string& value) {
    const bool changed = value != badgeValue_;
    badgeValue_ = value;
    // Taken before the update, so a badge that just appears does not bounce; only a change from
    // one shown value to another does.
    const bool wasVisible = isBadgeVisible();
    updateBadge();
    if (changed && wasVisible && isBadgeVisible() && badgeStyle_.animateChange)
        badge_->bounce();
}

bool BarButtonItem::isBadgeVisible() const {
    return badge_ && !badge_->isHidden();
}

Rect BarButtonItem::badgeFrame() const {
    return badge_ ? badge_->frame() : Rect{};
}

// Reads badgeStyle_ afresh, so a style edited through badgeStyle() shows at the next
// setBadgeValue.
void BarButtonItem::updateBadge() {
    const bool hide = badgeValue_.empty() || (badgeStyle_.hideWhenZero && badgeValue_ == "0");
    if (hide) {
        if (badge_)
            badge_->setHidden(true);
        return;
    }
    if (!badge_) {
        badge_ = Label::make();
        badge_->setName("badge");
        badge_->setTextAlignment(TextAlignment::Center);
        view()->addSubview(badge_);
    }
    badge_->setText(badgeValue_);
    badge_->setFont(badgeStyle_.font);
    badge_->setTextColor(badgeStyle_.textColor);
    badge_->setBackgroundColor(badgeStyle_.background);
    // A pill: at least as wide as it is high.
    const Size text = badge_->intrinsicContentSize();
    const double height = std::max(text.height, badgeStyle_.minSize);
    // With the default style, a text of 7 by 14 gives a frame of 20 by 20 and radius 10, a circle;
    // a text 22 wide gives 28 by 20.
    const double width = std::max(text.width, height);
    badge_->setFrame({badgeStyle_.originX, badgeStyle_.originY, width + badgeStyle_.padding,
                      height + badgeStyle_.padding});
    badge_->layer().cornerRadius = (height + badgeStyle_.padding) / 2;
    badge_->layer().masksToBounds = true;
    badge_->layerDidChange();
    badge_->setHidden(false);
    view()->bringSubviewToFront(badge_);
}

}  // namespace vlm::ui
