#include "platform/ui/web_view.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVariant>
#include <QWheelEvent>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "platform/ui/scroll_view_p.h"
#include "platform/ui/view_p.h"
#include "platform/ui/web_engine_loader_p.h"
#include "platform/ui/web_view_engine_p.h"

namespace vlm::ui {

struct WebViewImpl;
class WebPageInGrab;
using engine::NavigationKind;

// Watches the view's widget: the first time it is shown on screen with content to show,
// the web view creates its page.
class WebViewShowWatcher : public QObject {
  public:
    WebViewShowWatcher(QWidget* widget, WebViewImpl* owner) : QObject(widget), owner_(owner) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WebViewImpl* owner_;
};

// What the view was last given to show, kept until its page exists.
struct KeptWebContent {
    enum class Kind { None, Request, Html };
    Kind kind = Kind::None;
    QUrl url;  // the request, or the base of the HTML
    QString html;
};

// The web view's state. The engine's view and page are made only when first needed (the
// view is shown on screen with content, a caller needs the page, or a view in no window is
// given content), so a launch with web views in hidden panels never starts the web engine;
// until then the content is kept.
//
// Navigation decisions: the engine asks synchronously (acceptNavigationRequest), the
// delegate may answer later. A decision that does not come inside the question cancels
// that navigation; when it later allows, the navigation is issued again and let through
// once without asking.
struct WebViewImpl : View::Impl, engine::PageClient {
    WebViewImpl();
    ~WebViewImpl() override;

    bool isRealised() const { return page != nullptr; }
    // Makes the engine's view and page, then loads the kept content; false when the web
    // engine cannot be loaded (the navigation fails).
    bool realise();
    void shownOnScreen();
    // A view in no window is never shown: it loads off screen, on a later turn.
    void loadOffScreenLater();
    bool isInWindow() const;
    // Loads content now when the page exists (or the view is on screen), else keeps it.
    void show(KeptWebContent content);
    void load(const KeptWebContent& content);
    void applyJavaScriptEnabled();
    void applyFitToWidth();
    void applyScrollBounces();
    // A navigation of a page showing server text: never loaded; a tapped link only reaches
    // the delegate, which hands tel: and mailto: over.
    bool decideServerTextNavigation(const QUrl& url, NavigationKind kind, bool mainFrame);
    Size reportedContentSize(const QSizeF& size) const;

    // engine::PageClient:
    bool acceptNavigation(const QUrl& url, NavigationKind kind, bool mainFrame) override;
    void loadStarted() override;
    void loadFinished(bool ok) override;
    void contentsSizeChanged(const QSizeF& size) override;

    bool decideNavigation(const QUrl& url, NavigationKind kind, bool mainFrame);
    // First paint: a script round trip once the load has finished, frames requested until
    // the page has made four, then the next paint of the engine's surface.
    void waitForPaint();
    void pollFrames();
    void watchNextPaint();
    void paintedOnScreen();
    void reportFailure(const std::string& error);
    void loadHTML(const QString& html, const QUrl& base);
    std::shared_ptr<WebViewNavigationDelegate> delegate() const {
        return navigationDelegate.lock();
    }
    std::weak_ptr<WebView> weakSelf() const {
        return std::static_pointer_cast<WebView>(owner->shared_from_this());
    }

