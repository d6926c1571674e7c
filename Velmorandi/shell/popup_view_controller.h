#pragma once

#include <memory>
#include <string>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::shell {

// The last user-perceived character of text removed (a whole code point with the marks
// and joiners that belong to it, never a part of one); empty text stays empty.
std::string droppingLastCharacter(const std::string& text);

// The product name as the card shows it: "<sup>&reg;</sup>" becomes "®", the remaining
// "<sup>" and "</sup>" go, then the last character is dropped.
std::string cleanedProductName(const std::string& pestName);

// The HTML the card's web view shows for an announcement's content.
std::string popupContentHtml(const std::string& content);

// The announcement card, presented over the full screen by the announcement poll.
class PopupViewController : public ui::ViewController, public ui::WebViewNavigationDelegate {
  public:
    // The announcement (`data.popup` of the "popup" reply), set before presentation.
    json::Json dictPopup = json::Json::object();

    std::shared_ptr<ui::View> viewCard;
    std::shared_ptr<ui::Button> btnClose;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::ImageView> imgProduce;
    std::shared_ptr<ui::LayoutConstraint> constraintImageBannerHeight;
    std::shared_ptr<ui::WebView> webViewContent;
    std::shared_ptr<ui::View> viewProduct;
    std::shared_ptr<ui::LayoutConstraint> constraintViewProductHeight;
    std::shared_ptr<ui::ImageView> imgProduct;
    std::shared_ptr<ui::Label> lblProductName;

    void loadView() override;
    void viewDidLoad() override;

    // The close button.
    void closePopup();

    // ui::WebViewNavigationDelegate:
    void webViewDidFinishNavigation(ui::WebView& webView) override;

  private:
    void buildCard();
    void fillProductBox();
    void fillBanner();
    void layoutCard();

    // The overlay until the text has loaded.
    widgets::RequestProgress loading_;
};

}  // namespace vlm::shell
