/*
 * Serves many commands with one set of optional parameters: the properties a caller sets, the
 * command among them, become one dictionary, and the GET and POST calls send that same dictionary
 * to the same address. A token override replaces the stored token throughout.
 */
#include "Velmorandi/api/ws_request.h"

namespace vlm::api {
Json WSRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    putIfSet(parameters, "do", doParam);
    putIfSet(parameters, "id", objectID);
    putIfSet(parameters, "cityId", cityID);
    putIfSet(parameters, "status", eventStatus);
    putIfSet(parameters, "slug", slugName);
    putIfSet(parameters, "type", produceType);
    putIfSet(parameters, "category", produceCategory);
    putIfSet(parameters, "strict_location", stockLocation);
    putIfSet(parameters, "produce", produceID);
    putIfSet(parameters, "city", agridataCity);
    putIfSet(parameters, "county", agridataCounty);
    putIfSet(parameters, "ignore_read", ignoreRead);
    putIfSet(parameters, "forced", isForced);
    putIfSet(parameters, "ptoken", pageToken);
    putIfSet(parameters, "serialNumber", barcodeID);
    if (tokenOverride)
        parameters["bearer"] = *tokenOverride;
    else
        addBearer(parameters);
    return parameters;
}

void WSRequest::requestData(Success success, Failure failure) const {
    // The override is passed on as well as written into the dictionary, because `bearer` and the
    // "Authorization" header are filled separately.
    send(Method::Get, baseAddress(), HeaderSet::D, dictionaryRepresentation(), std::move(success),
         std::move(failure), tokenOverride);
}

void WSRequest::requestPostData(Success success, Failure failure) const {
    send(Method::Post, baseAddress(), HeaderSet::D, dictionaryRepresentation(), std::move(success),
         std::move(failure), tokenOverride);
}

}  // namespace vlm::api