    std::unique_ptr<engine::Page> page;
    QPointer<WebViewShowWatcher> showWatcher;
    KeptWebContent kept;
    std::weak_ptr<WebViewNavigationDelegate> navigationDelegate;
    bool javaScriptEnabled = true;
    // The page shows HTML text given by loadHTMLString: a server's text, shown as a document.
    bool showsServerText = false;
    bool loadIssued = false;  // a load was handed to the engine and has not started yet
    bool loading = false;     // the engine's load is under way
    bool scrollBounces = true;
    Size contentSize;
    // The content was held to the view's width: the page never scrolls sideways.
    bool fitsWidth = false;
    // The HTML load started by loadHTMLString and not yet let through by the engine.
    bool htmlLoadPending = false;
    QString pendingHtml;
    QUrl pendingBase;
    bool htmlPreApproved = false;
    // A navigation the delegate allowed after the engine's question: let through once.
    std::optional<QUrl> approvedOnce;
    // Who waits for the first paint after the current load, and whether it is under way.
    std::vector<std::function<void()>> paintWaiters;
    bool paintPollRunning = false;
    QPointer<QObject> paintWatcher;
    QPointer<QObject> pageInGrab;
    QPointer<QObject> wheelPastPage;
};

// Tells the web view when the engine's surface next paints (not the paints of a grab).
class WebViewPaintWatcher : public QObject {
  public:
    WebViewPaintWatcher(QWidget* surface, WebViewImpl* owner) : QObject(surface), owner_(owner) {
        surface->installEventFilter(this);
        surface->update();
    }
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WebViewImpl* owner_;
};

// Watches the engine's view of a page and every widget the engine puts into it (the
// surface that draws the page comes with its first frame); a subclass sees their events.
class PageWidgetsWatcher : public QObject {
  public:
    explicit PageWidgetsWatcher(engine::Page* page) : QObject(page->widget()), page_(page) {
        watch(page->widget());
    }
    bool eventFilter(QObject* watched, QEvent* event) final {
        if (event->type() == QEvent::ChildAdded) {
            if (auto* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                watch(static_cast<QWidget*>(child));
            return false;
        }
        return pageWidgetEvent(static_cast<QWidget*>(watched), event);
    }

  protected:
    // Whether the event is taken.
    virtual bool pageWidgetEvent(QWidget* widget, QEvent* event) = 0;

    engine::Page* page_;

  private:
    void watch(QWidget* widget) { widget->installEventFilter(this); }
};

// While a picture of the widgets is taken, the widget that draws the page (the engine's
// surface) shows what the engine has drawn on the graphics card, which its own painting
// leaves out, in its turn, so what lies above the page (an alert, a progress overlay) stays
// above it. Drawn in software, the surface paints the page itself.
class WebPageInGrab : public PageWidgetsWatcher {
  public:
    using PageWidgetsWatcher::PageWidgetsWatcher;
    static bool& grabbing() {
        static bool on = false;
        return on;
    }

  protected:
    bool pageWidgetEvent(QWidget* widget, QEvent* event) override {
        if (event->type() != QEvent::Paint || !grabbing() || widget != page_->surface())
            return false;
        const QImage picture = page_->drawnPicture();
        if (picture.isNull())
            return false;
        QPainter painter(widget);
        painter.drawImage(widget->rect(), picture);
        return true;
    }
};

// A page no longer than its view (a section laid into a scrolled screen at its whole
// height) has nothing to scroll: the wheel turned over it goes on to the views around the
// web view, as over any other view, so the screen's scroll view moves. The engine would take
// it and do nothing.
class WheelPastFittedPage : public PageWidgetsWatcher {
  public:
    WheelPastFittedPage(engine::Page* page, QWidget* webView)
        : PageWidgetsWatcher(page), webView_(webView) {}

  protected:
    bool pageWidgetEvent(QWidget*, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !webView_)
            return false;
        const auto& wheel = *static_cast<QWheelEvent*>(event);
        if (pageScrollsAlong(wheelStep(wheel)))
            return false;
        deliverWheel(webView_->parentWidget(), wheel);
        return true;
    }

  private:
    bool pageScrollsAlong(Point step) const {
        const QSizeF content = page_->contentsSize();
        const QSize shown = page_->widget()->size();
        return isMainlyVertical(step) ? content.height() > shown.height() + 0.5
                                      : content.width() > shown.width() + 0.5;
    }

    QPointer<QWidget> webView_;
};

bool WebViewPaintWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !WebPageInGrab::grabbing()) {
        owner_->paintedOnScreen();
    }
    return QObject::eventFilter(watched, event);
}

QPixmap grabShowingWebPages(QWidget* widget) {
    const bool was = std::exchange(WebPageInGrab::grabbing(), true);
    const QPixmap picture = widget->grab();
    WebPageInGrab::grabbing() = was;
    return picture;
}

bool WebViewShowWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        owner_->shownOnScreen();
    }
    return QObject::eventFilter(watched, event);
}

WebViewImpl::WebViewImpl() {
    showWatcher = new WebViewShowWatcher(widget(), this);
}

WebViewImpl::~WebViewImpl() {
    delete showWatcher.data();
    delete paintWatcher.data();
    delete pageInGrab.data();
    delete wheelPastPage.data();
    page.reset();  // before the widget it is embedded in goes
}

