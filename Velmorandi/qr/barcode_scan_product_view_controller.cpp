/*
 * Adds product codes to the open sale and shows an accepted product in a panel, from which the
 * dealer scans another or goes to the basket. addCode sends a code and didAddCode picks the panel
 * or a retry alert; ending the session runs from a question through endSession to didEndSession.
 * Whether alertView is hidden is the shared state: it tells if the camera may restart after a
 * failed closing, so code that opens or leaves the panel must keep it right. Adding and ending
 * each have their own guard, adding_ and ending_.
 */
#include "Velmorandi/qr/barcode_scan_product_view_controller.h"

#include "Velmorandi/qr/qr_commands.h"
#include "Velmorandi/qr/sale_flow.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/image_loader.h"
#include "platform/ui/image.h"
#include "platform/ui/weak_action.h"

namespace vlm::qr {
namespace {

constexpr const char* kUnreadTitle = "Kod Okunamadı";
constexpr const char* kTryAgain = "Lütfen Tekrar Deneyiniz";
constexpr foundation::Duration kPanelTransition{400};

}  // namespace

BarcodeScanProductViewController::BarcodeScanProductViewController()
    : CodeScannerViewController({ui::Color{0, 1, 0, 1}, 0, false}) {}

void BarcodeScanProductViewController::viewDidLoad() {
    CodeScannerViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::black());
    auto header = makeQrHeader(root, "topView", "topViewLabel", "Ürün Kodunu Okutun");
    topView = header.band;
    topViewLabel = header.label;
    closeButton = header.closeButton;
    closeButton->addAction(
        ui::weakAction(this, &BarcodeScanProductViewController::closeButtonTapped));
    buildCameraContainer(kQrHeaderHeight);
    auto panel = makeProductPanel(root, 160, "scanNewProductButton", "Yeni Ürün Okut",
                                  "continueButton", "Listeye Git");
    alertView = panel.alertView;
    imgView = panel.imgView;
    ilacAdiLabel = panel.ilacAdiLabel;
    scanNewProductButton = panel.firstButton;
    continueButton = panel.secondButton;
    scanNewProductButton->addAction(
        ui::weakAction(this, &BarcodeScanProductViewController::scanNewProductButtonTapped));
    continueButton->addAction(
        ui::weakAction(this, &BarcodeScanProductViewController::continueButtonTapped));
}

void BarcodeScanProductViewController::addCode(const std::string& serialNumber) {
    // When begin refuses, no request goes out and the code is dropped, not queued.
    if (!adding_.begin(view(), "Kod Okunuyor..."))
        return;
    addProductCode(
        openTransactionId(), serialNumber,
        adding_.then(ui::strongAction(this, &BarcodeScanProductViewController::didAddCode)));
}

// Only a success shows the product; every other reply says the code was not taken, and
// the alert's button reads again.
void BarcodeScanProductViewController::didAddCode(const QrReply& reply) {
    switch (reply.outcome) {
        case Outcome::Success:
            showProduct(reply);
            return;
        // Only a warning shows the reply's own message as the title; the remaining outcomes get
        // the fixed unread title.
        case Outcome::Warning:
            showRetryAlert(reply.messageText(kUnknownError), kTryAgain);
            return;
        default:
            showRetryAlert(kUnreadTitle, kTryAgain);
            return;
    }
}

void BarcodeScanProductViewController::showProduct(const QrReply& reply) {
    // Clears the previous product's picture, which could otherwise stand beside the new name while
    // the new one loads.
    imgView->setImage({});
    media::ImageLoader::shared().loadImage(reply.dataText("image"), imgView,
                                           ui::Image::named("urun"));
    ilacAdiLabel->setText(withoutRegisteredMark(reply.dataText("name")));
    // The queued block holds only a weak reference, so it does not keep a closed screen alive; if
    // the screen is gone by then, it does nothing.
    auto screen = ui::weakOwner(this);
    foundation::dispatchAsync([screen] {
        auto self = screen.lock();
        if (!self)
            return;
        ui::View::transition(self->view(), kPanelTransition,
                             ui::View::TransitionOption::CrossDissolve, [self] {
                                 self->alertView->setHidden(false);
                                 // The session cannot be ended from the header while the panel is
                                 // up; scanNewProductButtonTapped enables the button again.
                                 self->closeButton->setEnabled(false);
                             });
    });
}

// Undoes what showProduct set up before the camera starts, so that no new code is read while the
// last product still covers the screen.
void BarcodeScanProductViewController::scanNewProductButtonTapped() {
    closeButton->setEnabled(true);
    alertView->setHidden(true);
    startCamera();
}

void BarcodeScanProductViewController::continueButtonTapped() {
    performSegue(kBasketSegue);
    // Hiding the panel here means the last product is no longer shown when the dealer comes back
    // from the basket.
    alertView->setHidden(true);
}

// Ends nothing by itself: endSession is handed over as the action of the question.
void BarcodeScanProductViewController::closeButtonTapped() {
    askToEndSession(*this, ui::weakAction(this, &BarcodeScanProductViewController::endSession));
}

void BarcodeScanProductViewController::endSession() {
    // A refused begin stops a second closing request for the same transaction.
    if (!ending_.begin(view(), "Oturum Sonlandırılıyor..."))
        return;
    endTransaction(
        openTransactionId(),
        ending_.then(ui::strongAction(this, &BarcodeScanProductViewController::didEndSession)));
}

// The sale's screens close only once the server ended it; otherwise the dealer stays here.
void BarcodeScanProductViewController::didEndSession(const QrReply& reply) {
    if (reply.outcome == Outcome::Success) {
        presentClosingAlert(*this, kClosedMessage);
        return;
    }
    // Warning and Failed replies show their own message; any other outcome, such as one with no
    // answer to quote, gets the fixed text.
    const bool refused = reply.outcome == Outcome::Warning || reply.outcome == Outcome::Failed;
    presentNotClosedAlert(
        *this, refused ? reply.messageText(kNotClosedMessage) : kNotClosedMessage,
        ui::weakAction(this, &BarcodeScanProductViewController::restartCameraUnlessPanelShown));
}

// Runs as the action of the not-closed alert. With the panel shown the camera stays as it is,
// because the next scan is then started by scanNewProductButtonTapped.
void BarcodeScanProductViewController::restartCameraUnlessPanelShown() {
    if (alertView->isHidden())
        startCamera();
}

}  // namespace vlm::qr
