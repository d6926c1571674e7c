#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/bar_button_item.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view.h"

namespace vlm::ui {

class NavigationBar;

enum class BarPosition { Any, Bottom, Top, TopAttached };

// Tells a bar where it sits (a screen's own bar answers TopAttached to reach under the
// status bar).
class BarPositioningDelegate {
  public:
    virtual ~BarPositioningDelegate() = default;
    virtual BarPosition positionForBar(NavigationBar& bar) {
        (void)bar;
        return BarPosition::Any;
    }
};

// How a bar is drawn: taken from NavigationBarAppearance::shared() when the bar is made.
struct NavigationBarStyle {
    bool flatBackground = false;  // no hairline under the bar
    std::optional<Color> barTintColor;
    Color tintColor;
    Color titleColor;
    Font titleFont;
    static NavigationBarStyle fromAppearance();
    Color backgroundColor() const;
};

// Lays out a bar's title and its left and right item views in the band of the bar's height
// that starts at top. Shared by the navigation controller's bar and NavigationBar, so both
// look alike. The title label is named "navigationTitle".
void layOutBarContent(View& bar, double top, const std::string& title,
                      const std::shared_ptr<View>& left, const std::shared_ptr<View>& right,
                      const NavigationBarStyle& style);

// A stand-alone navigation bar: a screen's own bar outside a navigation controller, with
// one top item (title, left and right bar button items) drawn like the navigation
// controller's bar. A bar whose delegate answers TopAttached grows up to the top of its
// superview, so its background also lies under the status bar; its items stay in the band
// of the frame it was given.
class NavigationBar : public View {
  public:
    static std::shared_ptr<NavigationBar> make(Rect frame);

    NavigationItem& topItem() { return topItem_; }
    // Call after changing topItem() or style() so the bar shows them.
    void itemsDidChange();

    NavigationBarStyle& style() { return style_; }

    void setDelegate(std::weak_ptr<BarPositioningDelegate> delegate);
    BarPosition barPosition();

    // The shown title ("" before any).
    std::string shownTitle() const;

    void layoutSubviews() override;

  private:
    NavigationBar() = default;
    void attachToTopWhenAsked();

    NavigationItem topItem_;
    NavigationBarStyle style_ = NavigationBarStyle::fromAppearance();
    std::weak_ptr<BarPositioningDelegate> delegate_;
    double contentTop_ = 0;  // the items' band, from the bar's top
};

}  // namespace vlm::ui
