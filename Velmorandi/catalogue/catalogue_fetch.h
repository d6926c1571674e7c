#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/catalogue/record_decoding.h"
#include "platform/json/tree.h"

// What the catalogue fetchers share: one GET through the JSON session, and the two ways a
// fetcher reads its reply (a typed record, or a JSON tree kept whole).
namespace vlm::catalogue {

// Why a fetcher has no new value for its completion.
struct FetchError {
    std::string description;  // for the log; never the reply's text
};
using OptionalError = std::optional<FetchError>;

inline constexpr const char* kNoJsonReply = "no reply that reads as JSON";
inline constexpr const char* kUndecodableReply = "the reply does not decode";

enum class Authorization {
    None,    // the maker's web site: no headers at all
    Bearer,  // the API host: "Authorization" with "Bearer " and the stored token
};

using JsonHandler = std::function<void(const Json& reply)>;
using FailureHandler = std::function<void(const FetchError& error)>;

// Sends a GET to url as given (nothing escaped, no parameters). The HTTP status is not
// examined: a reply body that parses as JSON reaches onJson whatever its status; a
// transport failure or a body that is not JSON reaches onFailure. Exactly one of them runs,
// once, on a later turn of the run loop.
void fetchJson(const std::string& url, Authorization authorization, JsonHandler onJson,
               FailureHandler onFailure);

template <class Record>
using RecordCompletion =
    std::function<void(const std::optional<Record>& result, const OptionalError& error)>;
using TreeCompletion =
    std::function<void(const std::optional<json::Tree>& result, const OptionalError& error)>;

// The typed fetcher: a reply that decodes as Record replaces the result variable and
// reaches completion with no error; anything else (no reply, not JSON, does not decode) is
// logged and reaches completion with the variable's unchanged value and an error, so a
// caller always hears back.
template <class Record>
void fetchRecord(const std::string& url, std::optional<Record> CatalogueState::*result,
                 std::string what, RecordCompletion<Record> completion);

// The tree fetcher: a reply that parses as JSON replaces the result variable whole.
void fetchTree(const std::string& url, std::optional<json::Tree> CatalogueState::*result,
               std::string what, TreeCompletion completion);

// The API base of the catalogue fetchers (`baseUrl`) followed by path, joined as text.
std::string catalogueAddress(const std::string& path);

// Logs that a fetcher ends without a new value.
void logFetchFailure(const std::string& what, const FetchError& error);

// --- implementation ---

template <class Record>
void fetchRecord(const std::string& url, std::optional<Record> CatalogueState::*result,
                 std::string what, RecordCompletion<Record> completion) {
    auto fail = [what, result, completion](const FetchError& error) {
        logFetchFailure(what, error);
        const std::optional<Record> stored = catalogueState().*result;
        if (completion)
            completion(stored, error);
    };
    fetchJson(
        url, Authorization::Bearer,
        [what, result, completion, fail](const Json& reply) {
            auto record = decodeReply<Record>(reply, what);
            if (!record) {
                fail(FetchError{kUndecodableReply});
                return;
            }
            catalogueState().*result = record;
            if (completion)
                completion(record, std::nullopt);
        },
        fail);
}

}  // namespace vlm::catalogue
