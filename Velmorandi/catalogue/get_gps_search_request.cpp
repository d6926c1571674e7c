/*
 * Sends the lookup and records its JSON reply. Both callbacks capture the shared tree instead of
 * this object, so a lookup can still finish and report after its fetcher has been destroyed.
 */
#include "Velmorandi/catalogue/get_gps_search_request.h"

namespace vlm::catalogue {

void GetGpsSearchRequest::getRegionAttendant(Completion completion) {
    fetchJson(
        catalogueAddress(kPath), Authorization::Bearer,
        [stored = json_, completion](const Json& reply) {
            *stored = JsonTree(reply);
            if (completion)
                completion(*stored, std::nullopt);
        },
        [stored = json_, completion](const FetchError& error) {
            logFetchFailure("GetGpsSearchRequest", error);
            if (completion)
                completion(*stored, error);
        });
}

}  // namespace vlm::catalogue
