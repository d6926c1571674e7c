#pragma once

#include <memory>
#include <string>

#include "Velmorandi/widgets/document_screen.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/mail_composer.h"

namespace vlm::farm {

// One application document of a grant ("grantDocDetailVC", presented modally by
// "GrantDocSegue" with its own bar): the PDF in the document view, and a button that mails it to
// the farmer's own address as "grantdoc.pdf". The document is downloaded for the mail only
// from an address that passes the address gate, within kMaxGrantDocumentBytes, under a wait
// overlay; a failed download says so and opens no composer.
class GrantDocDetailViewController : public widgets::DocumentScreen,
                                     public ui::MailComposeViewControllerDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "grantDocDetailVC";
    static constexpr const char* kUnavailableText = "Belge açılamadı.";
    static constexpr const char* kDownloadingText = "Belge İndiriliyor...";

    json::Json dictGrantDoc = json::Json::object();  // set before the view loads

    GrantDocDetailViewController() : DocumentScreen(kUnavailableText) {}

    void viewDidLoad() override;

    void sendMail();
    bool isDownloading() const { return downloading_.inFlight(); }

    // ui::MailComposeViewControllerDelegate:
    void mailComposeControllerDidFinish(ui::MailComposeViewController& controller,
                                        ui::MailComposeResult result) override;

  private:
    std::string documentAddress() const;
    void didDownload(const std::string& bytes);

    widgets::RequestProgress downloading_;
};

}  // namespace vlm::farm
