/*
 * Declares an on/off control, created through make, that takes action callbacks and overrides the
 * view's tap.
 */
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/view.h"

namespace vlm::ui {

class Switch : public View {
  public:
    static std::shared_ptr<Switch> make(Rect frame = {});
    bool isOn() const;
    void setOn(bool on);
    void addAction(std::function<void()> action);
    void tap() override;

  protected:
    Switch();
};

}  // namespace vlm::ui
