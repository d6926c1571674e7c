/*
 * Keeps the session in two places: the token in the keychain, and the user record without its
 * token in the user defaults. The record decides: a user is signed in while it can be read, and
 * the token is handed out only then. signIn() writes the token before the record, and signOut()
 * removes the record before the token. reconcileStoredState() settles the case where just one of
 * the two is left.
 */
#include "Velmorandi/api/stored_state.h"

#include "platform/foundation/app_home.h"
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

// text cut to at most kMaxStoredTextLength characters, on a character boundary.
void boundText(std::string& text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character, so
        // "ğ" is two bytes but counts once.
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && ++characters > kMaxStoredTextLength) {
            // i is the first byte of the character over the limit, so the cut never splits one.
            text.resize(i);
            return;
        }
    }
}

// Every text of value bounded, member names included; an explicit stack keeps deep records
// from exhausting the call stack.
json::Json withBoundedTexts(const json::Json& record) {
    json::Json bounded = record;
    std::vector<json::Json*> pending{&bounded};
    while (!pending.empty()) {
        json::Json* value = pending.back();
        pending.pop_back();
        if (value->is_string()) {
            boundText(value->get_ref<std::string&>());
        } else if (value->is_array()) {
            for (auto& item : *value)
                pending.push_back(&item);
        } else if (value->is_object()) {
            // Keys cannot be changed in place, so the object is rebuilt. Names that become equal
            // when cut fall together, and the last value stays.
            json::Json renamed = json::Json::object();
            for (auto& [key, member] : value->items()) {
                std::string name = key;
                boundText(name);
                renamed[name] = std::move(member);
            }
            *value = std::move(renamed);
            // Pointers are taken after the rebuilt object is in place; earlier ones would point at
            // members that have been replaced.
            for (auto& [key, member] : value->items())
                pending.push_back(&member);
        }
    }
    return bounded;
}

json::Json withoutToken(const json::Json& record) {
    json::Json stored = record;
    if (stored.is_object())
        stored.erase("token");
    return stored;
}

// The record as it is stored, or none when it is over the size bound.
std::optional<foundation::Data> archivedUserRecord(const json::Json& record) {
    auto data = foundation::archivedDataWithRootObject(withBoundedTexts(withoutToken(record)));
    // Measured on the archived bytes, after the texts are cut and the token is gone, so the bound
    // applies to what is really stored.
    if (data.size() > kMaxUserRecordBytes) {
        foundation::log("The user record is over the size bound; not stored");
        return std::nullopt;
    }
    return data;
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
    // A token left in the keychain without a user record is treated as no token.
    if (!isSignedIn())
        return std::nullopt;
    return keychain().stringForName(kTokenItem);
}

std::optional<json::Json> storedUserInfo() {
    auto data = defaults().dataForKey(kUserInfoKey);
    if (!data)
        return std::nullopt;
    auto record = foundation::unarchiveObjectWithData(*data);
    // A record that cannot be unarchived or is not an object counts as none, which also means
    // signed out.
    if (!record || !record->is_object())
        return std::nullopt;
    return record;
}

bool storeUserInfo(const json::Json& record) {
    auto data = archivedUserRecord(record);
    // On refusal the earlier record stays as it was.
    if (!data)
        return false;
    defaults().setData(kUserInfoKey, *data);
    defaults().synchronize();
    return true;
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
    // Archived before anything is written, so a record over the bound leaves both stores
    // untouched.
    auto record = archivedUserRecord(userRecord);
    if (!record)
        return false;
    if (!keychain().setString(kTokenItem, *token)) {
        foundation::log("The keychain refused the bearer credential; nothing stored");
        return false;
    }
    defaults().setData(kUserInfoKey, *record);
    defaults().synchronize();
    // Posted once both stores are written, so observers that read them find the new user.
    foundation::NotificationCenter::defaultCenter().post(kCheckMenuList, poster);
    return true;
}

std::optional<std::string> signOut() {
    // Must come before the record is removed: storedToken() gives nothing without a record, and
    // the caller would lose the token it is to get back.
    auto token = storedToken();
    defaults().setObject(kWeatherKeysKey, defaultWeatherKeys());
    defaults().removeObjectForKey(kUserInfoKey);
    // A failure here does not stop the sign-out; with the record gone the token is no longer
    // handed out, and reconcileStoredState() tries the removal again.
    if (!keychain().remove(kTokenItem))
        foundation::log("The keychain could not remove the bearer credential");
    defaults().setString(kIsLogoutKey, "YES");
    defaults().synchronize();
    ui::WebView::clearAllCookies();
    return token;
}

void reconcileStoredState() {
    foundation::prepareDataFolder();
    keychain().removeLeftoverTemporaryFiles();
    // Read from the keychain directly, since storedToken() would hide a token that has no record.
    const bool hasToken = keychain().stringForName(kTokenItem).has_value();
    if (!isSignedIn() && hasToken && !keychain().remove(kTokenItem))
        foundation::log("The keychain could not remove the credential of a signed-out user");
    if (isSignedIn() && !hasToken) {
        // A sign-out ended after the token went: finish its stored steps.
        defaults().setObject(kWeatherKeysKey, defaultWeatherKeys());
        defaults().removeObjectForKey(kUserInfoKey);
        defaults().synchronize();
        foundation::log("A user record without a credential was found; signed out");
    }
}

}  // namespace vlm::api
