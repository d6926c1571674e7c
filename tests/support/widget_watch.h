#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace vlm::testing {

// Watches the widget behind a view, past the view's own end: whether it still exists, and
// how many times it has been painted since the watch began.
class WidgetWatch {
  public:
    explicit WidgetWatch(const ui::View& view);
    ~WidgetWatch();
    WidgetWatch(const WidgetWatch&) = delete;
    WidgetWatch& operator=(const WidgetWatch&) = delete;

    bool alive() const;
    int paints() const;

  private:
    class Watcher;
    std::unique_ptr<Watcher> watcher_;
};

}  // namespace vlm::testing
