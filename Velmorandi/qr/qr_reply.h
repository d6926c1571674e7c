#pragma once

#include <optional>
#include <string>

#include "platform/json/tree.h"
#include "platform/ui/attributed_string.h"

// How the QR screens read their replies, and the open transaction they share.
namespace vlm::qr {

// What a reply of a QR command is, judged in this order: a failed call (no HTTP reply, or a
// status outside 2xx), no body, a body that is not JSON, then the envelope's message.type.
enum class Outcome { Failed, NoBody, NotJson, Warning, Success, Other };

struct QrReply {
    Outcome outcome = Outcome::NoBody;
    json::Tree body;  // the parsed body (also of a failed call whose body is JSON)

    // message.text when it is a text that is not empty, else fallback: a reply without a
    // text never shows "null".
    std::string messageText(const std::string& fallback) const;
    // A data field in its text form ("null" when missing or null).
    std::string dataText(const char* key) const;
};

QrReply judgeReply(int status, bool transportFailed, const std::string& body);

// The message shown when a reply says nothing the user can use.
inline constexpr const char* kUnknownError = "Bilinmeyen bir hata oluştu";

// A product name as the QR screens show it: every "<sup>&reg;</sup>" removed (exact match).
std::string withoutRegisteredMark(std::string name);

// A points text with its first "<b>...</b>" part marked: the text without any "<b>" or
// "</b>", and where the marked part stands in it (UTF-16 units). "null" shows as "". A
// "<b>" without a "</b>" after it marks nothing (its markers still go).
struct PointsText {
    std::string shown;
    std::optional<std::size_t> markedLocation;
    std::size_t markedLength = 0;
};
PointsText pointsText(const std::string& text);
// The points text as a label shows it, the marked part with marked's attributes.
ui::AttributedString styledPoints(const std::string& text,
                                  const ui::AttributedString::Attributes& marked);

// The open transaction of a dealer's sale or gift. Every command of the sale sends this one
// id; it is kept in the process and in the preference transaction_id together, so a
// restart of the app finds the same id the commands sent before.
std::string openTransactionId();
// Takes id as the open transaction's when it is not empty; an empty id changes nothing.
void takeTransactionId(const std::string& id);

}  // namespace vlm::qr
