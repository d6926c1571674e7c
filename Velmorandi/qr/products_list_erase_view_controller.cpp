/*
 * Lets the dealer take a product out of the open transaction by scanning it. A code read by the
 * camera goes through getCode to a look-up, and a successful reply fills the panel and remembers
 * its code. The remove button then deletes that remembered code, and success closes the screen.
 * Each path that puts the panel away also forgets the code and restarts the camera, so the panel
 * and panelCode_ have to change together.
 */
#include "Velmorandi/qr/products_list_erase_view_controller.h"

#include "Velmorandi/qr/qr_commands.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/media/image_loader.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::qr {
namespace {

constexpr foundation::Duration kPanelTransition{400};

}  // namespace

ProductsListEraseViewController::ProductsListEraseViewController()
    : CodeScannerViewController({ui::Color{0, 1, 0, 1}, 0, false}) {}

void ProductsListEraseViewController::viewDidLoad() {
    CodeScannerViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::black());
    auto header = makeQrHeader(root, "topView", "topViewLabel", "Çıkarılacak Ürünü Okutun");
    topView = header.band;
    topViewLabel = header.label;
    closeButton = header.closeButton;
    closeButton->addAction(ui::weakAction(this, &ProductsListEraseViewController::closeBtnTapped));
    // The camera container is built before the tap action, which needs cameraContainerView, and
    // before the panel, which is added to root later and so lies over the picture.
    buildCameraContainer(kQrHeaderHeight);
    cameraContainerView->addTapAction(
        ui::weakAction(this, &ProductsListEraseViewController::cameraTouched));
    auto panel = makeProductPanel(root, 160, "removeButton", "Ürünü Çıkar", "yeniTaratButton",
                                  "Yeniden Tarat");
    alertView = panel.alertView;
    imgView = panel.imgView;
    ilacAdiLabel = panel.ilacAdiLabel;
    removeButton = panel.firstButton;
    yeniTaratButton = panel.secondButton;
    removeButton->addAction(
        ui::weakAction(this, &ProductsListEraseViewController::removeButtonTapped));
    yeniTaratButton->addAction(
        ui::weakAction(this, &ProductsListEraseViewController::yeniTaratButtonTapped));
}

void ProductsListEraseViewController::closeBtnTapped() {
    dismissViewController(true);
}

// While a look-up or a removal is on its way, or a product is on the panel, a code read
// starts nothing: the removal must delete the product the dealer sees.
void ProductsListEraseViewController::getCode(const std::string& serialNumber) {
    // A visible panel blocks new codes, so hiding it is what lets the next read through.
    if (removing_.inFlight() || !alertView->isHidden())
        return;
    if (!lookingUp_.begin(view(), "Lütfen Bekleyin..."))
        return;
    // Kept apart from panelCode_ until the reply arrives, because a refused look-up must not give
    // the remove button a code.
    pendingCode_ = serialNumber;
    lookUpProductCode(
        openTransactionId(), serialNumber,
        lookingUp_.then(ui::strongAction(this, &ProductsListEraseViewController::didGetCode)));
}

void ProductsListEraseViewController::didGetCode(const QrReply& reply) {
    switch (reply.outcome) {
        case Outcome::Success:
            break;
        case Outcome::Warning:
        case Outcome::Failed:
            // The camera stays stopped; a touch on the picture reads again.
            widgets::showWarningAlert(*this, reply.messageText(kUnknownError));
            return;
        // No body, a body that is not JSON or an unknown message type gives no text worth showing,
        // so the general message is used.
        default:
            showRetryAlert("Uyarı", kUnknownError);
            return;
    }
    // From here the remove button acts on the code whose name and picture are being filled in.
    panelCode_ = pendingCode_;
    ilacAdiLabel->setText(withoutRegisteredMark(reply.dataText("name")));
    // Clears the previous product's picture first, so it does not stand beside the new name while
    // the new one loads.
    imgView->setImage({});
    media::ImageLoader::shared().loadImage(reply.dataText("image"), imgView);
    ui::View::transition(view(), kPanelTransition, ui::View::TransitionOption::CrossDissolve,
                         [panel = alertView] { panel->setHidden(false); });
}

void ProductsListEraseViewController::removeButtonTapped() {
    // The code is cleared as soon as the panel starts to go, so a tap during the fade out ends
    // here and sends no removal with an empty code.
    if (panelCode_.empty()) {
        widgets::showWarningAlert(*this, "Geçerli bir qr okutun");
        return;
    }
    deleteCode(panelCode_);
}

void ProductsListEraseViewController::deleteCode(const std::string& serialNumber) {
    // A second tap while a removal is under way sends nothing.
    if (!removing_.begin(view(), "Siliniyor..."))
        return;
    deleteProductCode(
        openTransactionId(), serialNumber,
        removing_.then(ui::strongAction(this, &ProductsListEraseViewController::didDeleteCode)));
}

void ProductsListEraseViewController::didDeleteCode(const QrReply& reply) {
    if (reply.outcome == Outcome::Success) {
        dismissViewController(true);
        return;
    }
    // Only these two outcomes have their message text shown. For Failed the text may still be
    // missing, for instance without an HTTP reply, and then kUnknownError takes its place.
    const bool refused = reply.outcome == Outcome::Warning || reply.outcome == Outcome::Failed;
    showAlert(refused ? reply.messageText(kUnknownError) : kUnknownError);
}

// The failed removal's alert: "Tekrar Dene" hides the panel and reads again at once.
void ProductsListEraseViewController::showAlert(const std::string& message) {
    auto alert = ui::AlertController::make("Uyarı", message);
    alert->addAction({"Tekrar Dene", ui::AlertController::Action::Style::Default,
                      ui::weakAction(this, &ProductsListEraseViewController::hidePanelAndRead)});
    widgets::presentAlert(*this, alert);
}

// Unlike the rescan button, this restarts the camera without kRestartDelay. Hiding the panel comes
// first, since getCode drops codes while it is visible.
void ProductsListEraseViewController::hidePanelAndRead() {
    alertView->setHidden(true);
    panelCode_.clear();
    startCamera();
}

void ProductsListEraseViewController::yeniTaratButtonTapped() {
    alertView->setHidden(true);
    panelCode_.clear();
    startCameraAfter(kRestartDelay);
}

// Serves two cases: with the panel up it drops the shown product, and after a refused look-up,
// when the panel is already hidden, it only gets the camera reading again.
void ProductsListEraseViewController::cameraTouched() {
    ui::View::transition(view(), kPanelTransition, ui::View::TransitionOption::CrossDissolve,
                         [panel = alertView] { panel->setHidden(true); });
    panelCode_.clear();
    startCameraAfter(kRestartDelay);
}

}  // namespace vlm::qr
