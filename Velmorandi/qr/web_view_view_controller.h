#pragma once

#include <memory>
#include <string>

#include "Velmorandi/qr/qr_reply.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::qr {

// The loyalty club page ("loyaltyVC", shown by the menu as content and on "goToLoyalty"):
// the partner's sign-in page, opened with a token the API host hands out ("webviewToken").
class WebViewViewController : public ui::ViewController, public ui::WebViewNavigationDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "loyaltyVC";
    // The overlay covers the page's first load for this long.
    static constexpr foundation::Duration kOverlayTime{2000};

    std::shared_ptr<ui::WebView> webview;
    std::shared_ptr<ui::View> topView;
    std::shared_ptr<ui::Label> topViewLabel;
    std::shared_ptr<ui::Button> closeButton;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void closeButtonTapped();
    void getWebviewToken();
    void openLoyaltyPage(const std::string& token);

    // The partner's sign-in page for token (percent-encoded as a query value).
    static std::string loyaltyPageAddress(const std::string& token);

  private:
    void didGetWebviewToken(const QrReply& reply);

    widgets::RequestProgress loading_;
};

}  // namespace vlm::qr
