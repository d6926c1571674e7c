#include "Velmorandi/api/update_farmer_request.h"

namespace vlm::api {

Json UpdateFarmerRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        {"email", &email},
        {"countyId", &countyID},
        {"fullname", &fullName},
        {"etk-email", &etkEmailPermission},
        {"etk-advertising", &etkAdvPermission},
        {"etk-sms", &etkSmsPermission},
    };
    for (const auto& [key, value] : fields)
        if (*value)
            parameters[key] = **value;
    addBearer(parameters);
    return parameters;
}

void UpdateFarmerRequest::updateFarmer(Success success, Failure failure) const {
    send(Method::Post, commandAddress(doParam.value_or(kMissingText)), HeaderSet::D,
         dictionaryRepresentation(), std::move(success), std::move(failure));
}

}  // namespace vlm::api
