/*
 * Displays a grant document and can send it as a mail attachment. Loading opens the document from
 * its address; the mail button downloads the bytes from that same address in a separate request
 * and then presents a composer with them. Each step before the composer can stop the sending, with
 * a message where the mail account, the address or the download fails.
 */
#include "Velmorandi/farm/grant_doc_detail_view_controller.h"

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/farm/grant_values.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/foundation/log.h"
#include "platform/json/dictionary.h"
#include "platform/net/http_client.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

namespace dict = json::dict;

}  // namespace

// A missing entry gives an empty string, not an error.
std::string GrantDocDetailViewController::documentAddress() const {
    return dict::string(dict::find(dictGrantDoc, "AppendixA")).value_or("");
}

// The screen's title (the mail's subject) and its bar's title are the document's name.
void GrantDocDetailViewController::viewDidLoad() {
    widgets::DocumentScreen::viewDidLoad();
    const std::string name = dict::string(dict::find(dictGrantDoc, "ConstantValue")).value_or("");
    setTitle(name);
    buildBar(name);
    // The item belongs to the bar, so this has to follow buildBar; itemsDidChange then tells the
    // bar of the new button.
    navBar->topItem().rightBarButtonItem = ui::BarButtonItem::withTitle(
        "Mail Gönder", ui::weakAction(this, &GrantDocDetailViewController::sendMail));
    navBar->itemsDidChange();
    openDocument(documentAddress());
}

void GrantDocDetailViewController::sendMail() {
    // Asked first, so nothing is downloaded on a device that could not send the mail.
    if (!ui::MailComposeViewController::canSendMail()) {
        widgets::showWarningAlert(*this, kNoMailAccountMessage);
        return;
    }
    const std::string address = documentAddress();
    if (!net::isLoadableAddress(address)) {
        foundation::log("The grant document's address was refused for the mail");
        widgets::showWarningAlert(*this, kDocumentDownloadFailedMessage);
        return;
    }
    // When begin returns false this tap ends here and sends no request.
    if (!downloading_.begin(view(), kDownloadingText))
        return;
    // Keeps the bar above what begin has put into the view.
    view()->bringSubviewToFront(navBar);
    net::HttpRequest request;
    request.url = address;
    request.maxBodyBytes = kMaxGrantDocumentBytes;
    auto screen = ui::sharedOwner(this);
    auto progress = downloading_;
    net::HttpClient::send(std::move(request), [screen, progress](const net::HttpResponse& reply) {
        // Finished before the reply is examined, so a failed download ends the progress too.
        progress.finish();
        // Statuses 200 to 299 with a non-empty body pass; a 204 without content counts as a
        // failure.
        if (reply.transportError || reply.status < 200 || reply.status >= 300 ||
            reply.body.empty()) {
            foundation::log("The grant document did not download");
            widgets::showWarningAlert(*screen, kDocumentDownloadFailedMessage);
            return;
        }
        screen->didDownload(reply.body);
    });
}

// The composer: the farmer's own address (none when the record has none: the person fills
// it in), the screen's title as the subject, an empty plain body and the document.
void GrantDocDetailViewController::didDownload(const std::string& bytes) {
    auto composer = ui::MailComposeViewController::make();
    composer->setMailComposeDelegate(ui::sharedOwner(this));
    // Without a stored record an empty object stands in, so the lookup below yields no address.
    const json::Json record = api::storedUserInfo().value_or(json::Json::object());
    const std::string email = dict::string(dict::find(record, "email")).value_or("");
    if (!email.empty())
        composer->setToRecipients({email});
    composer->setSubject(title());
    composer->setMessageBody("", false);
    composer->addAttachmentData(bytes, kAttachmentType, kAttachmentName);
    presentViewController(composer, true);
}

// The result is ignored: the composer closes the same way whether the mail was sent, saved,
// cancelled or failed.
void GrantDocDetailViewController::mailComposeControllerDidFinish(
    ui::MailComposeViewController& controller, ui::MailComposeResult) {
    controller.dismissViewController(true);
}

}  // namespace vlm::farm
