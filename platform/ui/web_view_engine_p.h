#pragma once

// Private to platform/: the rules of ui::WebView that do not need the engine itself (schemes,
// conversions).

#include <QString>
#include <QUrl>
#include <QVariant>

#include "platform/json/json.h"
#include "platform/ui/web_engine_backend_p.h"
#include "platform/ui/web_view.h"

namespace vlm::ui {

// Schemes the engine may fetch without the address gate: inline content only.
bool isInlineScheme(const QString& scheme);
// Schemes that reach into the device or the engine itself: refused without asking anyone.
bool isLocalScheme(const QString& scheme);

NavigationAction::Type navigationActionType(engine::NavigationKind kind);
// Whether a page may fetch an address: inline content, else what passes the address gate.
bool mayPageFetch(const QUrl& url);
// A script's result as JSON (null for what JSON cannot hold).
json::Json jsonFromScriptValue(const QVariant& value);

}  // namespace vlm::ui