bool WebViewImpl::realise() {
    if (isRealised()) {
        return true;
    }
    engine::Backend* backend = webEngine();
    if (!backend) {
        kept = {};
        reportFailure("The web engine is not available.");
        return false;
    }
    page = backend->makePage(this);
    applyJavaScriptEnabled();
    embed(page->widget());
    pageInGrab = new WebPageInGrab(page.get());
    wheelPastPage = new WheelPastFittedPage(page.get(), widget());
    load(std::exchange(kept, {}));
    return true;
}

void WebViewImpl::loadStarted() {
    loadIssued = false;
    loading = true;
}

void WebViewImpl::contentsSizeChanged(const QSizeF& size) {
    contentSize = reportedContentSize(size);
}

void WebViewImpl::shownOnScreen() {
    if (kept.kind != KeptWebContent::Kind::None) {
        realise();
    }
}

void WebViewImpl::show(KeptWebContent content) {
    if (isRealised()) {
        load(content);
        return;
    }
    kept = std::move(content);
    if (widget() && widget()->isVisible()) {
        realise();
    } else {
        loadOffScreenLater();
    }
}

void WebViewImpl::loadOffScreenLater() {
    foundation::dispatchAsync([self = weakSelf()] {
        auto webView = self.lock();
        if (!webView) {
            return;
        }
        auto& impl = static_cast<WebViewImpl&>(webView->impl());
        if (!impl.isRealised() && impl.kept.kind != KeptWebContent::Kind::None &&
            !impl.isInWindow()) {
            impl.realise();
        }
    });
}

bool WebViewImpl::isInWindow() const {
    std::shared_ptr<View> top = owner->shared_from_this();
    while (auto parent = top->superview()) {
        top = parent;
    }
    return top->impl().isWindow;
}

void WebViewImpl::load(const KeptWebContent& content) {
    switch (content.kind) {
        case KeptWebContent::Kind::None:
            return;
        case KeptWebContent::Kind::Request:
            htmlLoadPending = false;
            showsServerText = false;
            applyJavaScriptEnabled();
            loadIssued = true;
            page->load(content.url);
            return;
        case KeptWebContent::Kind::Html:
            showsServerText = true;
            applyJavaScriptEnabled();
            loadHTML(content.html, content.url);
            return;
    }
}

void WebViewImpl::applyJavaScriptEnabled() {
    if (page) {
        page->setJavaScriptEnabled(javaScriptEnabled && !showsServerText);
    }
}

// The page's own style sheet decides its width; holding it to the view takes a style of
// ours, added in the application's script world (it runs with page scripts off too) after
// every load: long words break, wide pictures and tables shrink, and what still sticks out
// is clipped instead of scrolled to.
void WebViewImpl::applyFitToWidth() {
    if (!page || !fitsWidth) {
        return;
    }
    static const QString script = QStringLiteral(
        "(function () {"
        "  if (document.getElementById('vlm-fit-width')) return true;"
        "  var style = document.createElement('style');"
        "  style.id = 'vlm-fit-width';"
        "  style.textContent = 'html, body { overflow-x: hidden !important;"
        " max-width: 100% !important; } body { overflow-wrap: anywhere; }"
        " img, video, table, iframe, pre { max-width: 100% !important; }"
        " pre { white-space: pre-wrap; }';"
        "  (document.head || document.documentElement).appendChild(style);"
        "  return true;"
        "})()");
    page->runJavaScript(script, engine::ScriptWorld::Application, nullptr);
}

// The engine's overscroll is the bounce at a page's ends: a view that does not bounce stops
// it with a style of ours, added after every load as the width's.
void WebViewImpl::applyScrollBounces() {
    if (!page || scrollBounces) {
        return;
    }
    static const QString script = QStringLiteral(
        "(function () {"
        "  if (document.getElementById('vlm-no-bounce')) return true;"
        "  var style = document.createElement('style');"
        "  style.id = 'vlm-no-bounce';"
        "  style.textContent = 'html, body { overscroll-behavior: none !important; }';"
        "  (document.head || document.documentElement).appendChild(style);"
        "  return true;"
        "})()");
    page->runJavaScript(script, engine::ScriptWorld::Application, nullptr);
}

Size WebViewImpl::reportedContentSize(const QSizeF& size) const {
    const double viewWidth = widget() ? widget()->width() : size.width();
    return {fitsWidth ? std::min(size.width(), viewWidth) : size.width(), size.height()};
}

