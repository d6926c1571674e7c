#pragma once

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace vlm::catalogue {

// "MaizeDetailSB" until the seed product detail exists: takes the product's id, as that
// screen will, and shows its title.
class SeedDetailPlaceholderViewController : public ui::ViewController {
  public:
    std::string id;  // the product's id in decimal; set before the view loads

    std::shared_ptr<ui::Label> lblTitle;

    SeedDetailPlaceholderViewController();
    void viewDidLoad() override;
};

}  // namespace vlm::catalogue
