/*
 * Keeps one CatalogueState for the whole process, built on the first call and shared by reference.
 */
#include "Velmorandi/catalogue/catalogue_state.h"

namespace vlm::catalogue {

CatalogueState& catalogueState() {
    static CatalogueState state;
    return state;
}

void resetCatalogueStateForTesting() {
    // Assigns into the same object, so references already handed out stay valid.
    catalogueState() = CatalogueState{};
}

}  // namespace vlm::catalogue
