/*
 * Turns each QR command into one HTTP request and gives its judged reply to the caller's handler.
 * The public functions differ only in method, address, credential and body, and all of them pass
 * through send, which adds the headers, reports a refused credential and calls judgeReply. The
 * command name travels in the "do" query parameter, so further parameters are appended with "&".
 * Transaction ids come in as arguments and are not read from shared state here.
 */
#include "Velmorandi/qr/qr_commands.h"

#include <utility>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/api/request_sender.h"
#include "Velmorandi/api/stored_state.h"
#include "platform/json/json.h"
#include "platform/net/http_client.h"
#include "platform/net/refused_credential.h"

namespace vlm::qr {
namespace {

// Bearer sends api::authorizationValue(), while BareToken sends the stored token by itself.
enum class Credential { Bearer, BareToken };

// Filled by position in the calls below, so the order of the fields matters. An empty body means
// that neither content nor a Content-Type header is set.
struct Command {
    std::string method = "POST";
    std::string url;
    Credential credential = Credential::Bearer;
    std::optional<json::Json> body;
};

void send(Command command, ReplyHandler done) {
    net::HttpRequest request;
    request.method = command.method;
    request.url = std::move(command.url);
    request.credentialOrigin = api::moduleState().baseUrl;
    // Held in a local and captured by the completion, so that a 401 reports the very value this
    // request carried, even if the stored token has changed in the meantime. With no stored token,
    // BareToken sends an empty value.
    const std::string authorization = command.credential == Credential::Bearer
                                          ? api::authorizationValue()
                                          : api::storedToken().value_or("");
    request.headers.emplace_back("Authorization", authorization);
    if (command.body) {
        request.headers.emplace_back("Content-Type", "application/json");
        request.body = command.body->dump();
    }
    net::HttpClient::send(std::move(request), [authorization, done = std::move(done)](
                                                  const net::HttpResponse& response) {
        // The status counts only when an HTTP reply arrived. The report comes before done, so the
        // screen's handler runs after the refusal has been made known, and it still receives the
        // reply as Failed.
        if (!response.transportError && response.status == 401)
            net::reportRefusedCredential(authorization);
        done(judgeReply(response.status, response.transportError.has_value(), response.body));
    });
}

// An empty id means no open transaction and is written as JSON null, not as "".
json::Json hashValue(const std::string& hash) {
    return hash.empty() ? json::Json(nullptr) : json::Json(hash);
}

json::Json codeBody(const std::string& hash, const std::string& serialNumber) {
    json::Json body = json::Json::object();
    body["hash"] = hashValue(hash);
    body["serialNumber"] = serialNumber;
    return body;
}

}  // namespace

// For "farmer/qr-code" the result is the base URL followed by "/?do=farmer/qr-code". The command
// is inserted as it stands, without encoding, so it must be a fixed name and not user input.
std::string qrCommandAddress(const std::string& command) {
    return api::moduleState().baseUrl + "/?do=" + command;
}

void createTransaction(const std::string& type, const std::string& qrCode, ReplyHandler done) {
    json::Json body = json::Json::object();
    body["type"] = type;
    body["qrCode"] = qrCode;
    // The command name is repeated in the body, which the other commands here do not do.
    body["do"] = "dealer/create-transaction";
    send({"POST", qrCommandAddress("dealer/create-transaction"), Credential::Bearer, body},
         std::move(done));
}

void addProductCode(const std::string& hash, const std::string& serialNumber, ReplyHandler done) {
    send({"POST", qrCommandAddress("dealer/add-agricultural-pesticide-code"), Credential::Bearer,
          codeBody(hash, serialNumber)},
         std::move(done));
}

void loadBasket(ReplyHandler done) {
    send({"POST", qrCommandAddress("dealer/agricultural-pesticide-list"), Credential::Bearer,
          std::nullopt},
         std::move(done));
}

void endTransaction(const std::string& hash, ReplyHandler done) {
    json::Json body = json::Json::object();
    body["hash"] = hashValue(hash);
    send({"POST", qrCommandAddress("dealer/delete-transaction"), Credential::Bearer, body},
         std::move(done));
}

// The hash is percent-encoded so that a character such as "&" stays inside its value. An empty
// hash is sent as "&hash=", since the JSON null of the body commands has no counterpart in a
// query.
void confirmSale(const std::string& hash, ReplyHandler done) {
    send({"GET",
          qrCommandAddress("dealer/confirm-agricultural-pesticide") +
              "&hash=" + net::percentEncode(hash),
          Credential::Bearer, std::nullopt},
         std::move(done));
}

// Query and body are built from the same two arguments and must agree. With an empty hash the
// query has an empty value and the body has null.
void lookUpProductCode(const std::string& hash, const std::string& serialNumber,
                       ReplyHandler done) {
    send({"POST",
          qrCommandAddress("dealer/get-agricultural-pesticide-code") + "&hash=" +
              net::percentEncode(hash) + "&serialNumber=" + net::percentEncode(serialNumber),
          Credential::Bearer, codeBody(hash, serialNumber)},
         std::move(done));
}

void deleteProductCode(const std::string& hash, const std::string& serialNumber,
                       ReplyHandler done) {
    send({"POST", qrCommandAddress("dealer/delete-agricultural-pesticide-code"), Credential::Bearer,
          codeBody(hash, serialNumber)},
         std::move(done));
}

// The bearer value goes as "Bearer%20" and the token, its "%" encoded once more ("%2520"),
// as the server reads it; the token and the code are each encoded as one query value, so
// neither can end its parameter or add another.
void scanProductCode(const std::string& serialNumber, ReplyHandler done) {
    const std::string token = api::storedToken().value_or("");
    // "Bearer%2520" is written already encoded and must not go through percentEncode again, which
    // would turn its "%" into "%25" once more. The request also carries the usual Authorization
    // header.
    send({"GET",
          qrCommandAddress("agricultural-pesticide-code/scan") + "&bearer=Bearer%2520" +
              net::percentEncode(token) + "&serialNumber=" + net::percentEncode(serialNumber),
          Credential::Bearer, std::nullopt},
         std::move(done));
}

void requestFarmerQrCode(ReplyHandler done) {
    send({"GET", qrCommandAddress("farmer/qr-code"), Credential::BareToken, std::nullopt},
         std::move(done));
}

void requestWebviewToken(ReplyHandler done) {
    send({"GET", qrCommandAddress("webviewToken"), Credential::BareToken, std::nullopt},
         std::move(done));
}

}  // namespace vlm::qr
