#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace vlm::testing {

// Watches the widget behind a view past the view's own end: whether it still exists.
class WidgetWatch {
  public:
    explicit WidgetWatch(const ui::View& view);
    ~WidgetWatch();
    WidgetWatch(const WidgetWatch&) = delete;
    WidgetWatch& operator=(const WidgetWatch&) = delete;

    bool alive() const;

  private:
    struct Pointer;
    std::unique_ptr<Pointer> pointer_;
};

}  // namespace vlm::testing
