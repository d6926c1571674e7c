#pragma once

// Private to platform/: the web engine behind a shared library of its own, loaded when the
// application first needs it (platform/ui/web_engine_loader_p.h), so a process that shows no
// web page never maps the engine's libraries. The library links Qt and the engine only: what
// it needs of the platform (the address gate, the device log) it is handed through Host.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace vlm::ui::engine {

enum class NavigationKind { LinkClicked, FormSubmitted, BackForward, Reload, Other };

// Where a script runs: with the page's own scripts, or in the application's own world that
// sees the same document (and runs with page scripts off).
enum class ScriptWorld { Page, Application };

// What the platform lends the engine's library.
struct Host {
    // Whether a page may fetch this address (every request of every page is asked).
    std::function<bool(const QUrl& url)> mayFetch;
    // A page's console message, for the device log.
    std::function<void(const QString& message, int line)> consoleMessage;
};

// What a page tells its web view, on the main thread.
class PageClient {
  public:
    virtual ~PageClient() = default;
    // The engine asks before every navigation of the page and its frames.
    virtual bool acceptNavigation(const QUrl& url, NavigationKind kind, bool mainFrame) = 0;
    virtual void loadStarted() = 0;
    virtual void loadFinished(bool ok) = 0;
    virtual void contentsSizeChanged(const QSizeF& size) = 0;
};

// One page of the engine and the widget that shows it.
class Page {
  public:
    virtual ~Page() = default;
    // The engine's view. The web view embeds it (Qt parenting owns it from then on); the
    // page deletes it when it goes, if it is still there.
    virtual QWidget* widget() = 0;
    // The widget that takes input and paints the page (the view, or its drawing surface).
    virtual QWidget* surface() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void setHtml(const QString& html, const QUrl& base) = 0;
    virtual void runJavaScript(const QString& script, ScriptWorld world,
                               std::function<void(const QVariant& result)> done) = 0;
    virtual void setJavaScriptEnabled(bool enabled) = 0;
    virtual QUrl url() const = 0;
    virtual QSizeF contentsSize() const = 0;
    // What the page has drawn, at the size of its widget, where a grab of the widgets would
    // miss it; null where the surface paints the page itself.
    virtual QImage drawnPicture() = 0;
    // Draws the surface again with the newest frame the engine has handed over, then calls
    // rendered (at once where the surface draws nothing or is out of sight).
    virtual void renderLatestFrame(std::function<void()> rendered) = 0;
};

// The library's one object.
class Backend {
  public:
    virtual ~Backend() = default;
    // Starts the engine and makes the application's one profile: off the record, hardened (no
    // pop-ups, no file access, no plug-ins but the PDF viewer where a page asks for it), with
    // Host::mayFetch on every request of its pages. Does nothing the second time.
    virtual void startProfile() = 0;
    virtual bool profileStarted() const = 0;
    // Starts the profile's renderer process now (the profile first if need be) and keeps it
    // until releaseRenderer: a page of its own, never shown, holds it, and the pages made
    // later share it. Without it the renderer would start with the first web view shown and
    // end with the last one gone, to start again with the next. Does nothing while kept.
    virtual void keepRenderer() = 0;
    // Lets go of the page keepRenderer made: the renderer ends once no page of the profile is
    // left.
    virtual void releaseRenderer() = 0;
    // A page of the profile (started first if need be).
    virtual std::unique_ptr<Page> makePage(PageClient* client) = 0;
    virtual void clearAllCookies() = 0;
};

}  // namespace vlm::ui::engine

// The library's one exported function: the backend, made at the first call, living as long
// as the process.
using VlmWebEngineBackendFunction = vlm::ui::engine::Backend* (*)(vlm::ui::engine::Host host);
#define VLM_WEB_ENGINE_BACKEND_SYMBOL "vlmWebEngineBackend"
