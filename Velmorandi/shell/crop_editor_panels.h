#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace vlm::shell {

// The add-crop editor's panels over the sign-in screen: the editor, the crop list and the
// product list. Outlets of the sign-in screen, made by CropEditorPanels.
struct CropEditorOutlets {
    std::shared_ptr<ui::View> viewNewProduce;
    std::shared_ptr<ui::View> viewPlant;
    std::shared_ptr<ui::View> viewProduct;
};

// A part of the sign-in screen: builds the editor's panels, full-screen and hidden, into the
// screen's outlets. The editor's views and actions join here as a delegate, as the sign-in
// steps' part does.
class CropEditorPanels {
  public:
    CropEditorPanels(CropEditorOutlets& outlets, const std::shared_ptr<ui::View>& parent);
};

}  // namespace vlm::shell
