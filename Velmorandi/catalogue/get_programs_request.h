#pragma once

#include <functional>
#include <vector>

#include "Velmorandi/catalogue/catalogue_fetch.h"
#include "Velmorandi/catalogue/spray_element.h"
#include "platform/json/tree.h"

namespace vlm::catalogue {

// Fetcher of the spray programmes, a bare JSON array on the maker's web site, decoded as a
// list of SprayElement into sprayProgramList. Made for one call; the call in flight holds
// only the completion.
class GetProgramsRequest {
  public:
    using Completion = std::function<void(const std::vector<SprayElement>& list,
                                          const json::Tree& json, const OptionalError& error)>;

    static constexpr const char* kPath = "/scripts/components/product_groups/page_166.php";

    // GET of the maker's web site followed by kPath, with no headers at all. A reply that
    // decodes replaces sprayProgramList and reaches completion with the list, the reply's
    // tree and no error; otherwise completion gets the unchanged list, a null tree and an
    // error.
    void getPrograms(Completion completion) const;
};

}  // namespace vlm::catalogue
