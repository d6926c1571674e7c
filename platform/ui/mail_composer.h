#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view_controller.h"

namespace vlm::ui {

class MailComposeViewController;

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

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
    void setMailComposeDelegate(std::weak_ptr<MailComposeViewControllerDelegate> delegate);

    // The "mailto:" address the composer hands over.
    std::string mailtoAddress() const;

    void viewDidAppear(bool animated) override;

  protected:
    MailComposeViewController() = default;

  private:
    void finish(MailComposeResult result);

    std::vector<std::string> recipients_;
    std::string subject_;
    std::string body_;
    std::weak_ptr<MailComposeViewControllerDelegate> delegate_;
    bool handedOver_ = false;
};

}  // namespace vlm::ui
