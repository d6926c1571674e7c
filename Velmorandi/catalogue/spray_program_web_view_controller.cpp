/*
 * Shows one programme's web page under a navigation bar that the screen builds itself. loadView
 * lays out the bar and the web view by hand; viewDidLoad then dresses the bar, takes title and
 * address from the module state and starts the page if the address passes the check. Whoever
 * presents the screen must therefore fill the module state before the view loads.
 */
#include "Velmorandi/catalogue/spray_program_web_view_controller.h"

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/foundation/log.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {
void SprayProgramWebViewController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    // The view has to be set first, since the lines below add to view().
    setView(ui::View::make(screen));
    view()->setBackgroundColor(ui::Color::whiteColor());
    const double barTop = ui::Application::shared().statusBarFrame().height;
    const double pageTop = barTop + ui::NavigationController::kBarHeight;
    navBar =
        ui::NavigationBar::make({0, barTop, screen.width, ui::NavigationController::kBarHeight});
    navBar->setName("navBar");
    // The page starts where the bar ends and takes the rest of the height: with a status bar of 20
    // and a bar of 44 on a 667 high screen, it would start at 64 and be 603 high.
    webView = ui::WebView::make({0, pageTop, screen.width, screen.height - pageTop});
    webView->setName("webView");
    webView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                 ui::Autoresizing::FlexibleHeight);
    view()->addSubview(webView);
    view()->addSubview(navBar);
}

void SprayProgramWebViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    widgets::setStatusBarBackground(*this);
    const auto& state = api::moduleState();
    buildBar();
    navBar->topItem().title = state.pageTitleOrDocumentUrl;
    // Called after both the close button and the title are in place, so that one notice covers
    // both changes.
    navBar->itemsDidChange();
    const std::string& address = state.webPageUrl;
    // A refused address leaves the page blank with its bar usable; the log line leaves the address
    // itself out.
    if (net::isLoadableAddress(address))
        webView->loadRequest(address);
    else
        foundation::log("The spray programme's address was refused");
}

void SprayProgramWebViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    barAppearance_.enter(*this, [](ui::NavigationBarAppearance& appearance) {
        appearance.tintColor = ui::Color::whiteColor();
        appearance.titleColor = ui::Color::whiteColor();
    });
}

void SprayProgramWebViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    barAppearance_.leave(*this);
}

// The bar of this screen: cerulean with white title and close button, under the status
// bar's backdrop.
void SprayProgramWebViewController::buildBar() {
    auto& style = navBar->style();
    style.barTintColor = widgets::vlm_ceruleanColor();
    style.tintColor = ui::Color::whiteColor();
    style.titleColor = ui::Color::whiteColor();
    // The bar belongs to this controller, so an action that owned the controller would keep both
    // alive in a cycle.
    navBar->topItem().leftBarButtonItem = ui::BarButtonItem::withTitle(
        "Kapat", ui::weakAction(this, &SprayProgramWebViewController::closeButtonTapped));
}

void SprayProgramWebViewController::closeButtonTapped() {
    dismissViewController(true);
}

}  // namespace vlm::catalogue
