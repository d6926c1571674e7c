/*
 * Fetches the spray programmes through fetchJson directly, because the completion takes both the
 * decoded list and the reply's tree. A failed fetch and a reply that does not decode end in the
 * same fail handler.
 */
#include "Velmorandi/catalogue/get_programs_request.h"

#include "platform/foundation/bundle.h"

namespace vlm::catalogue {
namespace {

constexpr const char* kWhat = "GetProgramsRequest";

}  // namespace

void GetProgramsRequest::getPrograms(Completion completion) const {
    auto fail = [completion](const FetchError& error) {
        logFetchFailure(kWhat, error);
        // A copy, so a completion that changes the state does not alter the list it was handed.
        const auto stored = catalogueState().sprayProgramList;
        if (completion)
            completion(stored, json::Tree(), error);
    };
    fetchJson(
        foundation::Bundle::main().infoValue(foundation::kMakerSiteKey) + kPath,
        Authorization::None,
        [completion, fail](const Json& reply) {
            auto list = decodeReply<std::vector<SprayElement>>(reply, kWhat);
            if (!list) {
                fail(FetchError{kUndecodableReply});
                return;
            }
            catalogueState().sprayProgramList = *list;
            if (completion)
                completion(*list, json::Tree(reply), std::nullopt);
        },
        fail);
}

}  // namespace vlm::catalogue
