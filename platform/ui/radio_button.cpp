/*
 * Draws a radio button and keeps at most one selected when a grouped button is selected. Grouped
 * buttons share one list of weak references, through which selecting one clears the others.
 * Selecting from code changes the state silently, while a tap goes through the same path and then
 * runs the actions.
 */
#include "platform/ui/radio_button.h"

#include <QPainter>

#include <algorithm>

#include "platform/ui/view_p.h"

namespace vlm::ui {
namespace {

constexpr double kCircleDiameter = 20;
constexpr double kTitleGap = 8;

using Group = std::vector<std::weak_ptr<RadioButton>>;

}  // namespace

struct RadioButtonImpl : View::Impl {
    std::string title;
    Font font = Font::system(15);
    Color tint = Color::rgb255(0, 122, 255);
    bool selected = false;
    std::vector<std::function<void()>> actions;
    // Shared by the members and null for a button never grouped. The list holds its buttons
    // weakly, since strong references would form a cycle and keep the group alive.
    std::shared_ptr<Group> group;

    void paint(QPainter& painter, const QRectF& bounds) const {
        const double side = std::min(kCircleDiameter, bounds.height());
        // Inset by 1 so the outline is not cut off at the edge. In a 40 high view the side is 20
        // and the circle spans 1 to 19 across and 11 to 29 down; the inner dot, inset by a further
        // 5, is 8 wide.
        const QRectF circle(1, bounds.center().y() - side / 2 + 1, side - 2, side - 2);
        painter.setPen(QPen(toQColor(tint), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(tint));
            painter.drawEllipse(circle.adjusted(side / 4, side / 4, -side / 4, -side / 4));
        }
        if (!title.empty()) {
            painter.setFont(toQFont(font));
            painter.setPen(Qt::black);
            const QRectF area = bounds.adjusted(side + kTitleGap, 0, 0, 0);
            painter.drawText(area, static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter),
                             toQString(title));
        }
    }
};

static RadioButtonImpl& radioImpl(const View& view) {
    // The cast holds because the constructor always passes a RadioButtonImpl to View.
    return static_cast<RadioButtonImpl&>(view.impl());
}

std::shared_ptr<RadioButton> RadioButton::make(Rect frame, const std::string& title) {
    std::shared_ptr<RadioButton> button(new RadioButton());
    button->setFrame(frame);
    button->setTitle(title);
    return button;
}

RadioButton::RadioButton() : View(std::make_unique<RadioButtonImpl>()) {
    auto& state = radioImpl(*this);
    state.tapsAsControl = true;
    state.paintContent = [&state](QPainter& painter, const QRectF& bounds) {
        state.paint(painter, bounds);
    };
}

std::string RadioButton::title() const {
    return radioImpl(*this).title;
}

void RadioButton::setTitle(const std::string& title) {
    radioImpl(*this).title = title;
    impl().update();
}

void RadioButton::setTitleFont(Font font) {
    radioImpl(*this).font = std::move(font);
    impl().update();
}

void RadioButton::setTintColor(Color color) {
    radioImpl(*this).tint = color;
    impl().update();
}

bool RadioButton::isSelected() const {
    return radioImpl(*this).selected;
}

void RadioButton::setSelected(bool selected) {
    auto& state = radioImpl(*this);
    state.selected = selected;
    state.update();
    // Deselecting touches no other button, so a group can be left with none selected.
    if (!selected) {
        return;
    }
    for (const auto& member : groupMembers()) {
        if (member.get() != this) {
            auto& other = radioImpl(*member);
            // Written directly rather than through setSelected, as the others need clearing and no
            // further pass over the group.
            other.selected = false;
            other.update();
        }
    }
}

void RadioButton::group(const std::vector<std::shared_ptr<RadioButton>>& buttons) {
    auto joined = std::make_shared<Group>();
    for (const auto& button : buttons) {
        if (!button) {
            continue;
        }
        // A button leaves its former group before joining, so selecting there no longer affects
        // it. For a button listed twice the former group is already the new one: its first entry
        // is erased and it ends up in the list once. Selections are left as they are.
        if (auto& old = radioImpl(*button).group) {
            std::erase_if(*old, [&](const auto& weak) { return weak.lock() == button; });
        }
        radioImpl(*button).group = joined;
        joined->push_back(button);
    }
}

std::vector<std::shared_ptr<RadioButton>> RadioButton::groupMembers() const {
    std::vector<std::shared_ptr<RadioButton>> members;
    if (const auto& joined = radioImpl(*this).group) {
        for (const auto& weak : *joined) {
            // Buttons that no longer exist are skipped, and the strong references returned keep
            // the rest alive while the caller works on them.
            if (auto member = weak.lock()) {
                members.push_back(std::move(member));
            }
        }
    }
    return members;
}

void RadioButton::addAction(std::function<void()> action) {
    if (action) {
        radioImpl(*this).actions.push_back(std::move(action));
    }
}

// A person's tap: in a group it selects this button (a selected one stays selected);
// alone it toggles. The actions run after the change.
void RadioButton::tap() {
    if (!isUserInteractionEnabled() || !isShownInHierarchy()) {
        return;
    }
    // Counts living members, this one included, so the last survivor of a group toggles like a
    // lone button.
    setSelected(groupMembers().size() > 1 ? true : !isSelected());
    // An action may drop the last outside reference to this button; this one keeps it alive until
    // the loop is done.
    auto keep = weak_from_this().lock();
    // Copied because an action may add another, which could move the vector's storage during the
    // loop. The added one first runs at the next tap.
    const auto actions = radioImpl(*this).actions;
    for (const auto& action : actions) {
        action();
    }
}

}  // namespace vlm::ui
