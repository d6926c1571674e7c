/*
 * Builds the notice that a session has ended: a dimmed layer over the parent, a card with the
 * text, and one button that reports back through the delegate.
 */
#include "Velmorandi/shell/logout_notice_panel.h"

#include "Velmorandi/shell/login_form.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/ui/label.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {

using namespace login_form;

// Keeps neither the outlets nor the parent: the views live on through the outlet pointers and the
// parent's subviews. The size is read from the parent once, here.
LogoutNoticePanel::LogoutNoticePanel(LogoutNoticeOutlets& outlets,
                                     const std::shared_ptr<ui::View>& parent,
                                     std::weak_ptr<LogoutNoticePanelDelegate> delegate) {
    outlets.viewLogout = widgets::makePanel("viewLogout", parent->bounds(), false);
    outlets.viewLogout->setBackgroundColor(widgets::dimmingColor());
    auto card = widgets::makePanel("logoutCard", {kMargin, 220, kFieldWidth, 190});
    card->layer().cornerRadius = 10;
    card->layerDidChange();
    auto text = widgets::makeLabel(
        "lblLogout", {20, 20, kFieldWidth - 40, 90},
        "Oturumunuz kapatıldı. Tekrar giriş yapmak için cep telefonu numaranızı giriniz.",
        widgets::bodyText(16));
    text->setTextAlignment(ui::TextAlignment::Center);
    outlets.btnLoginBack =
        widgets::makeButton("btnLoginBack", {20, 122, kFieldWidth - 40, kButtonHeight}, "Tamam",
                            widgets::vlm_leafColor());
    widgets::addAll(card, {text, outlets.btnLoginBack});
    outlets.viewLogout->addSubview(card);
    parent->addSubview(outlets.viewLogout);
    // The button holds the delegate weakly. The screen is itself the delegate and owns this button
    // through its outlets, so a strong pointer would form a cycle and keep the screen alive.
    outlets.btnLoginBack->addAction(
        ui::weakAction(std::move(delegate), &LogoutNoticePanelDelegate::loginBack));
}

}  // namespace vlm::shell
