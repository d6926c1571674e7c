/*
 * Shows one server page, chosen by slugName, in a web view under its own bar with a close button.
 * viewDidLoad builds the views, shows the progress and requests the page; showPage puts the name
 * in the bar and loads the text as HTML. The progress in `hud` spans both the request and the web
 * view's load: showPage finishes it when there is no text, and otherwise the web view's callbacks
 * do.
 */
#include "Velmorandi/content/info_detail_view_controller.h"

#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/content/info_server_text.h"
#include "Velmorandi/shell/page_text.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/json/dictionary.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {

void InfoDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    buildOutlets();
    hud = widgets::RequestProgress::show(view());
    // The bar is raised after the progress is shown on the same view, to keep "Kapat" within reach
    // during loading.
    view()->bringSubviewToFront(navBar);
    // Set before the request, since the delegate callbacks are what finish the progress.
    webViewDocument->setNavigationDelegate(ui::sharedOwner(this));
    webViewDocument->setScrollBounces(false);
    getInfo();
}

void InfoDetailViewController::buildOutlets() {
    const ui::Rect screen = view()->bounds();
    const double barTop = ui::Application::shared().statusBarFrame().height;
    // With a status bar 20 high, the bar starts at 20 and the page at 20 plus kBarHeight.
    const double pageTop = barTop + ui::NavigationController::kBarHeight;
    webViewDocument = ui::WebView::make({0, pageTop, screen.width, screen.height - pageTop});
    webViewDocument->setName("webViewDocument");
    webViewDocument->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                         ui::Autoresizing::FlexibleHeight);
    navBar =
        ui::NavigationBar::make({0, barTop, screen.width, ui::NavigationController::kBarHeight});
    navBar->setName("navBar");
    navBar->setDelegate(ui::sharedOwner(this));
    navBar->topItem().title = "Bilgilendirme";
    navBar->topItem().leftBarButtonItem = ui::BarButtonItem::withTitle(
        "Kapat", ui::weakAction(this, &InfoDetailViewController::close));
    navBar->itemsDidChange();
    view()->addSubview(webViewDocument);
    view()->addSubview(navBar);
}

void InfoDetailViewController::getInfo() {
    api::WSRequest request;
    request.doParam = "page/detail";
    // Has to be set by whoever presents this screen before its view loads.
    request.slugName = slugName;
    // Only the failure goes through hud.then; on success the progress must last until the web view
    // has loaded.
    request.requestData(ui::strongAction(this, &InfoDetailViewController::showPage),
                        hud.then(widgets::silentFailure(widgets::Silent::Empty)));
}

// A reply without a page, or without its text, leaves the page empty.
void InfoDetailViewController::showPage(const json::Json& reply) {
    const json::Json* page = widgets::valueOrNil(json::dict::path(reply, {"data", "page"}));
    const auto text = page ? json::dict::string(json::dict::find(*page, "text")) : std::nullopt;
    // Handled apart from the text: a page without text still gets its title, and one without a
    // name keeps "Bilgilendirme".
    if (const auto name =
            page ? json::dict::string(json::dict::find(*page, "name")) : std::nullopt) {
        navBar->topItem().title = *name;
        navBar->itemsDidChange();
    }
    if (!text) {
        hud.finish();
        return;
    }
    // The text read above only decides whether to load; the HTML is built from the whole reply.
    webViewDocument->loadHTMLString(shell::pageTextHtml(reply));
}

void InfoDetailViewController::close() {
    dismissViewController(true);
}

ui::BarPosition InfoDetailViewController::positionForBar(ui::NavigationBar&) {
    return ui::BarPosition::TopAttached;
}

void InfoDetailViewController::webViewDidFinishNavigation(ui::WebView&) {
    hud.finish();
}

void InfoDetailViewController::webViewDidFailNavigation(ui::WebView&, const std::string&) {
    hud.finish();
}

void InfoDetailViewController::decidePolicyForNavigationAction(
    ui::WebView&, const ui::NavigationAction& action,
    std::function<void(ui::NavigationActionPolicy)> decisionHandler) {
    // The shared rule for server text gets the handler itself and gives the answer through it.
    decideServerTextNavigation(action, decisionHandler);
}

}  // namespace vlm::content
