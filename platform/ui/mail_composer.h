#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view_controller.h"

namespace vlm::ui {

class MailComposeViewController;

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

// A file the message carries.
struct MailAttachment {
    std::string data;  // the bytes
    std::string mimeType;
    std::string fileName;
};

class MailComposeViewControllerDelegate {
  public:
    virtual ~MailComposeViewControllerDelegate() = default;
    // The composer's work is over; the delegate dismisses it.
    virtual void mailComposeControllerDidFinish(MailComposeViewController& controller,
                                                MailComposeResult result) = 0;
};

// The mail composer a screen presents. On the desktop the message is handed, once the
// composer is on screen, to the desktop's mail program as a "mailto:" address (through
// Application::openURL) with the recipients, subject and body; the delegate then hears the
// result on a later turn: Sent when the system took the address, Failed otherwise.
//
// Every part of the address is percent-encoded as data, a recipient too: a recipient text
// that holds "?", "&", "," or "%" (say, one taken from a server's link) stays one recipient
// and can add no header, subject or further recipient of its own.
//
// An attachment travels as a file: when the composer hands the message over, each
// attachment's bytes are written to a file of its own name (only its last path part, "/"
// and "\\" taken out) in a new private folder under the system's temporary folder (the folder
// readable by the user alone, the file created anew, readable and writable by the user
// alone), and the address names that file in an "attach" parameter, as desktop mail programs
// take it (xdg-email, Thunderbird, Evolution). The person then sees the mail program's new
// message with the recipients, the subject and the file attached. A file that cannot be
// written fails the hand-off (Failed): no message goes without its attachment. The files stay
// for the mail program to read; the system's temporary folder clears them.
class MailComposeViewController : public ViewController {
  public:
    static std::shared_ptr<MailComposeViewController> make();

    // Whether mail can be composed: the system takes "mailto:" addresses (on the desktop:
    // a program for them is set up).
    static bool canSendMail();
    // Tests: fixes what canSendMail() answers (none: ask the desktop again).
    static void setCanSendMailForTesting(std::optional<bool> available);

    void setToRecipients(std::vector<std::string> recipients);
    void setSubject(std::string subject);
    void setMessageBody(std::string body, bool isHTML);
    void addAttachmentData(std::string data, std::string mimeType, std::string fileName);
    const std::vector<MailAttachment>& attachments() const { return attachments_; }
    // The files written for the hand-off, in attachment order (empty before it).
    const std::vector<std::string>& attachmentFiles() const { return attachmentFiles_; }
    void setMailComposeDelegate(std::weak_ptr<MailComposeViewControllerDelegate> delegate);

    // The "mailto:" address the composer hands over (with the attachment files once they
    // are written).
    std::string mailtoAddress() const;

    void viewDidAppear(bool animated) override;

  protected:
    MailComposeViewController() = default;

  private:
    void finish(MailComposeResult result);
    bool writeAttachmentFiles();

    std::vector<std::string> recipients_;
    std::string subject_;
    std::string body_;
    std::vector<MailAttachment> attachments_;
    std::vector<std::string> attachmentFiles_;
    std::weak_ptr<MailComposeViewControllerDelegate> delegate_;
    bool handedOver_ = false;
};

}  // namespace vlm::ui
