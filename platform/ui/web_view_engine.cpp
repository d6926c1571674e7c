/*
 * Decides which addresses a web page may fetch and converts the engine's navigation kinds and
 * script results into the view's own types. The fetch decision combines the inline scheme test
 * with the address gate, while the conversions stand alone. Apart from one constant list, the
 * functions share no state.
 */
#include "platform/ui/web_view_engine_p.h"

#include "platform/net/http_client.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {

// The match is exact and case-sensitive; QUrl::scheme() already gives lower case, so a scheme
// taken from elsewhere must be lowered first.
bool isInlineScheme(const QString& scheme) {
    return scheme == u"data" || scheme == u"blob" || scheme == u"about";
}

bool isLocalScheme(const QString& scheme) {
    static const QStringList local{"file",        "qrc",     "filesystem",      "javascript",
                                   "view-source", "chrome",  "devtools",        "chrome-error",
                                   "qt",          "content", "chrome-extension"};
    return local.contains(scheme);
}

bool mayPageFetch(const QUrl& url) {
    // Inline content is settled first, so a data: address is accepted without being turned into
    // text or reaching the gate.
    return isInlineScheme(url.scheme()) || net::isLoadableAddress(fromQString(url.toString()));
}

NavigationAction::Type navigationActionType(engine::NavigationKind kind) {
    switch (kind) {
        case engine::NavigationKind::LinkClicked:
            return NavigationAction::Type::LinkActivated;
        case engine::NavigationKind::FormSubmitted:
            return NavigationAction::Type::FormSubmitted;
        case engine::NavigationKind::BackForward:
            return NavigationAction::Type::BackForward;
        case engine::NavigationKind::Reload:
            return NavigationAction::Type::Reload;
        case engine::NavigationKind::Other:
            return NavigationAction::Type::Other;
    }
    // Reached only by a value outside the enumerators.
    return NavigationAction::Type::Other;
}

// Containers are converted by recursion: a map holding "a" with the list 1, true goes through the
// map case, then the list case, then the integer and boolean cases.
json::Json jsonFromScriptValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toLongLong();
        case QMetaType::Double:
        case QMetaType::Float:
            return value.toDouble();
        case QMetaType::QString:
            return fromQString(value.toString());
        case QMetaType::QVariantList: {
            // Starting from an explicit array keeps an empty list an array.
            json::Json array = json::Json::array();
            for (const QVariant& element : value.toList()) {
                array.push_back(jsonFromScriptValue(element));
            }
            return array;
        }
        case QMetaType::QVariantMap: {
            json::Json object = json::Json::object();
            const QVariantMap map = value.toMap();
            for (auto it = map.begin(); it != map.end(); ++it) {
                object[fromQString(it.key())] = jsonFromScriptValue(it.value());
            }
            return object;
        }
        default:
            // An invalid variant or an unlisted type ends here, inside containers too, so a list
            // keeps its length and positions.
            return nullptr;
    }
}

}  // namespace vlm::ui
