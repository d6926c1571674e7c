#include "Velmorandi/api/stored_state.h"

#include "platform/foundation/keychain.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "platform/json/dictionary.h"
#include "platform/ui/web_view.h"

namespace vlm::api {
namespace {

foundation::UserDefaults& defaults() {
    return foundation::UserDefaults::standard();
}
foundation::Keychain& keychain() {
    return foundation::Keychain::standard();
}

json::Json withoutToken(const json::Json& record) {
    json::Json stored = record;
    if (stored.is_object())
        stored.erase("token");
    return stored;
}

}  // namespace

json::Json defaultWeatherKeys() {
    return json::Json::array({
        {{"weatherCondition", ""}},
        {{"temperature", "Sıcaklık"}},
        {{"precipitation", "Yağış"}},
        {{"windspeed", "Rüzgar hızı"}},
        {{"winddirection", "Rüzgar yönü"}},
    });
}

std::optional<std::string> storedToken() {
    return keychain().stringForName(kTokenItem);
}

std::optional<json::Json> storedUserInfo() {
    auto data = defaults().dataForKey(kUserInfoKey);
    if (!data)
        return std::nullopt;
    auto record = foundation::unarchiveObjectWithData(*data);
    if (!record || !record->is_object())
        return std::nullopt;
    return record;
}

void storeUserInfo(const json::Json& record) {
    defaults().setData(kUserInfoKey, foundation::archivedDataWithRootObject(withoutToken(record)));
    defaults().synchronize();
}

bool isSignedIn() {
    return storedUserInfo().has_value();
}

std::string storedUserType() {
    auto record = storedUserInfo();
    if (!record)
        return {};
    return json::dict::string(json::dict::find(*record, "type")).value_or("");
}

bool signIn(const json::Json& userRecord, const void* poster) {
    auto token = json::dict::string(json::dict::find(userRecord, "token"));
    if (!token) {
        foundation::log("Sign-in reply carries no bearer credential; nothing stored");
        return false;
    }
    if (!keychain().setString(kTokenItem, *token)) {
        foundation::log("The keychain refused the bearer credential; nothing stored");
        return false;
    }
    storeUserInfo(userRecord);
    foundation::NotificationCenter::defaultCenter().post(kCheckMenuList, poster);
    return true;
}

std::optional<std::string> signOut() {
    auto token = storedToken();
    defaults().setObject(kWeatherKeysKey, defaultWeatherKeys());
    defaults().removeObjectForKey(kUserInfoKey);
    if (!keychain().remove(kTokenItem))
        foundation::log("The keychain could not remove the bearer credential");
    defaults().setString(kIsLogoutKey, "YES");
    defaults().synchronize();
    ui::WebView::clearAllCookies();
    return token;
}

}  // namespace vlm::api
