/*
 * Shows a dealer's details in three fields and sends them back after editing. Loading the view
 * builds the form and requests the stored details, which showDealer copies into the fields. The
 * button starts updateProfile, and didUpdate turns the reply's status into an alert. Both requests
 * show their progress over the view that progressHost picks.
 */
#include "Velmorandi/shell/dealer_view_controller.h"

#include <optional>
#include <string>

#include "Velmorandi/api/get_dealer_request.h"
#include "Velmorandi/api/update_dealer_request.h"
#include "Velmorandi/shell/account_form.h"
#include "Velmorandi/shell/login_form.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/text_field.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {
namespace {

using namespace account_form;
namespace dict = json::dict;
using Style = ui::AlertController::Action::Style;

constexpr const char* kRefusalFallback = "Bilgileri doğru girdiğinizden emin olun";

// A value of the reply as a field shows it: a text as it is, a number as written by the
// platform; nothing (empty) when missing or null.
std::string fieldText(const json::Json& reply, std::initializer_list<std::string_view> keys) {
    // Missing and null are folded into one case here, so the field shows empty text rather than
    // the word null.
    const json::Json* value = widgets::valueOrNil(dict::path(reply, keys));
    return value ? dict::description(value) : "";
}

// The message of a refused update: errors.TCNo when present (and not null), else
// errors.taxNumber, else a fixed text.
std::string refusalMessage(const json::Json& reply) {
    // The order decides which message wins when both are present. With TCNo null and taxNumber
    // "x", the first is passed over and "x" is shown.
    for (const char* key : {"TCNo", "taxNumber"}) {
        if (widgets::valueOrNil(dict::path(reply, {"errors", key})))
            return fieldText(reply, {"errors", key});
    }
    return kRefusalFallback;
}

}  // namespace

void DealerViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Bayi Bilgileri");
    navigationItem().title = "Bayi Bilgileri";
    view()->setBackgroundColor(ui::Color::whiteColor());
    addMenuButton(*this);
    // The form comes before the request because showDealer writes straight into the fields this
    // makes.
    buildForm();
    getProfile();
}

void DealerViewController::getProfile() {
    auto progress = widgets::RequestProgress::show(progressHost());
    api::GetDealerRequest request;
    request.doParam = "dealer/information";
    // The reply handlers hold the screen strongly, unlike the button's weak action, so it lasts
    // until the answer even if the user has left it.
    request.requestDealer(
        progress.then(ui::strongAction(this, &DealerViewController::showDealer)),
        progress.then(ui::strongActionDroppingArguments<const std::optional<json::Json>&>(
            this, &DealerViewController::didFailProfile)));
}

void DealerViewController::didFailProfile() {
    widgets::showWarningAlert(*this, "Bilinmeyen bir hata oluştu");
}

// Whatever the reply's status.
void DealerViewController::showDealer(const json::Json& reply) {
    // Each field is overwritten, so a value missing from the reply clears what stood there.
    txtDealerName->setText(fieldText(reply, {"data", "dealerName"}));
    txtDealerIdNumber->setText(fieldText(reply, {"data", "TCNo"}));
    txtDealerTaxNumber->setText(fieldText(reply, {"data", "taxNumber"}));
}

void DealerViewController::updateProfile() {
    // When begin answers false the tap is dropped before any request is built.
    if (!updating_.begin(progressHost()))
        return;
    api::UpdateDealerRequest request;
    // The texts go out as they stand in the fields; a refusal by the server comes back as status
    // 400 with its reasons under errors.
    request.TCNo = txtDealerIdNumber->text();
    request.dealerName = txtDealerName->text();
    request.taxNumber = txtDealerTaxNumber->text();
    request.doParam = "dealer/update-information";
    request.updateDealer(updating_.then(ui::strongAction(this, &DealerViewController::didUpdate)),
                         updating_.then(widgets::silentFailure(widgets::Silent::Retry)));
}

void DealerViewController::didUpdate(const json::Json& reply) {
    const long long status = api::replyStatus(reply);
    if (status == 200) {
        showAlert("Başarılı", "Bayi bilgileriniz güncellendi.", Style::Cancel);
    } else if (status == 400) {
        showAlert("Hata", refusalMessage(reply), Style::Destructive);
    }
}

// ui::TextFieldDelegate:

bool DealerViewController::textFieldShouldReturn(ui::TextField& field) {
    // Giving up first responder is what puts the keyboard away.
    field.resignFirstResponder();
    return true;
}

// Layout.

void DealerViewController::buildForm() {
    auto root = view();
    txtDealerName = addCaptionedField(root, 0, "Firma Adı", "txtDealerName", "Firma adınız");
    txtDealerTaxNumber =
        addCaptionedField(root, 1, "Vergi Numarası", "txtDealerTaxNumber", "Vergi numaranız", true);
    txtDealerIdNumber = addCaptionedField(root, 2, "T.C. Kimlik Numarası", "txtDealerIdNumber",
                                          "T.C. kimlik numaranız", true);
    // 3 is the number of rows above, so the button moves down only if this count grows with an
    // added field.
    btnUpdate =
        widgets::makeButton("btnUpdate", buttonFrameBelow(3), "Güncelle", widgets::vlm_leafColor());
    root->addSubview(btnUpdate);
    // The screen's view owns the button, so the action holds the screen weakly to avoid a cycle.
    btnUpdate->addAction(ui::weakAction(this, &DealerViewController::updateProfile));
    // Without a delegate the return key would not reach textFieldShouldReturn, so a new field
    // belongs in this list too.
    for (const auto& field : {txtDealerName, txtDealerTaxNumber, txtDealerIdNumber})
        field->setDelegate(ui::sharedOwner(this));
}

// Helpers.

std::shared_ptr<ui::View> DealerViewController::progressHost() {
    // The navigation controller's view also spans the bar, so progress covers the menu button; a
    // screen outside one uses its own view.
    auto navigation = navigationController();
    return navigation ? navigation->view() : view();
}

void DealerViewController::showAlert(const std::string& title, const std::string& message,
                                     Style style) {
    auto alert = ui::AlertController::make(title, message);
    // The action has no handler, so the button does no more than close the alert.
    alert->addAction({"Tamam", style, nullptr});
    widgets::presentAlert(*this, alert);
}

}  // namespace vlm::shell
