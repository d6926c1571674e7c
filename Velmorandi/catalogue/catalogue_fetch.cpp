/*
 * Fetches JSON with one GET and passes the reply to the caller's handlers; fetchTree also keeps it
 * in the catalogue state, in the field its member pointer names. A tree is stored before the
 * completion runs, so code called from there already finds it in the state. A failure is logged,
 * and the completion gets the value already stored with the error beside it.
 */
#include "Velmorandi/catalogue/catalogue_fetch.h"

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/api/request_sender.h"
#include "platform/foundation/log.h"
#include "platform/net/json_session.h"

namespace vlm::catalogue {

void fetchJson(const std::string& url, Authorization authorization, JsonHandler onJson,
               FailureHandler onFailure) {
    net::JsonSession session;
    if (authorization == Authorization::Bearer)
        session.setHeader("Authorization", api::authorizationValue());
    // The session hands a body of another status than 2xx to its failure callback; the
    // catalogue reads every JSON body alike and leaves the status to the caller.
    session.get(
        url, Json(), [onJson](const Json& reply) { onJson(reply); },
        [onJson, onFailure](const std::optional<Json>& body) {
            if (body)
                onJson(*body);
            else
                onFailure(FetchError{kNoJsonReply});
        });
}

void fetchTree(const std::string& url, std::optional<json::Tree> CatalogueState::*result,
               std::string what, TreeCompletion completion) {
    fetchJson(
        url, Authorization::Bearer,
        [result, completion](const Json& reply) {
            const auto tree = std::optional<json::Tree>(json::Tree(reply));
            catalogueState().*result = tree;
            if (completion)
                completion(tree, std::nullopt);
        },
        [what, result, completion](const FetchError& error) {
            logFetchFailure(what, error);
            // Read when the failure arrives, not when the request is sent, so it may be a value
            // that another fetch stored meanwhile.
            const auto stored = catalogueState().*result;
            if (completion)
                completion(stored, error);
        });
}

std::string catalogueAddress(const std::string& path) {
    // No slash is put in between, so one side has to bring it.
    return api::moduleState().baseUrl + path;
}

void logFetchFailure(const std::string& what, const FetchError& error) {
    foundation::log(what + ": " + error.description);
}

}  // namespace vlm::catalogue
