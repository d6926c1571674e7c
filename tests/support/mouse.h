#pragma once

#include <memory>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace vlm::testing {

// A person's mouse over a shown view: the events go, as the window system sends them, to
// the widget under the pointer and up its parents until one takes them; the widget that
// took the press hears the moves and the release. Points are in the view's coordinates.
class Mouse {
  public:
    explicit Mouse(const ui::View& over);

    void press(ui::Point at);
    void moveTo(ui::Point at);
    void release();
    // A press at from, moves in steps to to, and the release there.
    void drag(ui::Point from, ui::Point to, int steps = 4);
    void click(ui::Point at);
    // Turns the wheel over at by notches (positive: towards the content's end), to the widget
    // under the pointer and up its parents until one takes it.
    void wheel(ui::Point at, int notches);
    // A click in the middle of a shown view.
    static void click(const ui::View& view);

  private:
    void send(int type, ui::Point at);

    struct Widgets;  // the view's widget and the one that took the press
    std::shared_ptr<Widgets> widgets_;
    ui::Point last_;
};

}  // namespace vlm::testing
