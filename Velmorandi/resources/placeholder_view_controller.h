#pragma once

#include <memory>
#include <string>

#include "Velmorandi/widgets/notification_bell.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace vlm::resources {

// A scene whose screen is not built yet: its title in the navigation bar and in the
// middle of the view, and the menu button that opens the side menu.
class PlaceholderViewController : public ui::ViewController {
  public:
    explicit PlaceholderViewController(std::string title);

    std::shared_ptr<ui::Label> lblTitle;

    void viewDidLoad() override;
    // The menu button.
    void openMenu();

  private:
    std::string placeholderTitle_;
};

}  // namespace vlm::resources
