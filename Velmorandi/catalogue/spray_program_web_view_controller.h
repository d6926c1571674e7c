#pragma once

#include <memory>

#include "Velmorandi/catalogue/bar_appearance_scope.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::catalogue {

// A spray programme's page, presented modally by the spray programmes ("toSprayUrlVC"),
// under its own bar. It reads the page's title (pageTitleOrDocumentUrl) and address
// (webPageUrl) from the module state when its view loads.
class SprayProgramWebViewController : public ui::ViewController {
  public:
    std::shared_ptr<ui::NavigationBar> navBar;
    std::shared_ptr<ui::WebView> webView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The close button.
    void closeButtonTapped();

  private:
    void buildBar();

    // White bar colours while the page is on screen.
    BarAppearanceScope barAppearance_;
};

}  // namespace vlm::catalogue
