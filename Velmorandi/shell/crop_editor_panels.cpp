/*
 * Builds the add-crop editor on outlets that belong to the sign-in screen, then places its field
 * collection in the fields step.
 */
#include "Velmorandi/shell/crop_editor_panels.h"

#include <utility>

namespace vlm::shell {

CropEditorPanels::CropEditorPanels(CropEditorOutlets& outlets,
                                   const std::shared_ptr<ui::View>& parent,
                                   const std::shared_ptr<ui::View>& fieldsStep,
                                   std::weak_ptr<widgets::CropEditorDelegate> delegate)
    : editor_(widgets::CropEditor::make(outlets, outlets,
                                        widgets::CropEditorConfiguration::signInScreen(), parent,
                                        std::move(delegate))) {
    editor_->buildFieldCollection(fieldsStep, fieldsStep->bounds());
    // collFarms must exist by now; the mask lets it follow later size changes of the step.
    outlets.collFarms->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                           ui::Autoresizing::FlexibleHeight);
}

}  // namespace vlm::shell
