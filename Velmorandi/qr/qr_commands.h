#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Velmorandi/qr/qr_reply.h"

// The commands of the QR screens. Each builds its address and body and sends itself
// through the HTTP client; its completion runs once, on a later turn of the main loop,
// with the reply judged (qr_reply.h).
namespace vlm::qr {

using ReplyHandler = std::function<void(const QrReply& reply)>;

// "dealer/create-transaction": type (sales or award) and the farmer's code as read.
void createTransaction(const std::string& type, const std::string& qrCode, ReplyHandler done);
// "dealer/add-agricultural-pesticide-code": hash is JSON null when no transaction is open.
void addProductCode(const std::string& hash, const std::string& serialNumber, ReplyHandler done);
// "dealer/agricultural-pesticide-list": no body; the server answers with the open basket.
void loadBasket(ReplyHandler done);
// "dealer/delete-transaction".
void endTransaction(const std::string& hash, ReplyHandler done);
// "dealer/confirm-agricultural-pesticide": hash in the query.
void confirmSale(const std::string& hash, ReplyHandler done);
// "dealer/get-agricultural-pesticide-code": hash and code in the query and in the body.
void lookUpProductCode(const std::string& hash, const std::string& serialNumber, ReplyHandler done);
// "dealer/delete-agricultural-pesticide-code".
void deleteProductCode(const std::string& hash, const std::string& serialNumber, ReplyHandler done);
// "agricultural-pesticide-code/scan": a GET whose query carries the bearer value as well.
void scanProductCode(const std::string& serialNumber, ReplyHandler done);
// "farmer/qr-code" and "webviewToken": plain requests with the bare token.
void requestFarmerQrCode(ReplyHandler done);
void requestWebviewToken(ReplyHandler done);

// The address of a command on the API base.
std::string qrCommandAddress(const std::string& command);

}  // namespace vlm::qr
