/*
 * Turns points in a view's coordinates into Qt mouse and wheel events for the widgets of its
 * window. Press, move and release share one path, which remembers the widget that took the press
 * and the last point, so a release needs no position. Wheel events look up their target anew each
 * time and leave that state alone.
 */
#include "tests/support/mouse.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include "platform/ui/scroll_view_p.h"
#include "platform/ui/view_p.h"

namespace vlm::testing {

// QPointer turns null when its widget is destroyed, so a handler that deletes a widget in the
// middle of a gesture leaves no dangling pointer here.
struct Mouse::Widgets {
    QPointer<QWidget> over;
    QPointer<QWidget> grabbed;
};

Mouse::Mouse(const ui::View& over) : widgets_(std::make_shared<Widgets>()) {
    widgets_->over = over.impl().widget();
}

void Mouse::send(int type, ui::Point at) {
    QPointer<QWidget>& over = widgets_->over;
    QPointer<QWidget>& grabbed = widgets_->grabbed;
    if (!over)
        return;
    QWidget* window = over->window();
    const QPointF inWindow = over->mapTo(window, QPointF(at.x, at.y));
    // A press picks the widget under the pointer, and later events stay with it even when the
    // pointer leaves it. Without a live grabbed widget, a move or release picks one the same way;
    // the window stands in where no child lies.
    if (type == QEvent::MouseButtonPress || !grabbed) {
        QWidget* under = window->childAt(inWindow.toPoint());
        grabbed = under ? under : window;
    }
    const QPointF local = grabbed->mapFrom(window, inWindow);
    const QPointF global = window->mapToGlobal(inWindow);
    const bool pressing = type != QEvent::MouseButtonRelease;
    // Qt wants the button that caused the event, none for a move, apart from the buttons held
    // afterwards, none for a release. Every move therefore counts as a drag with the left button
    // down.
    QMouseEvent event(static_cast<QEvent::Type>(type), local, inWindow, global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      pressing ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grabbed, &event);
    last_ = at;
}

void Mouse::press(ui::Point at) {
    send(QEvent::MouseButtonPress, at);
}

void Mouse::moveTo(ui::Point at) {
    send(QEvent::MouseMove, at);
}

void Mouse::release() {
    send(QEvent::MouseButtonRelease, last_);
    // Cleared so that the next gesture cannot reach the widget of this one.
    widgets_->grabbed = nullptr;
}

void Mouse::drag(ui::Point from, ui::Point to, int steps) {
    press(from);
    for (int step = 1; step <= steps; ++step) {
        // From x 0 to 100 in 4 steps, the moves land on 25, 50, 75 and 100, so the release falls
        // exactly on the end point.
        const double share = static_cast<double>(step) / steps;
        moveTo({from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share});
    }
    release();
}

// Qt hands a wheel event made here to its receiver alone; the window system's goes up the
// parents until one takes it, as deliverWheel does.
void Mouse::wheel(ui::Point at, int notches) {
    if (!widgets_->over)
        return;
    QWidget* window = widgets_->over->window();
    const QPointF inWindow = widgets_->over->mapTo(window, QPointF(at.x, at.y));
    QWidget* under = window->childAt(inWindow.toPoint());
    QWidget* target = under ? under : window;
    // Qt counts 120 units a notch and takes negative values as scrolling towards the end, hence
    // the sign: 2 notches give -240.
    const QWheelEvent wheel(target->mapFrom(window, inWindow), window->mapToGlobal(inWindow),
                            QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
    ui::deliverWheel(target, wheel);
}

void Mouse::click(ui::Point at) {
    press(at);
    release();
}

void Mouse::click(const ui::View& view) {
    const ui::Rect box = view.bounds();
    // The middle is in the view's own coordinates: a 200 by 40 view is clicked at (100, 20).
    Mouse(view).click({box.width / 2, box.height / 2});
}

}  // namespace vlm::testing
