#pragma once

#include <optional>
#include <string>

#include "Velmorandi/api/request_sender.h"

namespace vlm::api {

// The request object of the generic commands: the command travels in the parameter `do`,
// the request goes to the base address with header set D.
class WSRequest {
  public:
    std::optional<std::string> doParam;         // do
    std::optional<std::string> objectID;        // id
    std::optional<std::string> cityID;          // cityId
    std::optional<std::string> eventStatus;     // status
    std::optional<std::string> slugName;        // slug
    std::optional<std::string> produceType;     // type
    std::optional<long long> produceCategory;   // category
    std::optional<long long> stockLocation;     // strict_location
    std::optional<std::string> produceID;       // produce
    std::optional<std::string> agridataCity;    // city
    std::optional<std::string> agridataCounty;  // county
    std::optional<long long> ignoreRead;        // ignore_read
    std::optional<long long> isForced;          // forced
    std::optional<long long> pageToken;         // ptoken (1 for true)
    std::optional<std::string> barcodeID;       // serialNumber

    // When set, this token takes the stored token's place in `bearer` and "Authorization"
    // (the sign-out sends the token it is ending, after the stored one is gone).
    std::optional<std::string> tokenOverride;

    // Every set property under its wire key, in the order above, then `bearer`.
    Json dictionaryRepresentation() const;

    void requestData(Success success, Failure failure) const;      // GET
    void requestPostData(Success success, Failure failure) const;  // POST, JSON body
};

}  // namespace vlm::api
