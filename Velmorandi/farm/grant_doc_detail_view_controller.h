#pragma once

#include <memory>
#include <string>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/label.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::farm {

// One application document of a grant ("grantDocDetailVC", presented modally by
// "GrantDocSegue" with its own bar): the PDF in the web view, and a button that mails it to
// the farmer's own address as "grantdoc.pdf". The document is downloaded for the mail only
// from an address that passes the address gate, within kMaxGrantDocumentBytes, under a wait
// overlay; a failed download says so and opens no composer.
class GrantDocDetailViewController : public ui::ViewController,
                                     public ui::BarPositioningDelegate,
                                     public ui::WebViewNavigationDelegate,
                                     public ui::MailComposeViewControllerDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "grantDocDetailVC";
    static constexpr const char* kUnavailableText = "Belge açılamadı.";
    static constexpr const char* kDownloadingText = "Belge İndiriliyor...";

    json::Json dictGrantDoc = json::Json::object();  // set before the view loads

    std::shared_ptr<ui::NavigationBar> navBar;
    std::shared_ptr<ui::WebView> webViewDocument;
    std::shared_ptr<ui::Label> lblUnavailable;

    void loadView() override;
    void viewDidLoad() override;

    void close();
    void sendMail();
    // The overlay of the first load is up (tests).
    bool isLoading() const { return loading_.inFlight(); }
    bool isDownloading() const { return downloading_.inFlight(); }

    // ui::BarPositioningDelegate:
    ui::BarPosition positionForBar(ui::NavigationBar& bar) override;
    // ui::WebViewNavigationDelegate:
    void webViewDidFinishNavigation(ui::WebView& webView) override;
    void webViewDidFailNavigation(ui::WebView& webView, const std::string& error) override;
    // ui::MailComposeViewControllerDelegate:
    void mailComposeControllerDidFinish(ui::MailComposeViewController& controller,
                                        ui::MailComposeResult result) override;

  private:
    std::string documentAddress() const;
    void didDownload(const std::string& bytes);
    void showUnavailable();

    widgets::RequestProgress loading_;
    widgets::RequestProgress downloading_;
};

}  // namespace vlm::farm
