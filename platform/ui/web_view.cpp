#include "platform/ui/web_view.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QVariant>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <utility>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {
namespace {

// Schemes the engine may fetch without the address gate: inline content only.
bool isInlineScheme(const QString& scheme) {
    return scheme == u"data" || scheme == u"blob" || scheme == u"about";
}

// Schemes that reach into the device or the engine itself: refused without asking anyone.
bool isLocalScheme(const QString& scheme) {
    static const QStringList local{"file",        "qrc",    "filesystem", "javascript",
                                   "view-source", "chrome", "devtools",   "chrome-error",
                                   "qt",          "content"};
    return local.contains(scheme);
}

// Every network request of a page (frames, images, scripts) passes the address gate.
class AddressGateInterceptor : public QWebEngineUrlRequestInterceptor {
  public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        if (isInlineScheme(url.scheme())) {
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
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
}

// The application's one web profile: off the record (no storage name), hardened, living as
// long as the Qt application.
QWebEngineProfile* sharedProfile() {
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
        hardenSettings(profile->settings());
        profile->setUrlRequestInterceptor(new AddressGateInterceptor(profile));
    }
    return profile;
}

NavigationAction::Type actionType(QWebEnginePage::NavigationType type) {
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

json::Json toJson(const QVariant& value) {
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
                array.push_back(toJson(element));
            }
            return array;
        }
        case QMetaType::QVariantMap: {
            json::Json object = json::Json::object();
            const QVariantMap map = value.toMap();
            for (auto it = map.begin(); it != map.end(); ++it) {
                object[fromQString(it.key())] = toJson(it.value());
            }
            return object;
        }
        default:
            return nullptr;
    }
}

}  // namespace

class WebPage;

// The web view's state. Navigation decisions: the engine asks synchronously
// (acceptNavigationRequest), the delegate may answer later. A decision that does not come
// inside the question cancels that navigation; when it later allows, the navigation is
// issued again and let through once without asking.
struct WebViewImpl : View::Impl {
    WebViewImpl();
    ~WebViewImpl() override;

    bool acceptNavigation(const QUrl& url, QWebEnginePage::NavigationType type, bool mainFrame);
    void loadFinished(bool ok);
    void reportFailure(const std::string& error);
    void loadHTML(const QString& html, const QUrl& base);
    std::shared_ptr<WebViewNavigationDelegate> delegate() const {
        return navigationDelegate.lock();
    }
    std::weak_ptr<WebView> weakSelf() const {
        return std::static_pointer_cast<WebView>(owner->shared_from_this());
    }

    QPointer<QWebEngineView> view;
    QPointer<WebPage> page;
    std::weak_ptr<WebViewNavigationDelegate> navigationDelegate;
    bool loading = false;
    bool scrollBounces = true;
    Size contentSize;
    // The HTML load started by loadHTMLString and not yet let through by the engine.
    bool htmlLoadPending = false;
    QString pendingHtml;
    QUrl pendingBase;
    bool htmlPreApproved = false;
    // A navigation the delegate allowed after the engine's question: let through once.
    std::optional<QUrl> approvedOnce;
};

class WebPage : public QWebEnginePage {
  public:
    WebPage(QWebEngineProfile* profile, QObject* parent, WebViewImpl* owner)
        : QWebEnginePage(profile, parent), owner_(owner) {}
    void detach() { owner_ = nullptr; }

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return owner_ && owner_->acceptNavigation(url, type, isMainFrame);
    }
    // No pop-up windows.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message,
                                  int lineNumber, const QString&) override {
        foundation::log("Web page console (line " + std::to_string(lineNumber) +
                        "): " + fromQString(message));
    }

  private:
    WebViewImpl* owner_;
};

