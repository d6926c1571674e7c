#pragma once

#include <memory>
#include <string>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::farm {

// One web document (a growth period's PDF, a disease page of the maker's site) under the
// screen's own bar with its title and a close button; presented modally by "DocumentSegue".
// The presenting screen sets urlString and titleString before the view loads.
class DocumentViewController : public ui::ViewController,
                               public ui::BarPositioningDelegate,
                               public ui::WebViewNavigationDelegate {
  public:
    // The text shown in the page area when the document cannot be shown.
    static constexpr const char* kUnavailableText = "Doküman açılamadı.";

    std::string urlString;
    std::string titleString;

    std::shared_ptr<ui::NavigationBar> navBar;
    std::shared_ptr<ui::WebView> webViewDocument;
    // Says that the document cannot be shown (hidden while it can).
    std::shared_ptr<ui::Label> lblUnavailable;

    void loadView() override;
    void viewDidLoad() override;

    // The close button.
    void close();

    // ui::BarPositioningDelegate:
    ui::BarPosition positionForBar(ui::NavigationBar& bar) override;

    // ui::WebViewNavigationDelegate:
    void webViewDidFinishNavigation(ui::WebView& webView) override;
    void webViewDidFailNavigation(ui::WebView& webView, const std::string& error) override;

  private:
    void buildBar();
    void showUnavailable();

    // The overlay while the document loads.
    widgets::RequestProgress loading_;
};

}  // namespace vlm::farm
