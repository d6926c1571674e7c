/*
 * Builds three full-screen panels for terms, consent and notice, fills two of them with HTML from
 * the server and switches between them by hiding and raising views. The panels' buttons call the
 * delegate; showing and hiding is done by separate methods. The outlets are shared with the
 * screen, so other code can read the same views, among them the consent radios that consentValue
 * turns into text. composeMailForLink stands apart and needs no panel.
 */
#include "Velmorandi/shell/terms_panels.h"

#include <chrono>

#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/shell/login_form.h"
#include "Velmorandi/shell/page_text.h"
#include "Velmorandi/widgets/hand_off.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/foundation/log.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/switch.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {
namespace {

using namespace login_form;
using Delegate = TermsPanelsDelegate;

constexpr double kStatusBar = 20;
// Shared by the page view and the button frame so that they do not overlap: at a height of 800 the
// page runs from 20 to 728 and the button starts at 740.
constexpr double kBottomBar = 72;

// A web view below the status bar, above the panel's button bar.
std::shared_ptr<ui::WebView> makePageView(const char* name, ui::Rect full) {
    auto page =
        ui::WebView::make({0, kStatusBar, full.width, full.height - kStatusBar - kBottomBar});
    // The terms are the server's text shown as a document: their page script never runs.
    page->setJavaScriptEnabled(false);
    page->setName(name);
    return page;
}

ui::Rect bottomButtonFrame(ui::Rect full) {
    return {kMargin, full.height - kBottomBar + 12, full.width - 2 * kMargin, kButtonHeight};
}

std::shared_ptr<ui::RadioButton> makeConsentRadio(const char* name, double y,
                                                  const std::string& title) {
    auto radio = ui::RadioButton::make({kMargin, y, kFieldWidth, 56}, title);
    radio->setName(name);
    radio->setTintColor(widgets::vlm_leafColor());
    return radio;
}

}  // namespace

// The three build methods fill the outlets first, since the code after them adds, hides and wires
// those views.
TermsPanels::TermsPanels(TermsOutlets& outlets, const std::shared_ptr<ui::View>& parent,
                         std::weak_ptr<TermsPanelsDelegate> delegate)
    : outlets_(outlets), parent_(parent) {
    // The panels take their size from the parent's bounds at this moment, so the parent should
    // have its size by then.
    const ui::Rect full = parent->bounds();
    buildTerms(full);
    buildConsent(full);
    buildNotice(full);
    auto& o = outlets_;
    widgets::addAll(parent, {o.viewKVKK, o.viewETK, o.viewETKWeb});
    for (const auto& panel : {o.viewKVKK, o.viewETK, o.viewETKWeb})
        panel->setHidden(true);

    // Weak, because the screen owns the outlets and so the buttons: a strong pointer in their
    // actions would close a cycle and keep the screen alive.
    o.buttonAcceptKVKK->addAction(ui::weakAction(delegate, &Delegate::acceptKVKK));
    o.buttonAcceptETK->addAction(ui::weakAction(delegate, &Delegate::closeETKView));
    o.buttonOpenETKWeb->addAction(ui::weakAction(delegate, &Delegate::openETKWebView));
    o.buttonCloseETKWeb->addAction(ui::weakAction(delegate, &Delegate::closeETKWebView));
}

void TermsPanels::buildTerms(ui::Rect full) {
    auto& o = outlets_;
    o.viewKVKK = widgets::makePanel("viewKVKK", full);
    o.webKVKK = makePageView("webKVKK", full);
    o.buttonAcceptKVKK = widgets::makeButton("buttonAcceptKVKK", bottomButtonFrame(full),
                                             "Okudum, Onaylıyorum", widgets::vlm_leafColor());
    widgets::addAll(o.viewKVKK, {o.webKVKK, o.buttonAcceptKVKK});
}

void TermsPanels::buildConsent(ui::Rect full) {
    auto& o = outlets_;
    o.viewETK = widgets::makePanel("viewETK", full);
    o.switchButtonETK = ui::Switch::make({kMargin, 40, 51, 31});
    o.switchButtonETK->setName("switchButtonETK");
    // Stays hidden and takes part in no choice; the three radios below carry the consent.
    o.switchButtonETK->setHidden(true);
    // No outlet keeps the title; the panel holds it once it is added.
    auto title = widgets::makeLabel("lblETKTitle", {kMargin, 40, kFieldWidth, 60},
                                    "Velmorandi'den hangi yollarla bilgilendirme almak "
                                    "istediğinizi seçiniz.");
    // Rows are 64 apart and 56 high, which leaves a gap of 8: 120 to 176, then 184 to 240, then
    // 248 to 304, with the link below at 320.
    o.radioETK1 = makeConsentRadio("radioETK1", 120, "SMS ile bilgilendirme");
    o.radioETK2 = makeConsentRadio("radioETK2", 184, "E-posta ile bilgilendirme");
    o.radioETK3 = makeConsentRadio("radioETK3", 248, "Reklam ve kampanya bildirimleri");
    o.buttonOpenETKWeb =
        widgets::makeTitleButton("buttonOpenETKWeb", {kMargin, 320, kFieldWidth, 40},
                                 "Aydınlatma Metnini Oku", widgets::vlm_ceruleanColor());
    o.buttonAcceptETK = widgets::makeButton("buttonAcceptETK", bottomButtonFrame(full), "Devam",
                                            widgets::vlm_leafColor());
    widgets::addAll(o.viewETK, {o.switchButtonETK, title, o.radioETK1, o.radioETK2, o.radioETK3,
                                o.buttonOpenETKWeb, o.buttonAcceptETK});
}

