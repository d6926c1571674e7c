#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "devserver/demo.h"
#include "devserver/server.h"

// Demo replies of the account screens: the farmer's profile (with its consent request)
// and the dealer's information, each changed by its update command for the life of the
// server. The city and county lists come from the sign-in demo.
namespace vlm::devserver {
namespace {

constexpr const char* kDemoTokenPrefix = "demo-token-";

// The demo farmer as the sign-in demo signs him in; the loyalty demo user keeps his type.
Json farmerProfile() {
    return {
        {"id", 1000},
        {"type", "farmer"},
        {"firstName", "Mehmet"},
        {"lastName", "Yılmaz"},
        {"fullname", "Mehmet Yılmaz"},
        {"phoneNumber", "05550000001"},
        {"email", "demo.farmer@example.com"},
        {"menu", Json::array({0, 1, 3, 4, 12, 5, 6, 7, 8, 13, 14, 9, 15, 16, 17, 18, 19})},
        {"etkPopup", 1},  // asks for the three consents until "farmer/etk" answers
        {"location",
         {{"city", {{"id", 42}, {"name", "Konya"}}},
          {"county",
           {{"id", 4201}, {"name", "Karatay"}, {"latitude", "37.8713"}, {"longitude", "32.4846"}}},
          {"region",
           {{"fullname", "Bölge Temsilcisi Ahmet Demir"}, {"phonenumber", "03320000000"}}}}}};
}

Json dealerInformation() {
    return {{"dealerName", "Kaya Tarım Ürünleri Ltd. Şti."},
            {"taxNumber", "5230041987"},
            {"TCNo", "31847265094"}};
}

Reply refused(const Json& errors) {
    return Reply::json(
        200, {{"status", 400}, {"data", nullptr}, {"message", nullptr}, {"errors", errors}});
}

std::string textOf(const Json& body, const char* key) {
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : "";
}

bool isDigits(const std::string& text, std::size_t length) {
    return text.size() == length && text.find_first_not_of("0123456789") == std::string::npos;
}

// What the update commands changed; handlers run on the server's threads.
struct AccountState {
    std::mutex mutex;
    Json farmer = farmerProfile();
    Json dealer = dealerInformation();
};

// The record of the user the bearer token names: the loyalty demo user is a farmer of
// type "loyalty".
Json recordFor(Json farmer, const std::optional<std::string>& bearer) {
    if (bearer == std::string(kDemoTokenPrefix) + "loyalty")
        farmer["type"] = "loyalty";
    return farmer;
}

Reply updateProfile(AccountState& state, const Request& request) {
    const Json body = request.jsonBody().value_or(Json::object());
    const std::string fullname = textOf(body, "fullname");
    if (fullname.empty())
        return refused({{"fullname", "Lütfen adınızı ve soyadınızı giriniz."}});
    std::lock_guard lock(state.mutex);
    state.farmer["fullname"] = fullname;
    state.farmer["email"] = textOf(body, "email");
    return Reply::envelope(recordFor(state.farmer, textOf(body, "bearer")));
}

Reply updateDealer(AccountState& state, const Request& request) {
    const Json body = request.jsonBody().value_or(Json::object());
    Json errors = Json::object();
    if (!isDigits(textOf(body, "TCNo"), 11))
        errors["TCNo"] = "T.C. kimlik numarası 11 haneli olmalıdır.";
    if (!isDigits(textOf(body, "taxNumber"), 10))
        errors["taxNumber"] = "Vergi numarası 10 haneli olmalıdır.";
    if (textOf(body, "dealerName").empty())
        errors["dealerName"] = "Firma adı boş bırakılamaz.";
    if (!errors.empty())
        return refused(errors);
    std::lock_guard lock(state.mutex);
    for (const char* key : {"dealerName", "taxNumber", "TCNo"})
        state.dealer[key] = textOf(body, key);
    return Reply::envelope(state.dealer);
}

}  // namespace

void installAccountDemo(Server& server) {
    auto state = std::make_shared<AccountState>();
    server.on("farmer/profile", [state](const Request& request) {
        std::lock_guard lock(state->mutex);
        return Reply::envelope(recordFor(state->farmer, request.queryValue("bearer")));
    });
    server.on("farmer/update-profile",
              [state](const Request& request) { return updateProfile(*state, request); });
    server.on("farmer/etk", [state](const Request&) {
        std::lock_guard lock(state->mutex);
        state->farmer["etkPopup"] = 0;
        return Reply::envelope(nullptr);
    });
    server.on("dealer/information", [state](const Request&) {
        std::lock_guard lock(state->mutex);
        return Reply::envelope(state->dealer);
    });
    server.on("dealer/update-information",
              [state](const Request& request) { return updateDealer(*state, request); });
}

}  // namespace vlm::devserver
