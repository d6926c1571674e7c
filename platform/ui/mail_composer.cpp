#include "platform/ui/mail_composer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/log.h"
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

// The file name of an attachment as a name inside the private folder: its last path part,
// without separators or a leading dot; "attachment" when nothing is left.
std::string safeFileName(const std::string& fileName) {
    std::string name = fileName;
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    while (!name.empty() && name.front() == '.')
        name.erase(name.begin());
    return name.empty() ? "attachment" : name;
}

// A new folder readable by the user alone; empty when it cannot be made.
std::string makePrivateFolder() {
    std::error_code error;
    const auto temporary = std::filesystem::temp_directory_path(error);
    if (error)
        return {};
    std::string pattern = (temporary / "velmorandi-mail-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    ::chmod(pattern.c_str(), 0700);
    return pattern;
}

bool writeNewFile(const std::string& path, const std::string& data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t step = ::write(fd, data.data() + written, data.size() - written);
        if (step <= 0) {
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(step);
    }
    return ::close(fd) == 0;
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

void MailComposeViewController::addAttachmentData(std::string data, std::string mimeType,
                                                  std::string fileName) {
    attachments_.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
}

bool MailComposeViewController::writeAttachmentFiles() {
    attachmentFiles_.clear();
    for (const auto& attachment : attachments_) {
        const std::string folder = makePrivateFolder();
        if (folder.empty())
            return false;
        const std::string path = folder + "/" + safeFileName(attachment.fileName);
        if (!writeNewFile(path, attachment.data))
            return false;
        attachmentFiles_.push_back(path);
    }
    return true;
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
    for (const auto& file : attachmentFiles_)
        address += "&attach=" + net::percentEncode(file);
    return address;
}

void MailComposeViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (std::exchange(handedOver_, true))
        return;
    if (!writeAttachmentFiles()) {
        foundation::log("The mail's attachment could not be written");
        finish(MailComposeResult::Failed);
        return;
    }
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
