#pragma once

#include <memory>

#include "Velmorandi/widgets/crop_editor.h"
#include "platform/ui/view.h"

namespace vlm::shell {

// The add-crop editor's views and lists on the sign-in screen (arrFarms is what the
// farmer's registration sends). Outlets of the sign-in screen, made by CropEditorPanels.
struct CropEditorOutlets : widgets::CropEditorOutlets, widgets::CropEditorLists {};

// A part of the sign-in screen: the add-crop editor with its fields kept in a local list.
// Its panels lie full size and hidden over parent; its field collection fills the fields
// step. The editor holds the screen (its delegate) weakly.
class CropEditorPanels {
  public:
    CropEditorPanels(CropEditorOutlets& outlets, const std::shared_ptr<ui::View>& parent,
                     const std::shared_ptr<ui::View>& fieldsStep,
                     std::weak_ptr<widgets::CropEditorDelegate> delegate);

    widgets::CropEditor& editor() const { return *editor_; }

  private:
    std::shared_ptr<widgets::CropEditor> editor_;
};

}  // namespace vlm::shell
