#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::content {

// How the join and decline buttons look for the user's answer so far.
struct EventAnswerLook {
    std::string acceptImage;  // empty: none
    bool acceptHighlighted = false;
    std::string rejectImage;
    bool rejectHighlighted = false;
};
// isJoin: true joined ("check" on leaf green), false declined ("cross" on cerulean), null or
// missing not answered (both grey).
EventAnswerLook eventAnswerLook(const json::Json* isJoin);

// The event's content as the page shows it, in the body font.
std::string eventContentHtml(const std::string& content);

// One event ("event/detail"): name, date box, place, date range and its content; farmers
// and loyalty members may join or decline a joinable event, after which the event reloads.
// The overlay of a load stays until the content has been drawn, or the load or the content
// failed; a later load replaces it.
class EventDetailViewController : public ui::ViewController, public ui::WebViewNavigationDelegate {
  public:
    static constexpr double kButtonRowHeight = 50;

    std::string objectID;

    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Label> lblDay;
    std::shared_ptr<ui::Label> lblMonth;
    std::shared_ptr<ui::Label> lblPlace;
    std::shared_ptr<ui::Label> lblDateRange;
    std::shared_ptr<ui::WebView> webContent;
    std::shared_ptr<ui::Button> btnAccept;
    std::shared_ptr<ui::Button> btnReject;
    std::shared_ptr<ui::View> viewButtons;
    // The button row's height: 50 for a farmer and a joinable event, else 0.
    double constraintButtonHeight = kButtonRowHeight;
    bool isFarmer = false;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

    void getEventDetail();
    void joinEvent();
    void dontJoinEvent();

    // ui::WebViewNavigationDelegate:
    void webViewDidFinishNavigation(ui::WebView& webView) override;
    void webViewDidFailNavigation(ui::WebView& webView, const std::string& error) override;
    void decidePolicyForNavigationAction(
        ui::WebView& webView, const ui::NavigationAction& action,
        std::function<void(ui::NavigationActionPolicy)> decisionHandler) override;

  private:
    void buildOutlets();
    void showEvent(const json::Json& reply);
    void showContent(const std::optional<std::string>& content);
    void answer(const char* status, const std::shared_ptr<ui::View>& host);
    void didAnswer();
    void styleButtons(const json::Json* isJoin);
    std::shared_ptr<ui::View> overlayHost();

    widgets::RequestProgress hud;
    widgets::RequestProgress answering_;
    std::optional<std::string> shownContent_;
};

}  // namespace vlm::content
