#pragma once

#include <functional>
#include <memory>

#include "Velmorandi/catalogue/catalogue_fetch.h"
#include "platform/json/tree.h"

namespace vlm::catalogue {

using JsonTree = json::Tree;

// Fetcher of the nearest regional representative, made for every lookup. The server finds
// the representative from the signed-in user; no position is sent. The reply is kept whole
// as a JSON tree (`message`/`type`, `data`/`fullname`, `data`/`phonenumber`).
class GetGpsSearchRequest {
  public:
    using Completion = std::function<void(const JsonTree& json, const OptionalError& error)>;

    static constexpr const char* kPath =
        "/?do=productCatalog/region-attendant&catalog=product-catalog";

    // The last reply of this object's lookups; a null tree until one arrives.
    const JsonTree& json() const { return *json_; }

    // GET of the API base followed by kPath. A reply that parses as JSON becomes json() and
    // reaches completion with no error; otherwise json() is unchanged and completion gets it
    // with an error.
    void getRegionAttendant(Completion completion);

  private:
    // Shared with the call in flight, so the reply has somewhere to go even when the caller
    // has dropped this object.
    std::shared_ptr<JsonTree> json_ = std::make_shared<JsonTree>();
};

}  // namespace vlm::catalogue