void TermsPanels::buildNotice(ui::Rect full) {
    auto& o = outlets_;
    o.viewETKWeb = widgets::makePanel("viewETKWeb", full);
    o.webviewETK = makePageView("webviewETK", full);
    o.buttonCloseETKWeb = widgets::makeButton("buttonCloseETKWeb", bottomButtonFrame(full), "Kapat",
                                              widgets::vlm_ceruleanColor());
    widgets::addAll(o.viewETKWeb, {o.webviewETK, o.buttonCloseETKWeb});
}

// The replies hold the web view they fill, so they need no screen.
void TermsPanels::loadTermsText(const std::shared_ptr<ui::View>& progressHost) {
    // The overlay is up before the request starts, and both replies go through progress so that
    // either one takes it down.
    auto progress = widgets::RequestProgress::show(progressHost);
    api::WSRequest request;
    request.doParam = "page/detail";
    request.slugName = "conditions-of-use";
    request.requestData(
        progress.thenHidingAfter(std::chrono::seconds(1),
                                 [page = outlets_.webKVKK](const json::Json& reply) {
                                     page->loadHTMLString(pageTextHtml(reply));
                                 }),
        progress.then(widgets::silentFailure(widgets::Silent::Empty)));
}

void TermsPanels::loadNoticeText() {
    api::WSRequest request;
    request.doParam = "page/detail";
    // The slugs and the outlet names cross: "kvkk" fills webviewETK, while "conditions-of-use"
    // fills webKVKK.
    request.slugName = "kvkk";
    request.requestData(
        [page = outlets_.webviewETK](const json::Json& reply) {
            page->loadHTMLString(pageTextHtml(reply));
        },
        [](const std::optional<json::Json>&) { foundation::log("page/detail kvkk failed"); });
}

// The buttons act only while the screen (the delegate, which owns this part) lives.
void TermsPanels::presentTermsAlert(ui::ViewController& presenter,
                                    std::weak_ptr<TermsPanelsDelegate> delegate) {
    using Style = ui::AlertController::Action::Style;
    auto alert =
        ui::AlertController::make("Uyarı", "Kayıt olarak Kullanım Şartlarını onaylamış olursunuz.");
    // Cancel is just the style of this button: a tap on it accepts the terms.
    alert->addAction(
        {"Onaylıyorum", Style::Cancel, ui::weakAction(delegate, &Delegate::acceptKVKK)});
    alert->addAction({"Kullanım Şartları Metnine Git", Style::Default, [this, delegate] {
                          // The captured this is a plain pointer, and a living delegate is the
                          // proof that the part it owns still exists.
                          if (delegate.lock())
                              showTerms();
                      }});
    widgets::presentAlert(presenter, alert);
}

void TermsPanels::showTerms() {
    outlets_.viewKVKK->setHidden(false);
    // The panels overlap, so being visible is not enough: this one must also be raised above its
    // siblings.
    parent_->bringSubviewToFront(outlets_.viewKVKK);
}

void TermsPanels::showConsentWithNotice() {
    // showTerms may have raised this panel above the consent panel, which is not raised here; left
    // visible, it would cover the consent once the notice closes.
    outlets_.viewKVKK->setHidden(true);
    outlets_.viewETK->setHidden(false);
    showNotice();
}

void TermsPanels::showNotice() {
    outlets_.viewETKWeb->setHidden(false);
    parent_->bringSubviewToFront(outlets_.viewETKWeb);
}

void TermsPanels::hideNotice() {
    outlets_.viewETKWeb->setHidden(true);
}

void TermsPanels::hideConsent() {
    outlets_.viewETK->setHidden(true);
}

// Static, so that a registration can read a radio without the part at hand.
std::string TermsPanels::consentValue(const ui::RadioButton& radio) {
    return radio.isSelected() ? "1" : "0";
}

void composeMailForLink(ui::ViewController& presenter,
                        std::weak_ptr<ui::MailComposeViewControllerDelegate> delegate,
                        const std::string& url) {
    // Checked before the mail program, so an unusable link is just logged, with no alert even on a
    // device that cannot send mail.
    const auto recipient = widgets::mailRecipient(url);
    if (!recipient) {
        foundation::log("A mail link without one plain recipient was not followed");
        return;
    }
    if (!ui::MailComposeViewController::canSendMail()) {
        // The navigation controller presents the alert, as for the screen's other alerts.
        auto navigation = presenter.navigationController();
        ui::ViewController& alertPresenter =
            navigation ? static_cast<ui::ViewController&>(*navigation) : presenter;
        widgets::showWarningAlert(alertPresenter, "Mail hesabınız telefonunuza kurulu değildir.");
        return;
    }
    auto composer = ui::MailComposeViewController::make();
    composer->setMailComposeDelegate(std::move(delegate));
    // Just the address is taken from the link; subject and body are set here, whatever else the
    // link says.
    composer->setToRecipients({*recipient});
    composer->setSubject(kDataProtectionMailSubject);
    composer->setMessageBody("", false);
    presenter.presentViewController(composer, true);
}

}  // namespace vlm::shell
