#pragma once

#include <memory>

#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace vlm::farm {

// A small card of one crop-protection product: its logo and its name in a thin grey frame,
// with a close button. Whoever presents it sets dictProduct (`name`, `image`) first.
class ProductViewController : public ui::ViewController {
  public:
    json::Json dictProduct = json::Json::object();

    std::shared_ptr<ui::View> viewProduct;
    std::shared_ptr<ui::ImageView> imageLogo;
    std::shared_ptr<ui::Label> labelName;
    std::shared_ptr<ui::Button> btnClose;

    void viewDidLoad() override;

    // Dismisses the card, animated.
    void closeView();

  private:
    void buildCard();
};

}  // namespace vlm::farm
