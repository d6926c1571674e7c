#pragma once

#include <optional>
#include <string>

#include "platform/json/json.h"
#include "platform/net/json_session.h"

// The one sending path of the request objects: each request object builds only its
// parameters and address, and hands them here with its method and header set.
namespace vlm::api {

using Json = json::Json;
using Success = net::JsonSession::Success;
using Failure = net::JsonSession::Failure;

enum class Method { Get, Post };

// Header sets of the request objects:
//  A: nothing; B: "Content-Type" JSON; C: B and "Authorization"; D: C and the redirect hook.
enum class HeaderSet { A, B, C, D };

// How "%@" writes a missing text (an unset command in an address).
inline constexpr const char* kMissingText = "(null)";

// The API base address: "https://" host "/api" (a build setting, no trailing slash).
std::string baseAddress();
// The host root: the base address with its "/api" removed.
std::string hostRootAddress();
// The command address, format "%@/?do=%@".
std::string commandAddress(const std::string& command);

// "Bearer %@" with the token stored at this moment; "Bearer (null)" when none is stored.
std::string authorizationValue();

// Sends one request: a new session, the header set applied, the parameters in the query
// (GET) or as the JSON body (POST). Callbacks as JsonSession gives them. token, when given,
// takes the place of the stored token in "Authorization" (the sign-out sends the token it
// is ending).
void send(Method method, const std::string& url, HeaderSet headers, const Json& parameters,
          Success success, Failure failure, const std::optional<std::string>& token = std::nullopt);

// Adds `bearer` (the bare token) to parameters when a token is stored.
void addBearer(Json& parameters);

// Puts value under key when it is set: unset properties send nothing (no empty values, no
// nulls); a set number goes even when it is 0.
template <class T>
void putIfSet(Json& parameters, const char* key, const std::optional<T>& value) {
    if (value)
        parameters[key] = *value;
}

// The envelope's `status` read as an integer (a number or a numeric text; 0 when missing,
// null or of another kind), as the callers compare it with 200.
long long replyStatus(const Json& reply);

}  // namespace vlm::api
