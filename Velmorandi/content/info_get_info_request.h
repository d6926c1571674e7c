#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/content/info_element.h"
#include "platform/json/tree.h"

namespace vlm::content::maker {

// Fetcher of the maker's information document, a bare JSON array on the maker's web site,
// sent with no parameters and no headers. Made for one call.
class GetInfoRequest {
  public:
    using Completion =
        std::function<void(const std::vector<InfoElement>& list, const vlm::json::Tree& json,
                           const std::optional<std::string>& error)>;

    static constexpr const char* kPath = "/scripts/components/static/page_182.php";

    // Starts empty and never changes: what a failure hands on.
    vlm::json::Tree json{vlm::json::Json::array()};

    // The completion runs once, on the main loop: with the decoded document (also stored in
    // infoResponse()) and its tree; or, when the request failed or the document does not
    // decode, with the last stored document, this request's empty tree and the error.
    void getInfo(Completion completion) const;
};

}  // namespace vlm::content::maker
