#include "Velmorandi/api/register_farmer_request.h"

namespace vlm::api {
namespace {

// The ids of the chosen products, in order; entries without an id are left out.
Json productIds(const Json& field) {
    Json ids = Json::array();
    const auto products = field.find("aps");
    if (products == field.end() || !products->is_array())
        return ids;
    for (const Json& product : *products) {
        if (product.is_object() && product.contains("id"))
            ids.push_back(product.at("id"));
    }
    return ids;
}

// The editor writes the crop of an edited field under `id`; the body names it `produceId`
// for every field, keeping the entry's key order.
Json withCropUnderProduceId(const Json& field) {
    if (field.contains("produceId") || !field.contains("id"))
        return field;
    Json renamed = Json::object();
    for (const auto& [key, value] : field.items())
        renamed[key == "id" ? "produceId" : key] = value;
    return renamed;
}

// A copy of a field whose `aps` (the editor's `{id, name}` products) is the list of the
// products' ids, empty when none was chosen, and whose crop is under `produceId`.
Json registrationField(const Json& field) {
    if (!field.is_object())
        return field;
    Json encoded = withCropUnderProduceId(field);
    encoded["aps"] = productIds(field);
    return encoded;
}

// The fields as the body carries them; the editor's own entries are not changed.
Json registrationFields(const Json& fields) {
    Json encoded = Json::array();
    for (const Json& field : fields)
        encoded.push_back(registrationField(field));
    return encoded;
}

}  // namespace

Json RegisterFarmerRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    putIfSet(parameters, "email", email);
    putIfSet(parameters, "countyId", countyID);
    putIfSet(parameters, "fullname", fullName);
    putIfSet(parameters, "firstName", firstName);
    putIfSet(parameters, "lastName", lastName);
    putIfSet(parameters, "hash", hashID);
    putIfSet(parameters, "deviceId", deviceID);
    if (arrFields.is_array() && !arrFields.empty())
        parameters["fields"] = registrationFields(arrFields);
    putIfSet(parameters, "etk-email", etkEmailPermission);
    putIfSet(parameters, "etk-advertising", etkAdvPermission);
    putIfSet(parameters, "etk-sms", etkSmsPermission);
    parameters["term"] = "yes";
    parameters["deviceType"] = 2;
    return parameters;
}

void RegisterFarmerRequest::registerFarmer(Success success, Failure failure) const {
    send(Method::Post, commandAddress(doParam.value_or(kMissingText)), HeaderSet::A,
         dictionaryRepresentation(), std::move(success), std::move(failure));
}

}  // namespace vlm::api
