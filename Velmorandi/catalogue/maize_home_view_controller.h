#pragma once

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/view_controller.h"

namespace vlm::catalogue {

// The maize seed catalogue's home ("MaizeSB"): the whole catalogue or one of its three
// product groups, each opening the seed list for that group.
class MaizeHomeViewController : public ui::ViewController {
  public:
    static constexpr const char* kStoryboardIdentifier = "MaizeSB";

    // The scene's four buttons, top to bottom.
    std::shared_ptr<ui::Button> toAllButton;
    std::shared_ptr<ui::Button> pg1Button;
    std::shared_ptr<ui::Button> pg2Button;
    std::shared_ptr<ui::Button> pg3Button;

    void viewDidLoad() override;

    void toAllButtonTapped();  // the whole catalogue: no group
    void pg1Tapped();          // "362"
    void pg2Tapped();          // "363"
    void pg3Tapped();          // "364"
    // Pushes the seed list of the group pgroup (empty: the whole catalogue).
    void open(const std::string& pgroup);

  private:
    void buildButtons();
};

}  // namespace vlm::catalogue
