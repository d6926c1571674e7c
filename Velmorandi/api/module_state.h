#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/api/qr_product.h"

namespace vlm::api {

// Values the catalogue and QR screens hand to each other: one screen writes a field right
// before it opens the next screen, which reads it when it loads. Main thread only; the
// values live for the process and are never saved.
struct ModuleState {
    std::string baseUrl;  // the API base address at first use
    std::vector<QrProduct> qrProducts;
    std::string transactionId;
    std::optional<int> selectedFilterCategory;  // 1 plant, 2 product group, 3 illness
    std::string selectedFilterId;
    std::vector<std::string> plantNames;
    std::vector<std::string> plantIds;
    std::vector<std::string> productGroupNames;
    std::vector<std::string> productGroupIds;
    std::vector<std::string> illnessNames;
    std::vector<std::string> illnessIds;
    std::string selectedPlantId;
    std::string selectedProductGroupId;
    std::string selectedIllnessId;
    std::string selectedPlantName;
    std::string selectedProductGroupName;
    std::string selectedIllnessName;
    std::string selectedProductId;
    std::string documentTitle;
    std::string webPageUrl;
    std::string pageTitleOrDocumentUrl;  // a page's title or a document's address
    std::string qrMode;                  // "award" or "sales"
};

// The process's shared state, set up with its starting values on first use.
ModuleState& moduleState();

// Tests: the next moduleState() starts again from the starting values.
void resetModuleStateForTesting();

}  // namespace vlm::api
