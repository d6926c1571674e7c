/*
 * Shows the partner's loyalty page in a web view once the API host has handed out a token. Loading
 * the view asks for the token; the reply either leads to openLoyaltyPage or to an alert whose
 * button asks again, so the web view gets no address until a token has arrived.
 */
#include "Velmorandi/qr/web_view_view_controller.h"

#include "Velmorandi/qr/code_scanner_view_controller.h"
#include "Velmorandi/qr/qr_commands.h"
#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/foundation/bundle.h"
#include "platform/net/http_client.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::qr {

void WebViewViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    const ui::Rect area = root->bounds();
    auto header = makeQrHeader(root, "topView", "topViewLabel", "Verimtar Kulübü");
    topView = header.band;
    topViewLabel = header.label;
    closeButton = header.closeButton;
    closeButton->addAction(ui::weakAction(this, &WebViewViewController::closeButtonTapped));
    webview = ui::WebView::make({0, kQrHeaderHeight, area.width, area.height - kQrHeaderHeight});
    webview->setName("webview");
    root->addSubview(webview);
    getWebviewToken();
    // The screen is its own navigation delegate. The cast moves the pointer to the second base
    // class and goes on sharing the same ownership.
    webview->setNavigationDelegate(
        std::static_pointer_cast<ui::WebViewNavigationDelegate>(ui::sharedOwner(this)));
    webview->setScrollBounces(false);
}

// The screen's own header carries its close button; the content's bar would be empty.
void WebViewViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void WebViewViewController::closeButtonTapped() {
    shell::closeScreen(*this);
}

void WebViewViewController::getWebviewToken() {
    if (!loading_.beginWithoutOverlay())
        return;
    requestWebviewToken(
        loading_.then(ui::strongAction(this, &WebViewViewController::didGetWebviewToken)));
}

// Opens the page only with a token text; anything else offers to ask again.
void WebViewViewController::didGetWebviewToken(const QrReply& reply) {
    const auto token = reply.body["data"]["webviewToken"].string();
    // Failed is the only outcome refused as such: a Warning that carries a token still opens the
    // page, while a Success without one does not. The null test has to come before empty().
    if (reply.outcome == Outcome::Failed || !token || token->empty()) {
        auto alert = ui::AlertController::make("Uyarı", kUnknownError);
        alert->addAction({"Tekrar dene", ui::AlertController::Action::Style::Default,
                          ui::weakAction(this, &WebViewViewController::getWebviewToken)});
        widgets::presentAlert(*this, alert);
        return;
    }
    openLoyaltyPage(*token);
}

std::string WebViewViewController::loyaltyPageAddress(const std::string& token) {
    // The path begins with a slash, so the configured site address must not end in one. Encoding
    // keeps the token one query value: "a&b" becomes "a%26b", where a bare "&" would cut it off
    // after "a".
    return foundation::Bundle::main().infoValue(foundation::kLoyaltySiteKey) +
           "/Login/INdex?token=" + net::percentEncode(token);
}

// The overlay goes after kOverlayTime whether or not the page has finished.
void WebViewViewController::openLoyaltyPage(const std::string& token) {
    auto overlay = widgets::RequestProgress::show(view());
    webview->loadRequest(loyaltyPageAddress(token));
    overlay.finish(kOverlayTime);
}

}  // namespace vlm::qr
