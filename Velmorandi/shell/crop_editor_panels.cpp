#include "Velmorandi/shell/crop_editor_panels.h"

#include "Velmorandi/widgets/view_factory.h"

namespace vlm::shell {

CropEditorPanels::CropEditorPanels(CropEditorOutlets& outlets,
                                   const std::shared_ptr<ui::View>& parent) {
    const ui::Rect full = parent->bounds();
    outlets.viewNewProduce = widgets::makePanel("viewNewProduce", full);
    outlets.viewPlant = widgets::makePanel("viewPlant", full);
    outlets.viewProduct = widgets::makePanel("viewProduct", full);
    widgets::addAll(parent, {outlets.viewNewProduce, outlets.viewPlant, outlets.viewProduct});
    for (const auto& panel : {outlets.viewNewProduce, outlets.viewPlant, outlets.viewProduct})
        panel->setHidden(true);
}

}  // namespace vlm::shell
