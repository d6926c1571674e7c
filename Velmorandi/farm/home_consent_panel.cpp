// The consent panel of the home screen: the data-protection text ("kvkk") with the three
// electronic-message permissions, shown when the user record asks for them.
#include "Velmorandi/api/update_farmer_request.h"
#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/farm/view_controller.h"
#include "Velmorandi/shell/page_text.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

constexpr const char* kETKText =
    "Ticari elektronik ileti onayı ile kampanya, duyuru ve bilgilendirmelerimizi seçtiğiniz "
    "kanallardan almayı kabul edersiniz. Onayınızı dilediğiniz zaman geri alabilirsiniz.";

constexpr const char* kConsentRefusedText = "Tercihleriniz kaydedilemedi, lütfen tekrar deneyin.";

// The permissions travel as text, so an unselected one is sent as an explicit "0" and not left
// out.
std::string selectedText(const ui::RadioButton& button) {
    return button.isSelected() ? "1" : "0";
}

std::shared_ptr<ui::RadioButton> makeRadio(const char* name, ui::Rect frame,
                                           const std::string& title) {
    auto radio = ui::RadioButton::make(frame, title);
    radio->setName(name);
    radio->setTitleFont(widgets::bodyFont(15));
    radio->setTintColor(widgets::vlm_leafColor());
    return radio;
}

// The notice's page sits at the top of the card, above the three permissions.
ui::Rect noticeFrame(const ui::Rect& card) {
    return {8, 8, card.width - 16, card.height - 240};
}

}  // namespace

// Builds the two panels, with viewETK inside viewKVKK so that hiding the outer one hides both. The
// notice's web view is not made here; loadWebviewETK adds it to the card later and relies on this
// method having run.
void ViewController::buildConsentPanels() {
    const ui::Rect bounds = view()->bounds();
    viewKVKK = widgets::makePanel("viewKVKK", bounds, false);
    viewKVKK->setBackgroundColor(widgets::dimmingColor());
    viewKVKK->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                  ui::Autoresizing::FlexibleHeight);
    const double width = bounds.width - 32;
    const double height = bounds.height - 48;
    auto card = widgets::makePanel("viewKVKKCard", {16, 24, width, height});
    card->layer().cornerRadius = 6;
    card->layerDidChange();
    // The view is built at the screen's size and shrinks under the navigation bar: the card
    // follows it, and what lies under the notice stays at its bottom.
    card->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    // The controls are placed from the card's bottom. The notice ends at height - 232, 8 above
    // this line; the link button ends at below + 140, which is height - 84, and the accept button
    // starts at height - 60.
    const double below = height - 224;
    radioETK1 = makeRadio("radioETK1", {16, below, width - 32, 32}, "SMS");
    radioETK2 = makeRadio("radioETK2", {16, below + 36, width - 32, 32}, "E-posta");
    radioETK3 = makeRadio("radioETK3", {16, below + 72, width - 32, 32}, "Reklam");
    btnOpenETK =
        widgets::makeTitleButton("btnOpenETK", {16, below + 108, width - 32, 32},
                                 "Ticari Elektronik İleti Onayı", widgets::vlm_ceruleanColor(), 15);
    btnOpenETK->addAction(ui::weakAction(this, &ViewController::openETKView));
    buttonAcceptKVKK = widgets::makeButton("buttonAcceptKVKK", {16, height - 60, width - 32, 44},
                                           "Onayla", widgets::vlm_leafColor());
    buttonAcceptKVKK->addAction(ui::weakAction(this, &ViewController::setETKinfo));
    widgets::addAll(card, {radioETK1, radioETK2, radioETK3, btnOpenETK, buttonAcceptKVKK});
    // Runs after the controls are added and before the web view exists, so the bottom-pinning mask
    // reaches the controls and not the notice.
    for (const auto& control : card->subviews())
        control->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    viewKVKK->addSubview(card);

    // Centred vertically: 260 high and starting 130 above the middle. The flexible top and bottom
    // margins keep it there when the height changes.
    viewETK = widgets::makePanel("viewETK", {24, bounds.height / 2 - 130, bounds.width - 48, 260});
    viewETK->layer().cornerRadius = 6;
    viewETK->layer().borderWidth = 1;
    viewETK->layer().borderColor = widgets::vlm_borderColor();
    viewETK->layerDidChange();
    viewETK->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin |
                                 ui::Autoresizing::FlexibleBottomMargin);
    // Coordinates are inside viewETK, which is 48 narrower than the screen: the button's right
    // edge at bounds.width - 60 lies 12 from the panel's edge, and its bottom at 248 lies 12 from
    // 260.
    btnCloseETK = widgets::makeTitleButton("btnCloseETK", {bounds.width - 148, 212, 88, 36},
                                           "Kapat", widgets::vlm_ceruleanColor());
    btnCloseETK->addAction(ui::weakAction(this, &ViewController::closeETKView));
    widgets::addAll(
        viewETK,
        {widgets::makeLabel("lblETK", {16, 16, bounds.width - 80, 190}, kETKText), btnCloseETK});
    // Added after the card, so it lies over it; the order also keeps the card as the first
    // subview, which loadWebviewETK depends on.
    viewKVKK->addSubview(viewETK);
    view()->addSubview(viewKVKK);
}

