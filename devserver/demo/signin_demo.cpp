/*
 * Turns a phone number into a hash, then that hash and a code into a user record, and answers the
 * requests around it from fixed data. The hash is the only link between sms/get and farmer/login,
 * as the server notes nothing down between the two calls. Refusals pass through one helper that
 * reports the failure in the body. Replies that depend on the request come from functions run per
 * call, while the others are built once at installation. Registrations are not remembered: a newly
 * registered number is still unknown to the next sms/get.
 */
#include <map>
#include <optional>
#include <string>

#include "devserver/demo.h"
#include "devserver/server.h"

// Demo replies of the sign-in: four demo users by their numbers, one demo code, the
// registration lists and commands, the terms texts and the notifications.
namespace vlm::devserver {
namespace {

// Both farmer/login and sms/check compare against this. A request without any code compares
// unequal and is refused like a wrong one.
constexpr const char* kDemoCode = "123456";

// The phone finds a user in the first sign-in step and the hash in the second, so both must be
// unique in the list. The type also becomes part of the e-mail and the token in the user's record.
struct DemoUser {
    const char* phone;
    const char* hash;
    const char* type;
    const char* firstName;
    const char* lastName;
    Json menu;
};

// Built at the first call and not changed afterwards, so the pointers returned by the lookups stay
// valid. The order matters: userRecord() takes the id from the position, and farmerRegister() uses
// the first entry.
const std::vector<DemoUser>& demoUsers() {
    static const std::vector<DemoUser> users = {
        {"05550000001", "demo-hash-farmer", "farmer", "Mehmet", "Yılmaz",
         Json::array({0, 1, 3, 4, 12, 5, 6, 7, 8, 13, 14, 9, 15, 16, 17, 18, 19})},
        {"05550000002", "demo-hash-dealer", "dealer", "Ayşe", "Kaya",
         Json::array({5, 2, 10, 11, 6, 7, 8, 14})},
        {"05550000003", "demo-hash-loyalty", "loyalty", "Hasan", "Çelik",
         Json::array({0, 1, 3, 4, 12, 5, 6, 7, 8, 13, 14, 9, 15, 16, 17, 18, 19})},
        {"05550000004", "demo-hash-admin", "adminUser", "Zeynep", "Şahin",
         Json::array({5, 2, 10, 11, 6, 7, 8, 14})},
    };
    return users;
}

// A dealer whose registration waits for activation.
constexpr const char* kWaitingDealerPhone = "05550000005";
// Deliberately absent from demoUsers(): userByHash() returns null for it, and farmerLogin() then
// recognises it by comparing with this constant.
constexpr const char* kWaitingDealerHash = "demo-hash-waiting";

// The text must match exactly, so a number typed with spaces or without its leading zero is not
// found and gives null.
const DemoUser* userByPhone(const std::string& phone) {
    for (const auto& user : demoUsers()) {
        if (phone == user.phone)
            return &user;
    }
    return nullptr;
}

const DemoUser* userByHash(const std::string& hash) {
    for (const auto& user : demoUsers()) {
        if (hash == user.hash)
            return &user;
    }
    return nullptr;
}

// The argument must be an element of demoUsers() and not a copy, because the id is 1000 plus its
// position: 1000 for the farmer, 1001 for the dealer, 1002 for loyalty, 1003 for the admin. The
// location is the same for every user, and its city and county ids also occur in cities() and
// counties().
Json userRecord(const DemoUser& user) {
    return {
        {"id", 1000 + static_cast<int>(&user - demoUsers().data())},
        {"type", user.type},
        {"firstName", user.firstName},
        {"lastName", user.lastName},
        {"fullname", std::string(user.firstName) + " " + user.lastName},
        {"phoneNumber", user.phone},
        {"email", std::string("demo.") + user.type + "@example.com"},
        {"menu", user.menu},
        {"etkPopup", 0},
        {"token", std::string("demo-token-") + user.type},
        {"location",
         {{"city", {{"id", 42}, {"name", "Konya"}}},
          {"county",
           {{"id", 4201}, {"name", "Karatay"}, {"latitude", "37.8713"}, {"longitude", "32.4846"}}},
          {"region",
           {{"fullname", "Bölge Temsilcisi Ahmet Demir"}, {"phonenumber", "03320000000"}}}}}};
}

// The reply is made with 200 and the 400 stands in the body, so a client has to read the body's
// status to notice the refusal. errors maps a field name to its text, or is null when no field is
// named.
Reply refused(const Json& data, const Json& errors = nullptr) {
    return Reply::json(200,
                       {{"status", 400}, {"data", data}, {"message", nullptr}, {"errors", errors}});
}

// nextAction tells the client how to go on: login for a number in the list or the waiting
// dealer's, register for every other number. A request of type register gets a hash without any
// nextAction.
Reply smsGet(const Request& request) {
    const std::string phone = request.queryValue("phoneNumber").value_or("");
    // A missing number turns into an empty string and is refused here as well. The check is on
    // length alone, so ten characters of any kind pass.
    if (phone.size() < 10) {
        return refused(nullptr,
                       {{"phoneNumber", "Lütfen geçerli bir cep telefonu numarası giriniz."}});
    }
    // Tested before the lookup, so a registration gets the register hash even for a number that
    // belongs to a demo user.
    if (request.queryValue("type") == "register") {
        return Reply::envelope({{"hash", "demo-hash-register"}});
    }
    if (const DemoUser* user = userByPhone(phone)) {
        return Reply::envelope({{"nextAction", "login"}, {"hash", user->hash}});
    }
    if (phone == kWaitingDealerPhone) {
        return Reply::envelope({{"nextAction", "login"}, {"hash", kWaitingDealerHash}});
    }
    return Reply::envelope({{"nextAction", "register"}, {"hash", "demo-hash-register"}});
}

// The refusals differ in their data: null for an unknown hash, a null action for a wrong code, and
// notActiveDealer for the waiting dealer with the right code. The register hash counts as unknown
// here.
Reply farmerLogin(const Request& request) {
    const std::string hash = request.queryValue("hash").value_or("");
    const DemoUser* user = userByHash(hash);
    if (!user && hash != kWaitingDealerHash)
        return refused(nullptr);
    if (request.queryValue("code") != kDemoCode)
        return refused({{"action", nullptr}});
    // Without a user, only the waiting dealer's hash can get this far. Testing it after the code
    // means that a wrong code gets the same answer for a waiting dealer as for an active user.
    if (!user)
        return refused({{"action", "notActiveDealer"}});
    return Reply::envelope(userRecord(*user));
}

// Only the code is examined; a phone number or hash in the request has no influence.
Reply smsCheck(const Request& request) {
    if (request.queryValue("code") != kDemoCode)
        return refused({{"action", nullptr}});
    return Reply::envelope(nullptr);
}

// A farmer's registration signs the new farmer in: the demo farmer's record under the
// names and e-mail typed in the wizard.
Reply farmerRegister(const Request& request) {
    // This is a fresh record, so the changes below do not reach demoUsers() or later replies.
    Json record = userRecord(demoUsers().front());
    const Json body = request.jsonBody().value_or(Json::object());
    // A missing, empty or non-string value leaves the demo farmer's own value in place.
    for (const char* key : {"firstName", "lastName", "email"}) {
        if (body.contains(key) && body[key].is_string() && !body[key].get<std::string>().empty())
            record[key] = body[key];
    }
    // Must follow the loop to pick up the typed names. With only the first name Ali sent, it
    // becomes "Ali Yılmaz".
    record["fullname"] =
        record["firstName"].get<std::string>() + " " + record["lastName"].get<std::string>();
    return Reply::envelope(record);
}

// The demo's one invalid tax number, for trying the refusal of the dealer data.
constexpr const char* kInvalidTaxNumber = "1111111111";

// Only taxNumber is looked at, and a request without it or without a JSON body is accepted.
Reply dealerCheck(const Request& request) {
    const Json body = request.jsonBody().value_or(Json::object());
    if (body.contains("taxNumber") && body["taxNumber"] == kInvalidTaxNumber)
        return refused(nullptr, {{"taxNumber", "Vergi numarası geçersiz."}});
    return Reply::envelope(nullptr);
}

Json cities() {
    return Json::array({{{"id", 1}, {"name", "Adana"}},
                        {{"id", 6}, {"name", "Ankara"}},
                        {{"id", 16}, {"name", "Bursa"}},
                        {{"id", 35}, {"name", "İzmir"}},
                        {{"id", 42}, {"name", "Konya"}},
                        {{"id", 63}, {"name", "Şanlıurfa"}}});
}

// The keys are the ids from cities() written as text, because the query value is text: 42 gives
// Karatay and Ereğli. A city added there needs an entry here, since an unknown or missing id
// yields an empty list and not a refusal.
Reply counties(const Request& request) {
    static const std::map<std::string, Json> byCity = {
        {"1", Json::array({{{"id", 101}, {"name", "Ceyhan"}}, {{"id", 102}, {"name", "Kozan"}}})},
        {"6",
         Json::array({{{"id", 601}, {"name", "Polatlı"}}, {{"id", 602}, {"name", "Haymana"}}})},
        {"16",
         Json::array({{{"id", 1601}, {"name", "İnegöl"}}, {{"id", 1602}, {"name", "Karacabey"}}})},
        {"35", Json::array({{{"id", 3501}, {"name", "Ödemiş"}}, {{"id", 3502}, {"name", "Tire"}}})},
        {"42",
         Json::array({{{"id", 4201}, {"name", "Karatay"}}, {{"id", 4202}, {"name", "Ereğli"}}})},
        {"63",
         Json::array({{{"id", 6301}, {"name", "Harran"}}, {{"id", 6302}, {"name", "Viranşehir"}}})},
    };
    const auto found = byCity.find(request.queryValue("cityId").value_or(""));
    return Reply::envelope({{"counties", found == byCity.end() ? Json::array() : found->second}});
}

Json produces() {
    return Json::array({{{"id", 1}, {"name", "Buğday"}},
                        {{"id", 2}, {"name", "Arpa"}},
                        {{"id", 3}, {"name", "Mısır"}},
                        {{"id", 4}, {"name", "Ayçiçeği"}},
                        {{"id", 5}, {"name", "Pamuk"}},
                        {{"id", 6}, {"name", "Şeker Pancarı"}}});
}

// Two names carry HTML markup and one is plain, so a client meets both forms.
Json aps() {
    return Json::array({{{"id", 11}, {"name", "Velora<sup>&reg;</sup> 250 EC"}},
                        {{"id", 12}, {"name", "Tarvix<sup>&reg;</sup> WG"}},
                        {{"id", 13}, {"name", "Agrosan 500 SC"}}});
}

// The slug must match exactly. The texts are HTML, and an unknown or missing slug is refused with
// an error under slug.
Reply pageDetail(const Request& request) {
    const std::string slug = request.queryValue("slug").value_or("");
    if (slug == "conditions-of-use") {
        return Reply::envelope(
            {{"page",
              {{"title", "Kullanım Koşulları"},
               {"text",
                "<h3>Kullanım Koşulları</h3><p>Velmorandi uygulamasını kullanarak bu koşulları "
                "kabul etmiş olursunuz. Uygulamadaki bilgiler tarımsal faaliyetlerinize yardımcı "
                "olmak amacıyla sunulmaktadır.</p>"}}}});
    }
    if (slug == "kvkk") {
        return Reply::envelope(
            {{"page",
              {{"title", "Kişisel Verilerin Korunması"},
               {"text",
                "<h3>Kişisel Verilerin Korunması</h3><p>Kişisel verileriniz, 6698 sayılı Kanun "
                "kapsamında yalnızca size hizmet sunmak amacıyla işlenir. Sorularınız için "
                "<a href=\"mailto:kvkk@example.com\">kvkk@example.com</a> adresine "
                "yazabilirsiniz.</p>"}}}});
    }
    return refused(nullptr, {{"slug", "Sayfa bulunamadı."}});
}

// Newest first. The three entries with read 0 are what notifications() reports as unreadCount, a
// number written there by hand, so the two must be changed together.
Json notificationList() {
    return Json::array({{{"id", 3},
                         {"message", "Konya için yarın don uyarısı bulunmaktadır."},
                         {"date", "14.12.2026 08:30"},
                         {"read", 0}},
                        {{"id", 2},
                         {"message", "Sorunuz uzmanımız tarafından yanıtlandı."},
                         {"date", "13.12.2026 16:05"},
                         {"read", 0}},
                        {{"id", 1},
                         {"message", "Yeni çekilişimiz başladı, hemen katılın!"},
                         {"date", "12.12.2026 10:00"},
                         {"read", 0}},
                        {{"id", 0},
                         {"message", "Velmorandi'ye hoş geldiniz."},
                         {"date", "01.12.2026 09:00"},
                         {"read", 1}}});
}

Reply notifications(const Request& request) {
    const Json list = notificationList();
    // With ignore_read set to 1 the reply holds the count alone and leaves the list out.
    if (request.queryValue("ignore_read") == "1")
        return Reply::envelope({{"unreadCount", 3}});
    return Reply::envelope({{"notifications", list}, {"unreadCount", 3}});
}

}  // namespace

// The city, produce and aps lists are built here once and do not vary with the request, while
// counties depend on the city and so need a handler.
void installSignInDemo(Server& server) {
    server.on("sms/get", Handler(smsGet));
    server.on("farmer/login", Handler(farmerLogin));
    server.on("sms/check", Handler(smsCheck));
    server.on("region/cities", Reply::envelope({{"cities", cities()}}));
    server.on("region/counties", Handler(counties));
    server.on("produces", Reply::envelope({{"produces", produces()}}));
    server.on("produce/aps", Reply::envelope({{"aps", aps()}}));
    server.on("page/detail", Handler(pageDetail));
    server.on("notifications", Handler(notifications));
    server.on("farmer/register", Handler(farmerRegister));
    server.on("dealer/check-information-field", Handler(dealerCheck));
    // A registered dealer waits for activation: the reply carries nothing.
    server.on("dealer/register", Reply::envelope(nullptr));
}

}  // namespace vlm::devserver
