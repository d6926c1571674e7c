// The web engine's side of the platform's web views, built as a shared library of its own and
// loaded on first use (platform/ui/web_engine_loader.cpp). It links Qt and the engine only.
#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <memory>
#include <utility>

#include "platform/ui/web_engine_backend_p.h"

namespace vlm::ui::engine {
namespace {

// Every network request of a page (frames, images, scripts) is asked about.
class RequestGate : public QWebEngineUrlRequestInterceptor {
  public:
    RequestGate(std::function<bool(const QUrl&)> mayFetch, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), mayFetch_(std::move(mayFetch)) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!(mayFetch_ && mayFetch_(info.requestUrl())))
            info.block(true);
    }

  private:
    std::function<bool(const QUrl&)> mayFetch_;
};

void harden(QWebEngineSettings* settings) {
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    // PDFs are drawn by the document view itself: no plug-in of the engine runs.
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    // As on a phone, no scroll bar stands beside a page or takes its width: pages scroll by
    // dragging. A view kept one point tall to measure its page showed a sliver of one.
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
}

bool hasFlag(const QByteArray& flags, const char* name) {
    return flags.split(' ').contains(QByteArray(name));
}

// The engine reads its flags once, when the first profile is made.
//
// The pages of the application's one profile share one renderer process where the engine
// allows it (a screen that lays out many small pages at once would otherwise start one
// renderer per page).
//
// Where the sandbox is off, that renderer starts straight from this process rather than from
// the engine's zygote: the engine waits on the main thread for the zygote's whole start (a
// second on a busy machine), while the renderer kept for the next web view (keepRenderer)
// starts without a wait. With the sandbox on, the engine needs its zygote.
void setEngineFlags() {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").simplified();
    QList<QByteArray> added;
    if (!flags.contains("--renderer-process-limit"))
        added << "--renderer-process-limit=1";
    const bool sandboxOff =
        hasFlag(flags, "--no-sandbox") || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    if (sandboxOff && !hasFlag(flags, "--no-zygote"))
        added << "--no-zygote";
    if (added.isEmpty())
        return;
    if (!flags.isEmpty())
        added.prepend(flags);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", added.join(' '));
}

NavigationKind navigationKind(QWebEnginePage::NavigationType type) {
    switch (type) {
        case QWebEnginePage::NavigationTypeLinkClicked:
            return NavigationKind::LinkClicked;
        case QWebEnginePage::NavigationTypeFormSubmitted:
            return NavigationKind::FormSubmitted;
        case QWebEnginePage::NavigationTypeBackForward:
            return NavigationKind::BackForward;
        case QWebEnginePage::NavigationTypeReload:
            return NavigationKind::Reload;
        default:
            return NavigationKind::Other;
    }
}

class EnginePage : public QWebEnginePage {
  public:
    EnginePage(QWebEngineProfile* profile, QObject* parent, PageClient* client, const Host& host)
        : QWebEnginePage(profile, parent), client_(client), host_(host) {}
    void detach() { client_ = nullptr; }

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return client_ && client_->acceptNavigation(url, navigationKind(type), isMainFrame);
    }
    // No pop-up windows.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message,
                                  int lineNumber, const QString&) override {
        if (host_.consoleMessage)
            host_.consoleMessage(message, lineNumber);
    }

  private:
    PageClient* client_;
    const Host& host_;
};

class ViewPage : public Page {
  public:
    ViewPage(QWebEngineProfile* profile, PageClient* client, const Host& host)
        : view_(new QWebEngineView()), page_(new EnginePage(profile, view_, client, host)) {
        view_->setPage(page_);
        view_->setAcceptDrops(false);
        QObject::connect(page_, &QWebEnginePage::loadStarted, [client] { client->loadStarted(); });
        QObject::connect(page_, &QWebEnginePage::loadFinished,
                         [client](bool ok) { client->loadFinished(ok); });
        QObject::connect(page_, &QWebEnginePage::contentsSizeChanged,
                         [client](const QSizeF& size) { client->contentsSizeChanged(size); });
        QObject::connect(page_, &QWebEnginePage::certificateError,
                         [](const QWebEngineCertificateError& error) {
                             QWebEngineCertificateError rejected = error;
                             rejected.rejectCertificate();
                         });
    }
    ~ViewPage() override {
        if (page_) {
            page_->detach();
            QObject::disconnect(page_, nullptr, nullptr, nullptr);
        }
        delete view_.data();
    }

