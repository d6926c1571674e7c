#pragma once

#include <functional>
#include <optional>

#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_controller.h"

namespace vlm::catalogue {

// Bar colours of one screen, in force only while it is on screen: the application's bar
// appearance is shared by every bar, so a screen that changes it gives the colours it found
// back when it goes, and the screens shown after it keep their own.
class BarAppearanceScope {
  public:
    using Change = std::function<void(ui::NavigationBarAppearance&)>;

    // viewWillAppear: remembers the appearance in force and applies change to it.
    void enter(ui::ViewController& screen, const Change& change);
    // viewWillDisappear: gives the remembered appearance back.
    void leave(ui::ViewController& screen);

  private:
    std::optional<ui::NavigationBarAppearance> before_;
};

}  // namespace vlm::catalogue