WebViewImpl::WebViewImpl() {
    view = new QWebEngineView();
    page = new WebPage(sharedProfile(), view, this);
    view->setPage(page);
    view->setAcceptDrops(false);
    embed(view);
    QObject::connect(page, &QWebEnginePage::loadStarted, [this] { loading = true; });
    QObject::connect(page, &QWebEnginePage::loadFinished, [this](bool ok) { loadFinished(ok); });
    QObject::connect(page, &QWebEnginePage::contentsSizeChanged, [this](const QSizeF& size) {
        contentSize = {size.width(), size.height()};
    });
    QObject::connect(page, &QWebEnginePage::certificateError,
                     [](const QWebEngineCertificateError& error) {
                         QWebEngineCertificateError rejected = error;
                         rejected.rejectCertificate();
                     });
}

WebViewImpl::~WebViewImpl() {
    if (page) {
        page->detach();
        QObject::disconnect(page, nullptr, nullptr, nullptr);
    }
    delete view.data();
}

void WebViewImpl::loadFinished(bool ok) {
    loading = false;
    if (page) {
        const QSizeF size = page->contentsSize();
        contentSize = {size.width(), size.height()};
    }
    // Delivered on its own turn, so a delegate may drop the web view from its callback.
    foundation::dispatchAsync([self = weakSelf(), ok] {
        auto webView = self.lock();
        if (!webView) {
            return;
        }
        auto& impl = static_cast<WebViewImpl&>(webView->impl());
        if (auto target = impl.delegate()) {
            if (ok) {
                target->webViewDidFinishNavigation(*webView);
            } else {
                target->webViewDidFailNavigation(*webView, "The page did not load.");
            }
        }
    });
}

void WebViewImpl::reportFailure(const std::string& error) {
    foundation::dispatchAsync([self = weakSelf(), error] {
        auto webView = self.lock();
        if (!webView) {
            return;
        }
        if (auto target = static_cast<WebViewImpl&>(webView->impl()).delegate()) {
            target->webViewDidFailNavigation(*webView, error);
        }
    });
}

void WebViewImpl::loadHTML(const QString& html, const QUrl& base) {
    htmlLoadPending = true;
    htmlPreApproved = false;
    pendingHtml = html;
    pendingBase = base;
    page->setHtml(html, base);
}

bool WebViewImpl::acceptNavigation(const QUrl& url, QWebEnginePage::NavigationType type,
                                   bool mainFrame) {
    if (approvedOnce && *approvedOnce == url) {
        approvedOnce.reset();
        return true;
    }
    const QString scheme = url.scheme();
    const bool internalHtml = htmlLoadPending && mainFrame &&
                              (scheme == u"data" || scheme == u"about" || url == pendingBase);
    const bool web = scheme == u"http" || scheme == u"https";
    if (internalHtml) {
        htmlLoadPending = false;
        if (std::exchange(htmlPreApproved, false)) {
            return true;
        }
    } else if (web && !net::isLoadableAddress(fromQString(url.toString()))) {
        if (mainFrame) {
            reportFailure("The address was refused.");
        }
        return false;
    } else if (!web && (isInlineScheme(scheme) || isLocalScheme(scheme))) {
        return false;  // pages may not navigate to inline content or local files themselves
    }

    NavigationAction action{
        internalHtml ? fromQString(pendingBase.toString()) : fromQString(url.toString()),
        actionType(type), mainFrame};
    auto target = delegate();
    if (!target) {
        return web || internalHtml;
    }
    // Anything that is not a web address (tel:, mailto:, ...) only reaches the delegate,
    // which hands it over itself; the engine never loads it.
    const bool loadable = web || internalHtml;
    bool answered = false;
    bool allowed = false;
    std::function<void()> reissue;
    if (loadable && mainFrame) {
        if (internalHtml) {
            reissue = [this, html = pendingHtml, base = pendingBase] {
                loadHTML(html, base);
                htmlPreApproved = true;
            };
        } else {
            reissue = [this, url] {
                approvedOnce = url;
                page->load(url);
            };
        }
    }
    auto inQuestion = std::make_shared<bool>(true);
    auto self = weakSelf();
    auto decided = std::make_shared<bool>(false);
    target->decidePolicyForNavigationAction(
        *static_cast<WebView*>(owner), action,
        [&answered, &allowed, inQuestion, decided, self, reissue](NavigationActionPolicy policy) {
            if (*decided) {
                return;
            }
            *decided = true;
            if (*inQuestion) {
                answered = true;
                allowed = policy == NavigationActionPolicy::Allow;
                return;
            }
            if (policy == NavigationActionPolicy::Allow && reissue && !self.expired()) {
                reissue();
            }
        });
    *inQuestion = false;
    return loadable && answered && allowed;
}

