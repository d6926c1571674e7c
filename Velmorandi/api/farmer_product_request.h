#pragma once

#include <optional>
#include <string>

#include "Velmorandi/api/request_sender.h"

namespace vlm::api {

// The farm commands ("farmer/produces", "produces", "produce/aps", "produce/set", ...):
// the command in the address "%@/?do=%@", header set D.
class FarmerProductRequest {
  public:
    std::optional<std::string> objectID;       // id
    std::optional<std::string> produceID;      // produceId
    std::optional<std::string> periodID;       // periodId
    std::optional<long long> farmerPriority;   // farmerprio
    json::Json apsList = json::Json::array();  // aps: the product ids as the list gave them
    std::optional<std::string> range;          // range: the text, sent as a number
    std::optional<std::string> doParam;        // the command; only ever in the address

    // id, produceId, periodId, farmerprio, aps (only when not empty), range, bearer.
    Json dictionaryRepresentation() const;

    void requestData(Success success, Failure failure) const;  // GET, parameters in the query
    void addProduct(Success success, Failure failure) const;   // POST, JSON body
};

// The leading decimal number of text ("." or "," as the decimal separator, blanks before it
// skipped), in single precision and written with the float's shortest digits: "12.5" and
// "12,5" -> 12.5, "abc" -> 0. A value outside the float range gives 0.
json::Json fieldSizeNumber(const std::string& text);

}  // namespace vlm::api
