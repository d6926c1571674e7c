/*
 * Opens a sale or gift by scanning the farmer's code. The code goes out with the current mode to
 * create a transaction, and the id in the reply is stored as the open one before the dealer is
 * offered the step to product scanning. Any other reply leaves the stored id untouched and shows
 * an alert.
 */
#include "Velmorandi/qr/qr_scan_view_controller.h"

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/qr/qr_commands.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::qr {

QRScanViewController::QRScanViewController()
    : CodeScannerViewController({ui::Color{0, 1, 0, 1}, 0, true}) {}

void QRScanViewController::viewDidLoad() {
    CodeScannerViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::black());
    auto header = makeQrHeader(root, "topView", "topViewLabel", "Çiftçi QR Kodu");
    topView = header.band;
    topViewLabel = header.label;
    closeButton = header.closeButton;
    closeButton->addAction(ui::weakAction(this, &QRScanViewController::closeButtonTapped));
    buildCameraContainer(kQrHeaderHeight);
    baslikLabel = widgets::makeLabel("baslikLabel", {16, 8, root->bounds().width - 32, 24},
                                     "Çiftçinin QR kodunu kameraya gösterin",
                                     {ui::Font::system(14), ui::Color::whiteColor()});
    baslikLabel->setTextAlignment(ui::TextAlignment::Center);
    cameraContainerView->addSubview(baslikLabel);
}

void QRScanViewController::closeButtonTapped() {
    dismissViewController(true);
}

void QRScanViewController::createTransaction(const std::string& qrCode) {
    // Further codes read while a request is under way are dropped, so one scan does not open two
    // transactions.
    if (!opening_.begin(view(), "Kod Okunuyor..."))
        return;
    // The qr:: prefix is needed: inside the class the plain name finds this member function, not
    // the command.
    qr::createTransaction(
        api::moduleState().qrMode, qrCode,
        opening_.then(ui::strongAction(this, &QRScanViewController::didCreateTransaction)));
}

// Only a success that names the new transaction opens it; anything else is told, and the
// camera reads again from the alert's button.
void QRScanViewController::didCreateTransaction(const QrReply& reply) {
    const std::string id = reply.dataText("TransactionId");
    if (reply.outcome != Outcome::Success || id.empty() || id == "null") {
        const bool withoutId = reply.outcome == Outcome::Success;
        // A success without an id may carry a cheerful message that would mislead here, so its
        // text is passed over for the general one.
        showRetryAlert("Uyarı", withoutId ? kUnknownError : reply.messageText(kUnknownError));
        return;
    }
    // Stored before the alert appears, so the id is in place when its button leads on to the
    // product scan.
    takeTransactionId(id);
    auto alert = ui::AlertController::make("Çiftçi Başarıyla Okundu", "");
    alert->addAction(
        {"Ürün Okutun", ui::AlertController::Action::Style::Default,
         ui::weakActionDroppingArguments<>(this, &QRScanViewController::openProductScan)});
    widgets::presentAlert(*this, alert);
}

}  // namespace vlm::qr

namespace vlm::qr {

// Reached from the success alert's button, after takeTransactionId has run.
void QRScanViewController::openProductScan() {
    performSegue(kProductScanSegue);
}

}  // namespace vlm::qr
