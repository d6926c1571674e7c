/*
 * Carries the request objects' parameters to a JsonSession. The address helpers all start from the
 * configured base address, the header set decides which headers are added, and the method decides
 * between get and post. The token is looked up in the stored state at each use and not kept here,
 * so a sign-in or sign-out takes effect on the next request.
 */
#include "Velmorandi/api/request_sender.h"

#include "platform/json/dictionary.h"

#include "Velmorandi/api/stored_state.h"
#include "platform/foundation/bundle.h"

namespace vlm::api {
namespace {

constexpr const char* kJsonContentType = "application/json; charset=UTF-8";
constexpr std::string_view kApiPath = "/api";

// "Bearer %@": the platform writes a missing object as "(null)".
std::string bearerText(const std::optional<std::string>& token) {
    return "Bearer " + token.value_or(kMissingText);
}

bool sendsContentType(HeaderSet headers) {
    return headers != HeaderSet::A;
}
bool sendsAuthorization(HeaderSet headers) {
    return headers == HeaderSet::C || headers == HeaderSet::D;
}

}  // namespace

std::string baseAddress() {
    return foundation::Bundle::main().infoValue(foundation::kApiBaseKey);
}

std::string hostRootAddress() {
    std::string base = baseAddress();
    if (base.ends_with(kApiPath))
        base.erase(base.size() - kApiPath.size());
    return base;
}

std::string commandAddress(const std::string& command) {
    // The command is appended as it stands, with no escaping here, so it must already be fit for a
    // query.
    return baseAddress() + "/?do=" + command;
}

std::string authorizationValue() {
    return bearerText(storedToken());
}

void addBearer(Json& parameters) {
    // With no stored token the key is left out, unlike the header, which then reads "Bearer
    // (null)".
    if (auto token = storedToken())
        parameters["bearer"] = *token;
}

void send(Method method, const std::string& url, HeaderSet headers, const Json& parameters,
          Success success, Failure failure, const std::optional<std::string>& token) {
    net::JsonSession session;
    session.setCredentialOrigin(baseAddress());
    if (sendsContentType(headers))
        session.setHeader("Content-Type", kJsonContentType);
    if (sendsAuthorization(headers))
        session.setHeader("Authorization", token ? bearerText(token) : authorizationValue());
    // The hook holds its own copy of token, because the reference passed in may be gone when a
    // redirect arrives.
    if (headers == HeaderSet::D) {
        // The follow-up of a redirect carries only "Authorization", built when it is sent.
        session.setRedirectHook([token] {
            return net::Headers{
                {"Authorization", token ? bearerText(token) : authorizationValue()}};
        });
    }
    if (method == Method::Get)
        session.get(url, parameters, std::move(success), std::move(failure));
    else
        session.post(url, parameters, std::move(success), std::move(failure));
}

long long replyStatus(const Json& reply) {
    return json::dict::integerValue(json::dict::find(reply, "status"));
}

}  // namespace vlm::api
