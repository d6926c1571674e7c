#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/json/json.h"

// What the application keeps between launches: the bearer token in the keychain, the user
// record and a handful of keys in the preference store, and the names under which screens
// tell each other that something changed.
namespace vlm::api {

// Preference keys.
inline constexpr const char* kUserInfoKey = "userInfo";
inline constexpr const char* kNotifTokenKey = "notifToken";
inline constexpr const char* kHashCodeKey = "hashCode";
inline constexpr const char* kIsLogoutKey = "isLogout";
inline constexpr const char* kWeatherKeysKey = "weatherKeys";
inline constexpr const char* kMenuItemCounterKey = "menuItemCounter";
inline constexpr const char* kAppVersionKey = "appVersion";
inline constexpr const char* kLibStatKey = "libStat";
inline constexpr const char* kMaizeCanolaKey = "maizeCanola";
inline constexpr const char* kTransactionIdKey = "transaction_id";

// The keychain item of the bearer token.
inline constexpr const char* kTokenItem = "token";

// Notification names.
inline constexpr const char* kCheckNotifBadge = "checkNotifBadge";
inline constexpr const char* kCheckUnreadMessages = "checkUnreadMessages";
inline constexpr const char* kRefreshMessages = "refreshMessages";
inline constexpr const char* kCheckMenuList = "checkMenuList";
inline constexpr const char* kGoToLoyalty = "goToLoyalty";

// The time format of menuItemCounter.
inline constexpr const char* kMenuItemCounterFormat = "yyyy-MM-dd HH:mm:ss";

// The default favourite weather list: five one-entry dictionaries, in order.
json::Json defaultWeatherKeys();

// A user record is stored only with every text (member names included) cut to this many
// characters, and only when it then archives to at most kMaxUserRecordBytes: a reply with a
// huge name must not grow the preference file (it is read at every launch).
inline constexpr std::size_t kMaxStoredTextLength = 1000;
inline constexpr std::size_t kMaxUserRecordBytes = 256 * 1024;

// The stored token, read at this moment; none while no user record is stored (signed out,
// or a sign-out cut short), so no request of a signed-out user carries a token.
std::optional<std::string> storedToken();

// The stored user record; none when absent or when it does not unarchive (signed out).
std::optional<json::Json> storedUserInfo();
// Replaces the stored user record (its token, if any, is left out, its texts bounded);
// synchronises. Returns false, storing nothing, when the record is over the size bound.
bool storeUserInfo(const json::Json& record);
bool isSignedIn();
// The stored user's `type`, empty when none.
std::string storedUserType();

// Signing in: the token into the keychain, the record without `token` under userInfo,
// synchronise, then post checkMenuList with poster as object. When the keychain refuses the
// token, or the record is over the size bound, nothing is stored and false is returned (the
// caller reports a failed sign-in).
[[nodiscard]] bool signIn(const json::Json& userRecord, const void* poster);

// Signing out, in this order: weatherKeys back to the default list, userInfo removed, the
// token deleted, isLogout = "YES", synchronise; web cookies cleared. Returns the token
// that was stored (the sign-out request still carries it).
std::optional<std::string> signOut();

// At start, before anything reads the stored state: the data folder made private again,
// leftover temporary files of the keychain removed, and without a user record the token
// deleted (a process ended between the two steps of a sign-out).
void reconcileStoredState();

}  // namespace vlm::api