WebView::WebView() : View(std::make_unique<WebViewImpl>()) {}

std::shared_ptr<WebView> WebView::make(Rect frame) {
    std::shared_ptr<WebView> webView(new WebView());
    webView->setFrame(frame);
    return webView;
}

void WebView::loadRequest(const std::string& url) {
    auto& web = static_cast<WebViewImpl&>(impl());
    if (!net::isLoadableAddress(url)) {
        web.reportFailure("The address was refused.");
        return;
    }
    web.htmlLoadPending = false;
    web.page->load(QUrl(toQString(url)));
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    auto& web = static_cast<WebViewImpl&>(impl());
    // A base that could not be loaded itself would lend the page its origin: not used.
    QUrl base("about:blank");
    if (!baseURL.empty() && net::isLoadableAddress(baseURL)) {
        base = QUrl(toQString(baseURL));
    }
    web.loadHTML(toQString(html), base);
}

void WebView::evaluateJavaScript(
    const std::string& script,
    std::function<void(const std::optional<json::Json>&, const std::optional<std::string>&)>
        completion) {
    auto& web = static_cast<WebViewImpl&>(impl());
    // The web view stays alive until its answer has been delivered, as the platform's does.
    auto self = std::static_pointer_cast<WebView>(shared_from_this());
    auto deliver = [self, completion](std::optional<json::Json> result,
                                      std::optional<std::string> error) {
        foundation::dispatchAsync([self, completion, result, error] {
            if (completion) {
                completion(result, error);
            }
        });
    };
    web.page->runJavaScript(toQString(script), 0, [deliver](const QVariant& value) {
        if (!value.isValid() || value.isNull()) {
            deliver(std::nullopt, "The script returned no value.");
        } else {
            deliver(toJson(value), std::nullopt);
        }
    });
}

std::string WebView::url() const {
    return fromQString(static_cast<WebViewImpl&>(impl()).page->url().toString());
}

bool WebView::isLoading() const {
    return static_cast<WebViewImpl&>(impl()).loading;
}

void WebView::setNavigationDelegate(std::weak_ptr<WebViewNavigationDelegate> delegate) {
    static_cast<WebViewImpl&>(impl()).navigationDelegate = std::move(delegate);
}

void WebView::setScrollBounces(bool bounces) {
    static_cast<WebViewImpl&>(impl()).scrollBounces = bounces;
}

bool WebView::scrollBounces() const {
    return static_cast<WebViewImpl&>(impl()).scrollBounces;
}

Size WebView::contentSize() const {
    return static_cast<WebViewImpl&>(impl()).contentSize;
}

void WebView::setContentSize(Size size) {
    static_cast<WebViewImpl&>(impl()).contentSize = size;
}

void WebView::tapAt(Point point) {
    auto& web = static_cast<WebViewImpl&>(impl());
    QWidget* target = web.view->focusProxy() ? web.view->focusProxy() : web.view.data();
    const QPointF local(point.x, point.y);
    const QPointF global = target->mapToGlobal(local);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, local, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
}

void WebView::clearAllCookies() {
    sharedProfile()->cookieStore()->deleteAllCookies();
}

}  // namespace vlm::ui
