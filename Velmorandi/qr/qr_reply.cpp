/*
 * Judges replies for the QR screens, prepares their texts for display and keeps the id of the open
 * transaction. judgeReply parses and classifies a body once, and screens then read fields through
 * QrReply. Missing fields come back as the text "null", which is why the points and transaction
 * functions treat that word as no value. The id lives in the module state, with the preferences as
 * its backing copy.
 */
#include "Velmorandi/qr/qr_reply.h"

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/api/stored_state.h"
#include "platform/foundation/user_defaults.h"

namespace vlm::qr {
namespace {

constexpr std::string_view kRegisteredMark = "<sup>&reg;</sup>";
constexpr std::string_view kBoldStart = "<b>";
constexpr std::string_view kBoldEnd = "</b>";

void removeAll(std::string& text, std::string_view part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

std::string withoutBoldMarkers(std::string text) {
    removeAll(text, kBoldStart);
    removeAll(text, kBoldEnd);
    return text;
}

}  // namespace

std::string QrReply::messageText(const std::string& fallback) const {
    const auto text = body["message"]["text"].string();
    return text && !text->empty() ? *text : fallback;
}

std::string QrReply::dataText(const char* key) const {
    return body["data"][key].text();
}

QrReply judgeReply(int status, bool transportFailed, const std::string& body) {
    QrReply reply;
    // Parsed before the status is looked at, so that a failed call can still show the message its
    // body carries.
    reply.body = json::Tree::parse(body);
    if (transportFailed || status < 200 || status > 299) {
        reply.outcome = Outcome::Failed;
    } else if (body.empty()) {
        reply.outcome = Outcome::NoBody;
    } else if (!reply.body.value()) {
        reply.outcome = Outcome::NotJson;
    } else {
        const auto type = reply.body["message"]["type"].string();
        // A missing or non-text type equals neither word and so becomes Other.
        reply.outcome = type == "warning"   ? Outcome::Warning
                        : type == "success" ? Outcome::Success
                                            : Outcome::Other;
    }
    return reply;
}

std::string withoutRegisteredMark(std::string name) {
    removeAll(name, kRegisteredMark);
    return name;
}

// For "Puan <b>50</b> TL" the shown text is "Puan 50 TL", with location 5 and length 2. Only the
// first pair is marked, though later markers are removed too.
PointsText pointsText(const std::string& text) {
    if (text == "null")
        return {};
    const auto start = text.find(kBoldStart);
    if (start == std::string::npos)
        return {text, std::nullopt, 0};
    PointsText points{withoutBoldMarkers(text), std::nullopt, 0};
    const auto markedStart = start + kBoldStart.size();
    const auto end = text.find(kBoldEnd, markedStart);
    if (end == std::string::npos)
        return points;
    // Measured on the text before the marker after stripping, because the location must count in
    // the shown text: in "</b>A<b>5</b>" the mark starts at 1, not 5.
    points.markedLocation = ui::utf16Length(withoutBoldMarkers(text.substr(0, start)));
    points.markedLength =
        ui::utf16Length(withoutBoldMarkers(text.substr(markedStart, end - markedStart)));
    return points;
}

ui::AttributedString styledPoints(const std::string& text,
                                  const ui::AttributedString::Attributes& marked) {
    const PointsText points = pointsText(text);
    ui::AttributedString styled(points.shown);
    if (points.markedLocation && points.markedLength > 0)
        styled.addAttributes(*points.markedLocation, points.markedLength, marked);
    return styled;
}

std::string openTransactionId() {
    auto& state = api::moduleState();
    // The preference is read only while the process holds no id, as after a restart, and a value
    // found there is kept for later calls.
    if (state.transactionId.empty()) {
        const auto stored =
            foundation::UserDefaults::standard().stringForKey(api::kTransactionIdKey);
        if (stored && !stored->empty() && *stored != "null")
            state.transactionId = *stored;
    }
    return state.transactionId;
}

void takeTransactionId(const std::string& id) {
    // "null" is refused as well, since dataText gives that word for a missing field.
    if (id.empty() || id == "null")
        return;
    api::moduleState().transactionId = id;
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setString(api::kTransactionIdKey, id);
    defaults.synchronize();
}

}  // namespace vlm::qr
