/*
 * Starts the filter options call, with filterResponse as its state field.
 */
#include "Velmorandi/catalogue/get_filters_request.h"

#include "Velmorandi/api/request_sender.h"

namespace vlm::catalogue {

void GetFiltersRequest::getFilters(const std::string& path, Completion completion) const {
    // Base and path are joined as they stand, so path must bring its own leading "/", as
    // kAllFiltersPath does.
    fetchRecord(api::baseAddress() + path, &CatalogueState::filterResponse, "GetFiltersRequest",
                std::move(completion));
}

}  // namespace vlm::catalogue
