#pragma once

#include <memory>
#include <string>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::content {

// One information text ("page/detail" by its slug), presented over the list with its own
// bar and a close button. The overlay stays until the text has been drawn, or the request,
// the page or the text failed; the page then stays empty under its bar.
class InfoDetailViewController : public ui::ViewController,
                                 public ui::WebViewNavigationDelegate,
                                 public ui::BarPositioningDelegate {
  public:
    std::string slugName;

    std::shared_ptr<ui::NavigationBar> navBar;
    std::shared_ptr<ui::WebView> webViewDocument;

    void viewDidLoad() override;
    void close();
    void getInfo();

    // ui::BarPositioningDelegate:
    ui::BarPosition positionForBar(ui::NavigationBar& bar) override;
    // ui::WebViewNavigationDelegate:
    void webViewDidFinishNavigation(ui::WebView& webView) override;
    void webViewDidFailNavigation(ui::WebView& webView, const std::string& error) override;
    void decidePolicyForNavigationAction(
        ui::WebView& webView, const ui::NavigationAction& action,
        std::function<void(ui::NavigationActionPolicy)> decisionHandler) override;

  private:
    void buildOutlets();
    void showPage(const json::Json& reply);

    widgets::RequestProgress hud;
};

}  // namespace vlm::content
