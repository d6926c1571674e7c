#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace vlm::ui {

// The numeric badge of a bar button (settings as the bell screens set them).
struct BadgeStyle {
    Color background = {1, 0, 0, 1};
    Color textColor = {1, 1, 1, 1};
    Font font = Font::system(12);
    double padding = 6;
    double minSize = 8;
    double originX = 0;  // relative to the button's view
    double originY = 0;
    bool hideWhenZero = true;
    bool animateChange = true;
};

class BarButtonItem {
  public:
    static std::shared_ptr<BarButtonItem> withTitle(const std::string& title,
                                                    std::function<void()> action = nullptr);
    static std::shared_ptr<BarButtonItem> withImage(const Image& image,
                                                    std::function<void()> action = nullptr);
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);

    const std::string& title() const { return title_; }
    const Image& image() const { return image_; }
    std::shared_ptr<View> customView() const { return customView_; }
    // The view that shows the item in the bar (the custom view, or a button made for it).
    std::shared_ptr<View> view();
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    void tap();

    // Badge: an empty text, or "0" when hideWhenZero, hides it; a new value bounces it
    // when animateChange.
    void setBadgeValue(const std::string& value);
    const std::string& badgeValue() const { return badgeValue_; }
    BadgeStyle& badgeStyle() { return badgeStyle_; }
    bool isBadgeVisible() const;
    // The badge's frame in the item's view (the pill), for tests of its size.
    Rect badgeFrame() const;
    std::shared_ptr<Label> badgeLabel() const { return badge_; }

  private:
    BarButtonItem() = default;
    void updateBadge();

    std::string title_;
    Image image_;
    std::shared_ptr<View> customView_;
    std::shared_ptr<View> itemView_;
    std::function<void()> action_;
    std::string badgeValue_;
    BadgeStyle badgeStyle_;
    std::shared_ptr<Label> badge_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // watched by the item's button
};

class NavigationItem {
  public:
    std::string title;
    std::shared_ptr<BarButtonItem> leftBarButtonItem;
    std::shared_ptr<BarButtonItem> rightBarButtonItem;
    // The item whose title the back button of the screens pushed over this one shows; a
    // blank title leaves the arrow alone. None: this screen's title, or "Geri".
    std::shared_ptr<BarButtonItem> backBarButtonItem;
    bool hidesBackButton = false;
};

}  // namespace vlm::ui
