#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/view.h"

namespace vlm::ui {

class WebView;

struct NavigationAction {
    enum class Type { LinkActivated, FormSubmitted, BackForward, Reload, Other };
    std::string url;
    Type type = Type::Other;
    bool isMainFrame = true;
};

enum class NavigationActionPolicy { Cancel, Allow };

class WebViewNavigationDelegate {
  public:
    virtual ~WebViewNavigationDelegate() = default;
    virtual void webViewDidFinishNavigation(WebView& webView) { (void)webView; }
    virtual void webViewDidFailNavigation(WebView& webView, const std::string& error) {
        (void)webView, (void)error;
    }
    virtual void decidePolicyForNavigationAction(
        WebView& webView, const NavigationAction& action,
        std::function<void(NavigationActionPolicy)> decisionHandler) {
        (void)webView, (void)action;
        decisionHandler(NavigationActionPolicy::Allow);
    }
};

// A web view on the web engine, with the surface the screens use. Hardened: no JavaScript
// bridge, no pop-up windows, no file access, no navigate-on-drop; unknown URL schemes are
// refused (tel: and mailto: reach the navigation delegate, which hands them over);
// certificate errors are rejected; an off-the-record profile whose cookies are cleared at
// sign-out (clearAllCookies()). Addresses pass the address gate before loading. Page
// console messages go through the masking device log.
//
// The page is made only when it is needed: when the view is shown on screen with content,
// when a caller needs it (evaluateJavaScript, isLoading, tapAt), or, for a view in no window
// (which is never shown), on the turn after it was given content. Until then the view keeps
// what it was given (the last request or HTML wins) and the web engine is not started, so
// web views in hidden panels cost nothing at launch. Callbacks come as they would otherwise:
// did-finish after the load, script answers on a later turn.
class WebView : public View {
  public:
    static std::shared_ptr<WebView> make(Rect frame = {});

    // Loads an address (refused, with a failed navigation, when it does not pass the gate).
    void loadRequest(const std::string& url);
    // Loads HTML text with an optional base address (none: about:blank). The text is a
    // server's, shown as a document: its page script never runs (the caller's own scripts
    // still do), it navigates nowhere (a refresh, a form or a script of its own is refused; a
    // tapped link only reaches the navigation delegate, which hands tel: and mailto: over, and
    // is never loaded here), and its pictures, frames and style sheets load only from
    // addresses that pass the gate.
    void loadHTMLString(const std::string& html, const std::string& baseURL = "");
    // Runs a script in the page; the completion gets its result as JSON (or an error text)
    // on a later turn.
    void evaluateJavaScript(const std::string& script,
                            std::function<void(const std::optional<json::Json>& result,
                                               const std::optional<std::string>& error)>
                                completion);
    // Calls completion (on a later turn) once the page being loaded, or shown, has been drawn
    // in the view: after the load has finished, a script round trip and two frames of the
    // page, then the view's next paint. A view not on screen has nothing to draw: its
    // completion comes on the next turn.
    void whenPainted(std::function<void()> completion);
    std::string url() const;
    // Whether a load is under way. Asking counts as waiting for the load: kept content starts
    // loading even when the view is not on screen.
    bool isLoading() const;
    // Whether the page exists (the view has been shown with content, or its page was needed).
    bool isRealized() const;

    // Page scripts of loaded addresses (default on; HTML text never runs its own).
    // evaluateJavaScript still runs the caller's own scripts when they are off (apart from the
    // page's, on the same document).
    void setJavaScriptEnabled(bool enabled);
    bool javaScriptEnabled() const;

    void setNavigationDelegate(std::weak_ptr<WebViewNavigationDelegate> delegate);
    // The scroll view's bounce (the page's overscroll).
    void setScrollBounces(bool bounces);
    bool scrollBounces() const;
    // Content size of the page's scroll view. Setting a width no wider than the view holds
    // the page to the view's width from then on (this load and the next ones): it never
    // scrolls sideways, and the width reported stays within the view's.
    Size contentSize() const;
    void setContentSize(Size size);

    // As a person taps the page at a point of the view (a real input event: links to
    // telephone and mail addresses open only from a person's tap). The view must be shown.
    void tapAt(Point point);

    // Forgets every cookie of the application's web profile (sign-out).
    static void clearAllCookies();
    // Starts the web engine in the idle moments after the application's first frame, so the
    // first web view shown does not wait for it. The engine's libraries are never loaded at
    // process start. Asking again does nothing.
    static void startEngineWhenIdle();

  protected:
    WebView();
};

}  // namespace vlm::ui
