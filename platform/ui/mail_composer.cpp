#include "platform/ui/mail_composer.h"

#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"

namespace vlm::ui {
namespace {

std::optional<bool>& availabilityOverride() {
    static std::optional<bool> available;
    return available;
}

// One recipient as data: everything but the "@" before the domain is percent-encoded, so
// "?", "&", "," and "%" in the text can start no header and name no further recipient.
std::string encodedRecipient(const std::string& recipient) {
    const auto at = recipient.rfind('@');
    if (at == std::string::npos)
        return net::percentEncode(recipient);
    return net::percentEncode(recipient.substr(0, at)) + "@" +
           net::percentEncode(recipient.substr(at + 1));
}

}  // namespace

std::shared_ptr<MailComposeViewController> MailComposeViewController::make() {
    return std::shared_ptr<MailComposeViewController>(new MailComposeViewController());
}

bool MailComposeViewController::canSendMail() {
    if (const auto& fixed = availabilityOverride())
        return *fixed;
    // Only the scheme is asked about; any address serves.
    return Application::shared().canOpenURL("mailto:someone@example.com");
}

void MailComposeViewController::setCanSendMailForTesting(std::optional<bool> available) {
    availabilityOverride() = available;
}

void MailComposeViewController::setToRecipients(std::vector<std::string> recipients) {
    recipients_ = std::move(recipients);
}

void MailComposeViewController::setSubject(std::string subject) {
    subject_ = std::move(subject);
}

// The desktop's mail programs take a plain-text body from the address; an HTML body goes
// as its text.
void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    (void)isHTML;
    body_ = std::move(body);
}

void MailComposeViewController::setMailComposeDelegate(
    std::weak_ptr<MailComposeViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
}

std::string MailComposeViewController::mailtoAddress() const {
    std::string address = "mailto:";
    for (std::size_t i = 0; i < recipients_.size(); ++i)
        address.append(i ? "," : "").append(encodedRecipient(recipients_[i]));
    address += "?subject=" + net::percentEncode(subject_);
    address += "&body=" + net::percentEncode(body_);
    return address;
}

void MailComposeViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (std::exchange(handedOver_, true))
        return;
    const bool taken = Application::shared().openURL(mailtoAddress());
    finish(taken ? MailComposeResult::Sent : MailComposeResult::Failed);
}

// On a later turn, as the platform's composer reports once the user is done.
void MailComposeViewController::finish(MailComposeResult result) {
    auto self = std::static_pointer_cast<MailComposeViewController>(shared_from_this());
    foundation::dispatchAsync([self, result] {
        if (auto delegate = self->delegate_.lock())
            delegate->mailComposeControllerDidFinish(*self, result);
    });
}

}  // namespace vlm::ui
