#include "Velmorandi/farm/document_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
void DocumentViewController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    setView(ui::View::make(screen));
    view()->setBackgroundColor(ui::Color::whiteColor());
    const double barTop = ui::Application::shared().statusBarFrame().height;
    const double pageTop = barTop + ui::NavigationController::kBarHeight;
    const ui::Rect page{0, pageTop, screen.width, screen.height - pageTop};

    webViewDocument = ui::WebView::make(page);
    webViewDocument->setName("webViewDocument");
    webViewDocument->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                         ui::Autoresizing::FlexibleHeight);

    lblUnavailable = ui::Label::make({16, pageTop, screen.width - 32, 120});
    lblUnavailable->setName("lblUnavailable");
    lblUnavailable->setText(kUnavailableText);
    lblUnavailable->setFont(ui::Font::named("AvenirNext-Medium", 17));
    lblUnavailable->setTextColor(ui::Color::white(0.2));
    lblUnavailable->setTextAlignment(ui::TextAlignment::Center);
    lblUnavailable->setNumberOfLines(0);
    lblUnavailable->setBackgroundColor(ui::Color::whiteColor());
    lblUnavailable->setHidden(true);

    navBar =
        ui::NavigationBar::make({0, barTop, screen.width, ui::NavigationController::kBarHeight});
    navBar->setName("navBar");

    view()->addSubview(webViewDocument);
    view()->addSubview(lblUnavailable);
    view()->addSubview(navBar);
}

void DocumentViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    buildBar();
    loading_ = widgets::RequestProgress::show(view());
    // The overlay covers the page, never the bar: closing works while a document loads.
    view()->bringSubviewToFront(navBar);
    webViewDocument->setNavigationDelegate(ui::sharedOwner(this));
    webViewDocument->setScrollBounces(false);
    if (!net::isLoadableAddress(urlString)) {
        foundation::log("The document's address was refused");
        showUnavailable();
        return;
    }
    webViewDocument->loadRequest(urlString);
}

void DocumentViewController::buildBar() {
    navBar->setDelegate(ui::sharedOwner(this));
    navBar->topItem().title = titleString;
    navBar->topItem().leftBarButtonItem =
        ui::BarButtonItem::withTitle("Kapat", ui::weakAction(this, &DocumentViewController::close));
    navBar->itemsDidChange();
}

void DocumentViewController::close() {
    dismissViewController(true);
}

ui::BarPosition DocumentViewController::positionForBar(ui::NavigationBar&) {
    return ui::BarPosition::TopAttached;
}

void DocumentViewController::webViewDidFinishNavigation(ui::WebView&) {
    loading_.finish();
}

void DocumentViewController::webViewDidFailNavigation(ui::WebView&, const std::string& error) {
    foundation::log("The document did not load: " + error);
    showUnavailable();
}

void DocumentViewController::showUnavailable() {
    loading_.finish();
    lblUnavailable->setHidden(false);
}

}  // namespace vlm::farm
