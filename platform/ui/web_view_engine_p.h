#pragma once

// Private to platform/: the web engine's side of ui::WebView (the shared profile, schemes,
// conversions).

#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "platform/json/json.h"
#include "platform/ui/web_view.h"

namespace vlm::ui {

// Schemes the engine may fetch without the address gate: inline content only.
bool isInlineScheme(const QString& scheme);
// Schemes that reach into the device or the engine itself: refused without asking anyone.
bool isLocalScheme(const QString& scheme);

// The application's one web profile: off the record (no storage name), hardened (no
// pop-ups, no file access, no plug-ins), with the address gate on every request of its
// pages, living as long as the Qt application. Made with the first page: making it starts
// the web engine.
QWebEngineProfile* sharedWebProfile();
// The profile when a page has made it, else none.
QWebEngineProfile* existingWebProfile();

// The engine's PDF viewer (its only plug-in) for the pages a view loads from an address, so a
// document that is a PDF shows; never for server text.
void showDocumentsWithViewer(QWebEngineSettings* settings, bool on);
// The scheme of the engine's own document viewer, whose frames and bundled files a page
// showing a PDF loads.
bool isDocumentViewerScheme(const QString& scheme);

NavigationAction::Type navigationActionType(QWebEnginePage::NavigationType type);
// A script's result as JSON (null for what JSON cannot hold).
json::Json jsonFromScriptValue(const QVariant& value);

}  // namespace vlm::ui
