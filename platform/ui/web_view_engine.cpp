#include "platform/ui/web_view_engine_p.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include "platform/net/http_client.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {
namespace {

// Every network request of a page (frames, images, scripts) passes the address gate.
class AddressGateInterceptor : public QWebEngineUrlRequestInterceptor {
  public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        if (isInlineScheme(url.scheme()) || isDocumentViewerScheme(url.scheme())) {
            return;
        }
        if (!net::isLoadableAddress(fromQString(url.toString()))) {
            info.block(true);
        }
    }
};

void hardenSettings(QWebEngineSettings* settings) {
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    showDocumentsWithViewer(settings, false);
}

// The pages of the application's one profile share one renderer process where the engine
// allows it (a screen that lays out many small pages at once would otherwise start one
// renderer per page). The engine reads its flags once, when the first profile is made.
void limitRendererProcesses() {
    static constexpr const char* kLimit = "--renderer-process-limit=1";
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--renderer-process-limit")) {
        return;
    }
    if (!flags.isEmpty()) {
        flags += ' ';
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + kLimit);
}

QPointer<QWebEngineProfile>& profileSlot() {
    static QPointer<QWebEngineProfile> profile;
    return profile;
}

}  // namespace

bool isInlineScheme(const QString& scheme) {
    return scheme == u"data" || scheme == u"blob" || scheme == u"about";
}

void showDocumentsWithViewer(QWebEngineSettings* settings, bool on) {
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, on);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, on);
}

bool isDocumentViewerScheme(const QString& scheme) {
    return scheme == u"chrome-extension";
}

bool isLocalScheme(const QString& scheme) {
    static const QStringList local{"file",        "qrc",    "filesystem", "javascript",
                                   "view-source", "chrome", "devtools",   "chrome-error",
                                   "qt",          "content"};
    return local.contains(scheme);
}

QWebEngineProfile* sharedWebProfile() {
    auto& profile = profileSlot();
    if (!profile) {
        limitRendererProcesses();
        profile = new QWebEngineProfile(QCoreApplication::instance());
        hardenSettings(profile->settings());
        profile->setUrlRequestInterceptor(new AddressGateInterceptor(profile));
    }
    return profile;
}

QWebEngineProfile* existingWebProfile() {
    return profileSlot();
}

NavigationAction::Type navigationActionType(QWebEnginePage::NavigationType type) {
    switch (type) {
        case QWebEnginePage::NavigationTypeLinkClicked:
            return NavigationAction::Type::LinkActivated;
        case QWebEnginePage::NavigationTypeFormSubmitted:
            return NavigationAction::Type::FormSubmitted;
        case QWebEnginePage::NavigationTypeBackForward:
            return NavigationAction::Type::BackForward;
        case QWebEnginePage::NavigationTypeReload:
            return NavigationAction::Type::Reload;
        default:
            return NavigationAction::Type::Other;
    }
}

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
            return nullptr;
    }
}

}  // namespace vlm::ui
