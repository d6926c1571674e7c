/*
 * Lays out a modal document screen and steers its load from the first overlay to the page or the
 * unavailable text. loadView creates the views that buildBar and openDocument use, so the view
 * must be loaded before either is called. After openDocument hands over the address, the document
 * view reports back through the two delegate methods. The overlay held in loading_ ends on
 * success, on failure and on a refused address.
 */
#include "Velmorandi/widgets/document_screen.h"

#include <utility>

#include "platform/foundation/log.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::widgets {

DocumentScreen::DocumentScreen(std::string unavailableText)
    : unavailableText_(std::move(unavailableText)) {}

std::shared_ptr<ui::DocumentView> makeStretchingDocumentView(ui::Rect frame) {
    auto documentView = ui::DocumentView::make(frame);
    documentView->setName("documentView");
    documentView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                      ui::Autoresizing::FlexibleHeight);
    return documentView;
}

void DocumentScreen::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    setView(ui::View::make(screen));
    view()->setBackgroundColor(ui::Color::whiteColor());
    // The bar starts below the status bar and the page below both: with a status bar of 20, the
    // bar sits at 20 and the page at 20 + kBarHeight, its height shortened by the same amount.
    const double barTop = ui::Application::shared().statusBarFrame().height;
    const double pageTop = barTop + ui::NavigationController::kBarHeight;
    const ui::Rect page{0, pageTop, screen.width, screen.height - pageTop};

    documentView = makeStretchingDocumentView(page);
    // This is the document view's own web view, not a second one, so settings made on it apply to
    // what documentView shows.
    webViewDocument = documentView->webView();
    webViewDocument->setName("webViewDocument");
    webViewDocument->setScrollBounces(false);

    lblUnavailable = ui::Label::make({16, pageTop, screen.width - 32, 120});
    lblUnavailable->setName("lblUnavailable");
    lblUnavailable->setText(unavailableText_);
    lblUnavailable->setFont(ui::Font::named("AvenirNext-Medium", 17));
    lblUnavailable->setTextColor(ui::Color::white(0.2));
    lblUnavailable->setTextAlignment(ui::TextAlignment::Center);
    lblUnavailable->setNumberOfLines(0);
    lblUnavailable->setBackgroundColor(ui::Color::whiteColor());
    lblUnavailable->setHidden(true);

    navBar =
        ui::NavigationBar::make({0, barTop, screen.width, ui::NavigationController::kBarHeight});
    navBar->setName("navBar");

    // Later subviews lie over earlier ones. The label with its opaque white background hides the
    // top of the page once shown, and the bar stays above both.
    view()->addSubview(documentView);
    view()->addSubview(lblUnavailable);
    view()->addSubview(navBar);
}

void DocumentScreen::buildBar(const std::string& title) {
    navBar->setDelegate(ui::sharedOwner(this));
    navBar->topItem().title = title;
    // The screen owns the bar and its button, so an action that held the screen strongly would
    // form a cycle and keep it alive after closing.
    navBar->topItem().leftBarButtonItem =
        ui::BarButtonItem::withTitle("Kapat", ui::weakAction(this, &DocumentScreen::close));
}

void DocumentScreen::openDocument(const std::string& address) {
    // The overlay goes up over the whole view, bar included, so the bar must be raised after it;
    // the other way round the overlay would cover the close button.
    loading_ = widgets::RequestProgress::show(view());
    view()->bringSubviewToFront(navBar);
    // The delegate is set before the load starts, so that even an immediate result reaches this
    // screen.
    documentView->setDelegate(ui::sharedOwner(this));
    // A refused address never reaches the document view, so no delegate call will follow and the
    // overlay has to be ended from here.
    if (!net::isLoadableAddress(address)) {
        foundation::log("The document's address was refused");
        showUnavailable();
        return;
    }
    documentView->loadDocument(address);
}

void DocumentScreen::close() {
    dismissViewController(true);
}

ui::BarPosition DocumentScreen::positionForBar(ui::NavigationBar&) {
    return ui::BarPosition::TopAttached;
}

void DocumentScreen::documentViewDidFinishLoading(ui::DocumentView&) {
    loading_.finish();
}

void DocumentScreen::documentViewDidFail(ui::DocumentView&, const std::string& error) {
    foundation::log("The document did not load: " + error);
    showUnavailable();
}

void DocumentScreen::showUnavailable() {
    // Both the refused address and the failed load come through here, and neither has ended the
    // overlay before.
    loading_.finish();
    lblUnavailable->setHidden(false);
}

}  // namespace vlm::widgets