// Most visits never show the panel: its page's view is made only when the panel is asked for.
void ViewController::loadWebviewETK() {
    // A later call reuses the view and requests the text again.
    if (!webviewETK) {
        // front() is the card only because buildConsentPanels adds it to viewKVKK first; another
        // subview placed ahead of it would receive the notice instead.
        const auto& card = viewKVKK->subviews().front();
        webviewETK = ui::WebView::make(noticeFrame(card->bounds()));
        webviewETK->setName("webviewETK");
        card->addSubview(webviewETK);
    }
    webviewETK->setNavigationDelegate(ui::sharedOwner(this));
    api::WSRequest request;
    request.doParam = "page/detail";
    request.slugName = "kvkk";
    // The success action holds the controller strongly, so it still exists when the reply comes. A
    // failure raises no alert here.
    request.requestData(ui::strongAction(this, &ViewController::showNoticeText),
                        widgets::silentFailure(widgets::Silent::Empty));
}

void ViewController::showNoticeText(const json::Json& reply) {
    // webviewETK is set by now, because loadWebviewETK creates it before sending the request.
    webviewETK->loadHTMLString(shell::pageTextHtml(reply));
}

void ViewController::openETKView() {
    viewETK->setHidden(false);
}

void ViewController::closeETKView() {
    viewETK->setHidden(true);
}

void ViewController::setETKinfo() {
    // A second tap while the first answer is still being sent stops here, so the choices are not
    // posted twice.
    if (!sendingConsent_.beginWithoutOverlay())
        return;
    api::UpdateFarmerRequest request;
    request.doParam = "farmer/etk";
    // The pairing follows the labels given in buildConsentPanels: radioETK1 is SMS, radioETK2
    // e-mail and radioETK3 advertising. Reordering the buttons there means changing these lines
    // too.
    request.etkSmsPermission = selectedText(*radioETK1);
    request.etkEmailPermission = selectedText(*radioETK2);
    request.etkAdvPermission = selectedText(*radioETK3);
    // Both callbacks go through sendingConsent_.then, so the send is finished on either outcome
    // and the button can be used again. After a failed call the panel stays open, as nothing on
    // that path hides it.
    request.updateFarmer(
        sendingConsent_.then(ui::strongAction(this, &ViewController::didReplyToConsent)),
        sendingConsent_.then(widgets::silentFailure(widgets::Silent::Retry)));
}

// Only an accepted choice closes the panel; a refusal says why and leaves it to answer again.
void ViewController::didReplyToConsent(const json::Json& reply) {
    // The call's success path also receives refusals, so the status carried in the reply decides.
    if (api::replyStatus(reply) == 200) {
        viewKVKK->setHidden(true);
        return;
    }
    // The reason is null when there are no errors, and the general text is used. The value need
    // not be a string, since description() turns it into text.
    const json::Json* reason = json::dict::firstValue(json::dict::find(reply, "errors"));
    widgets::showWarningAlert(*this,
                              reason ? json::dict::description(reason) : kConsentRefusedText);
}

}  // namespace vlm::farm
