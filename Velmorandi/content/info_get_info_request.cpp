/*
 * Fetches the document, decodes it and stores it before reporting; a failed request and an
 * undecodable reply both end in the same lambda.
 */
#include "Velmorandi/content/info_get_info_request.h"

#include <utility>

#include "Velmorandi/catalogue/catalogue_fetch.h"
#include "platform/foundation/bundle.h"
#include "platform/json/decode.h"

namespace vlm::content::maker {
namespace {

constexpr const char* kWhat = "GetInfoRequest";

}  // namespace

// A document that does not decode ends like a failed request, so the page is never left
// waiting.
void GetInfoRequest::getInfo(Completion completion) const {
    // The tree is copied into the lambda, so the reply may arrive after the request object is
    // gone.
    auto fail = [completion, emptyTree = json](const catalogue::FetchError& error) {
        catalogue::logFetchFailure(kWhat, error);
        if (completion)
            completion(infoResponse(), emptyTree, error.description);
    };
    catalogue::fetchJson(
        foundation::Bundle::main().infoValue(foundation::kMakerSiteKey) + kPath,
        catalogue::Authorization::None,
        [completion, fail](const vlm::json::Json& reply) {
            auto list = vlm::json::decodeRecord<std::vector<InfoElement>>(reply, kWhat);
            if (!list) {
                fail(catalogue::FetchError{catalogue::kUndecodableReply});
                return;
            }
            // Stored first, so a completion that reads infoResponse() sees this document; a reply
            // that does not decode has returned above and leaves the earlier one.
            infoResponse() = *list;
            if (completion)
                completion(*list, vlm::json::Tree(reply), std::nullopt);
        },
        fail);
}

}  // namespace vlm::content::maker
