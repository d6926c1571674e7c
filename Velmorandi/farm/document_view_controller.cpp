/*
 * Builds the titled bar first and then opens the document given by urlString.
 */
#include "Velmorandi/farm/document_view_controller.h"

namespace vlm::farm {

void DocumentViewController::viewDidLoad() {
    widgets::DocumentScreen::viewDidLoad();
    buildBar(titleString);
    navBar->itemsDidChange();
    openDocument(urlString);
}

}  // namespace vlm::farm