    QWidget* widget() override { return view_; }
    QWidget* surface() override {
        return view_ && view_->focusProxy() ? view_->focusProxy() : view_.data();
    }
    void load(const QUrl& url) override { page_->load(url); }
    void setHtml(const QString& html, const QUrl& base) override { page_->setHtml(html, base); }
    void runJavaScript(const QString& script, ScriptWorld world,
                       std::function<void(const QVariant&)> done) override {
        const quint32 id = world == ScriptWorld::Page ? QWebEngineScript::MainWorld
                                                      : QWebEngineScript::ApplicationWorld;
        if (done)
            page_->runJavaScript(script, id, std::move(done));
        else
            page_->runJavaScript(script, id);
    }
    void setJavaScriptEnabled(bool enabled) override {
        page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
    }
    QUrl url() const override { return page_->url(); }
    QSizeF contentsSize() const override { return page_->contentsSize(); }
    // On the graphics card the page is drawn into a scene of its own, which a grab of the
    // widget tree does not see: the scene is read back as a picture. Drawn in software, the
    // surface paints the page itself, in a grab too.
    QImage drawnPicture() override {
        auto* scene = qobject_cast<QQuickWidget*>(surface());
        if (!scene || !scene->quickWindow() || !scene->quickWindow()->rendererInterface() ||
            scene->quickWindow()->rendererInterface()->graphicsApi() ==
                QSGRendererInterface::Software)
            return {};
        return scene->grabFramebuffer();
    }
    // The engine's frame waits in its compositor until the item showing the page is drawn
    // again; a paint of the surface before that shows the frame before. Marking the items
    // makes the next rendering take the newest frame.
    void renderLatestFrame(std::function<void()> rendered) override {
        auto* scene = qobject_cast<QQuickWidget*>(surface());
        QQuickWindow* window = scene ? scene->quickWindow() : nullptr;
        if (!window || !window->contentItem() || !scene->isVisible()) {
            rendered();
            return;
        }
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(
            window, &QQuickWindow::afterRendering, scene,
            [once, rendered = std::move(rendered)] {
                QObject::disconnect(*once);
                rendered();
            },
            Qt::QueuedConnection);
        for (QQuickItem* item : window->contentItem()->childItems())
            item->update();
        window->update();
    }

  private:
    QPointer<QWebEngineView> view_;
    QPointer<EnginePage> page_;
};

class EngineBackend : public Backend {
  public:
    explicit EngineBackend(Host host) : host_(std::move(host)) {}

    void startProfile() override {
        if (profile_)
            return;
        setEngineFlags();
        // Made before the profile, so that at exit it goes first: no page outlives its profile.
        keptPageOwner_ = new QObject(QCoreApplication::instance());
        profile_ = new QWebEngineProfile(QCoreApplication::instance());
        harden(profile_->settings());
        profile_->setUrlRequestInterceptor(new RequestGate(host_.mayFetch, profile_));
    }
    bool profileStarted() const override { return !profile_.isNull(); }
    // An empty page without scripts, which navigates nowhere: it only holds the renderer.
    void keepRenderer() override {
        startProfile();
        if (keptPage_ || !keptPageOwner_)
            return;
        keptPage_ = new QWebEnginePage(profile_, keptPageOwner_);
        keptPage_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        keptPage_->setHtml(QString());
    }
    void releaseRenderer() override { delete keptPage_.data(); }
    std::unique_ptr<Page> makePage(PageClient* client) override {
        startProfile();
        return std::make_unique<ViewPage>(profile_, client, host_);
    }
    void clearAllCookies() override {
        if (profile_)
            profile_->cookieStore()->deleteAllCookies();
    }

  private:
    Host host_;
    QPointer<QObject> keptPageOwner_;
    QPointer<QWebEngineProfile> profile_;
    QPointer<QWebEnginePage> keptPage_;
};

}  // namespace
}  // namespace vlm::ui::engine

extern "C" __attribute__((visibility("default"))) vlm::ui::engine::Backend* vlmWebEngineBackend(
    vlm::ui::engine::Host host) {
    static auto* backend = new vlm::ui::engine::EngineBackend(std::move(host));
    return backend;
}