void WebViewImpl::loadFinished(bool ok) {
    loadIssued = false;
    loading = false;
    if (page) {
        contentSize = reportedContentSize(page->contentsSize());
        applyFitToWidth();
        applyScrollBounces();
    }
    if (!paintWaiters.empty()) {
        waitForPaint();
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
    loadIssued = true;
    page->setHtml(html, base);
}

bool WebViewImpl::acceptNavigation(const QUrl& url, NavigationKind kind, bool mainFrame) {
    const bool accepted = decideNavigation(url, kind, mainFrame);
    if (!accepted && mainFrame) {
        loadIssued = false;  // the load that was handed over ends here
    }
    return accepted;
}

bool WebViewImpl::decideNavigation(const QUrl& url, NavigationKind kind, bool mainFrame) {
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
    } else if (showsServerText) {
        return decideServerTextNavigation(url, kind, mainFrame);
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
        navigationActionType(kind), mainFrame};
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

void WebViewImpl::waitForPaint() {
    if (!page || loadIssued || loading || paintPollRunning) {
        return;  // the load's end starts it
    }
    paintPollRunning = true;
    // The engine's compositor holds back a page's next frames until it has drawn the ones
    // before: once the page has made four frames, its first has been drawn and handed to the
    // surface. A page that draws more than its background also waits for its first paint to
    // be reported, which comes once the engine has shown that frame; under load that can lag
    // the frames behind it. A page showing only its background never reports one, and stops
    // waiting after a few dozen frames.
    static const QString requestFrames = QStringLiteral(
        "(function () {"
        "  window.vlmPainted = false;"
        "  var frames = 0;"
        "  function shown() { return performance.getEntriesByType('paint').length > 0; }"
        "  function next() {"
        "    ++frames;"
        "    if ((frames >= 4 && shown()) || frames >= 30) {"
        "      window.vlmPainted = true;"
        "      return;"
        "    }"
        "    requestAnimationFrame(next);"
        "  }"
        "  requestAnimationFrame(next);"
        "  return document.documentElement ? document.documentElement.offsetHeight : 0;"
        "})()");
    page->runJavaScript(requestFrames, engine::ScriptWorld::Application,
                        [self = weakSelf()](const QVariant&) {
                            if (auto webView = self.lock()) {
                                static_cast<WebViewImpl&>(webView->impl()).pollFrames();
                            }
                        });
}

// Each question is a round trip through the page: it answers yes once the frames were made.
void WebViewImpl::pollFrames() {
    if (!page) {
        return;
    }
    page->runJavaScript(QStringLiteral("window.vlmPainted === true"),
                        engine::ScriptWorld::Application,
                        [self = weakSelf()](const QVariant& painted) {
                            auto webView = self.lock();
                            if (!webView) {
                                return;
                            }
                            auto& impl = static_cast<WebViewImpl&>(webView->impl());
                            if (!painted.toBool()) {
                                impl.pollFrames();
                            } else if (!impl.paintWatcher && impl.page) {
                                impl.page->renderLatestFrame([self] {
                                    auto view = self.lock();
                                    if (!view)
                                        return;
                                    auto& drawn = static_cast<WebViewImpl&>(view->impl());
                                    if (!drawn.paintWatcher && drawn.page)
                                        drawn.watchNextPaint();
                                });
                            }
                        });
}

// A view scrolled or clipped out of sight is never painted by the window: its page has
// drawn all there is to see.
void WebViewImpl::watchNextPaint() {
    QWidget* surface = page->surface();
    if (surface->visibleRegion().isEmpty()) {
        paintWatcher = new QObject(surface);
        paintedOnScreen();
        return;
    }
    paintWatcher = new WebViewPaintWatcher(surface, this);
}

void WebViewImpl::paintedOnScreen() {
    if (!paintWatcher) {
        return;
    }
    paintWatcher->deleteLater();
    paintWatcher = nullptr;
    paintPollRunning = false;
    auto waiters = std::exchange(paintWaiters, {});
    foundation::dispatchAsync([waiters] {
        for (const auto& waiter : waiters) {
            waiter();
        }
    });
}

// Server text navigates nowhere: a refresh, a form or a moved frame of the page itself is
// refused, and a tapped link is only told to the delegate (which hands tel: and mailto: over
// itself), whatever it answers. Frames of the text load only from addresses that pass the
// gate, which every request of the page passes too.
bool WebViewImpl::decideServerTextNavigation(const QUrl& url, NavigationKind kind, bool mainFrame) {
    const QString scheme = url.scheme();
    const bool web = scheme == u"http" || scheme == u"https";
    if (!mainFrame && kind != NavigationKind::LinkClicked) {
        return web && net::isLoadableAddress(fromQString(url.toString()));
    }
    const std::string address = fromQString(url.toString());
    if (kind == NavigationKind::LinkClicked && !isLocalScheme(scheme) && !isInlineScheme(scheme)) {
        if (auto target = delegate()) {
            target->decidePolicyForNavigationAction(
                *static_cast<WebView*>(owner),
                {address, NavigationAction::Type::LinkActivated, mainFrame},
                [](NavigationActionPolicy) {});
        }
    }
    foundation::log("Web view: server text may not navigate; refused " +
                    net::loggableAddress(address));
    return false;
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
    web.show({KeptWebContent::Kind::Request, QUrl(toQString(url)), {}});
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    auto& web = static_cast<WebViewImpl&>(impl());
    // A base that could not be loaded itself would lend the page its origin: not used.
    QUrl base("about:blank");
    if (!baseURL.empty() && net::isLoadableAddress(baseURL)) {
        base = QUrl(toQString(baseURL));
    }
    web.show({KeptWebContent::Kind::Html, base, toQString(html)});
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
    // With page scripts off the main world runs nothing; the caller's script then runs in
    // the application's own world, which sees the same document.
    if (!web.realise()) {
        deliver(std::nullopt, "The web engine is not available.");
        return;
    }
    const bool pageScripts = web.javaScriptEnabled && !web.showsServerText;
    const auto world = pageScripts ? engine::ScriptWorld::Page : engine::ScriptWorld::Application;
    web.page->runJavaScript(toQString(script), world, [deliver](const QVariant& value) {
        if (!value.isValid() || value.isNull()) {
            deliver(std::nullopt, "The script returned no value.");
        } else {
            deliver(jsonFromScriptValue(value), std::nullopt);
        }
    });
}

void WebView::whenPainted(std::function<void()> completion) {
    auto& web = static_cast<WebViewImpl&>(impl());
    if (!web.widget() || !web.widget()->isVisible()) {
        foundation::dispatchAsync(std::move(completion));  // nothing on screen to draw
        return;
    }
    if (!web.realise()) {
        foundation::dispatchAsync(std::move(completion));  // nothing will be drawn
        return;
    }
    web.paintWaiters.push_back(std::move(completion));
    web.waitForPaint();
}

std::string WebView::url() const {
    const auto& web = static_cast<const WebViewImpl&>(impl());
    if (!web.isRealised()) {
        return web.kept.kind == KeptWebContent::Kind::None ? ""
                                                           : fromQString(web.kept.url.toString());
    }
    return fromQString(web.page->url().toString());
}

bool WebView::isLoading() const {
    auto& web = static_cast<WebViewImpl&>(impl());
    if (web.kept.kind != KeptWebContent::Kind::None) {
        web.realise();
    }
    return web.loadIssued || web.loading;
}

bool WebView::isRealized() const {
    return static_cast<const WebViewImpl&>(impl()).isRealised();
}

void WebView::setJavaScriptEnabled(bool enabled) {
    auto& web = static_cast<WebViewImpl&>(impl());
    web.javaScriptEnabled = enabled;
    web.applyJavaScriptEnabled();
}

bool WebView::javaScriptEnabled() const {
    return static_cast<const WebViewImpl&>(impl()).javaScriptEnabled;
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

// A content width no wider than the view holds the page to the view's width from then on.
void WebView::setContentSize(Size size) {
    auto& web = static_cast<WebViewImpl&>(impl());
    web.contentSize = size;
    web.fitsWidth = size.width <= frame().width;
    web.applyFitToWidth();
}

void WebView::tapAt(Point point) {
    auto& web = static_cast<WebViewImpl&>(impl());
    if (!web.realise()) {
        return;
    }
    QWidget* target = web.page->surface();
    const QPointF local(point.x, point.y);
    const QPointF global = target->mapToGlobal(local);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, local, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
}

// Without a profile no page has run, and an off-the-record profile keeps no cookie on disk:
// there is nothing to forget, and the engine is not started for it.
void WebView::clearAllCookies() {
    if (engine::Backend* backend = loadedWebEngine()) {
        backend->clearAllCookies();
    }
}

}  // namespace vlm::ui
