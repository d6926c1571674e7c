#pragma once

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/radio_button.h"
#include "platform/ui/switch.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_view.h"

namespace vlm::ui {
class MailComposeViewControllerDelegate;
}

namespace vlm::shell {

// The terms of use, the consent and the data-protection panels over the sign-in screen.
// Outlets of the sign-in screen, made by TermsPanels.
struct TermsOutlets {
    std::shared_ptr<ui::View> viewKVKK;
    std::shared_ptr<ui::WebView> webKVKK;
    std::shared_ptr<ui::Button> buttonAcceptKVKK;
    std::shared_ptr<ui::View> viewETK;
    std::shared_ptr<ui::Switch> switchButtonETK;  // not read
    std::shared_ptr<ui::RadioButton> radioETK1;   // SMS messages
    std::shared_ptr<ui::RadioButton> radioETK2;   // e-mail
    std::shared_ptr<ui::RadioButton> radioETK3;   // advertising
    std::shared_ptr<ui::Button> buttonOpenETKWeb;
    std::shared_ptr<ui::Button> buttonAcceptETK;
    std::shared_ptr<ui::View> viewETKWeb;
    std::shared_ptr<ui::WebView> webviewETK;
    std::shared_ptr<ui::Button> buttonCloseETKWeb;
};

// What the terms panels' buttons ask of their screen.
class TermsPanelsDelegate {
  public:
    virtual ~TermsPanelsDelegate() = default;
    virtual void acceptKVKK() = 0;
    virtual void closeETKView() = 0;
    virtual void openETKWebView() = 0;
    virtual void closeETKWebView() = 0;
};

// A part of the sign-in screen: builds the terms panels, full-screen and hidden, into the
// screen's outlets, wires their buttons to the delegate (held weakly) and switches between
// the panels. The screen owns the part and the outlets.
class TermsPanels {
  public:
    TermsPanels(TermsOutlets& outlets, const std::shared_ptr<ui::View>& parent,
                std::weak_ptr<TermsPanelsDelegate> delegate);

    // The texts of the two web views ("page/detail"): the terms with the progress overlay
    // over progressHost (hidden 1.0 s after the text came, at once on a failure), the
    // notice without.
    void loadTermsText(const std::shared_ptr<ui::View>& progressHost);
    void loadNoticeText();

    // The alert shown when the user picks farmer or dealer: "Onaylıyorum" asks the delegate
    // to accept the terms, the other button shows them.
    void presentTermsAlert(ui::ViewController& presenter,
                           std::weak_ptr<TermsPanelsDelegate> delegate);

    // The terms of use, in front.
    void showTerms();
    // The consent panel with the data-protection notice in front of it.
    void showConsentWithNotice();
    void showNotice();
    void hideNotice();
    void hideConsent();

    // A consent choice as it travels: "1" when its radio button is selected, else "0".
    static std::string consentValue(const ui::RadioButton& radio);

  private:
    void buildTerms(ui::Rect full);
    void buildConsent(ui::Rect full);
    void buildNotice(ui::Rect full);

    TermsOutlets& outlets_;
    std::shared_ptr<ui::View> parent_;
};

// The subject of a message to the data-protection contact.
inline constexpr const char* kDataProtectionMailSubject =
    "Velmorandi - Kişisel Verilerin Korunması ve İşlenmesi Hakkında";

// A tapped "mailto:" link of a terms text: presenter presents a mail composer to the
// link's one recipient (widgets::mailRecipient) with delegate as its delegate, or, without a
// mail program, the alert that says so. A link that is not one plain address composes
// nothing.
void composeMailForLink(ui::ViewController& presenter,
                        std::weak_ptr<ui::MailComposeViewControllerDelegate> delegate,
                        const std::string& url);

}  // namespace vlm::shell
