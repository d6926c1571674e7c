/*
 * Starts a dealer's sale or gift. Both screens run the same code and differ only in the mode and
 * title their constructors pass down. The mode is written to the shared module state before the
 * farmer's QR reader opens, which happens by itself on the first appearance and by the button
 * after that.
 */
#include "Velmorandi/qr/transaction_entry_view_controllers.h"

#include <utility>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/shell/account_form.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/ui/weak_action.h"

namespace vlm::qr {

TransactionEntryViewController::TransactionEntryViewController(std::string mode, std::string title)
    : mode_(std::move(mode)), title_(std::move(title)) {}

BarcodeViewController::BarcodeViewController()
    : TransactionEntryViewController("sales", "QR İle Satış Yap") {}

QrGiftViewController::QrGiftViewController()
    : TransactionEntryViewController("award", "QR Hediye Et") {}

void TransactionEntryViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    api::moduleState().qrMode = mode_;
    setTitle(title_);
    navigationItem().title = title_;
    shell::account_form::addMenuButton(*this);
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    const double width = root->bounds().width;
    infoLabel = widgets::makeLabel(
        "infoLabel", {24, 120, width - 48, 80},
        "İşlemi başlatmak için çiftçinin QR kodunu okutun, ardından ürünlerin kodlarını okutun.");
    infoLabel->setTextAlignment(ui::TextAlignment::Center);
    scanButton = widgets::makeButton("scanButton", {24, 220, width - 48, 48},
                                     "Çiftçi QR Kodunu Okut", widgets::vlm_leafColor());
    scanButton->addAction(ui::weakAction(this, &TransactionEntryViewController::scanButtonTapped));
    widgets::addAll(root, {infoLabel, scanButton});
}

// The reader opens by itself the first time the entry is shown; coming back here after a
// sale ended, the dealer starts the next one with the button.
void TransactionEntryViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (openedOnce_)
        return;
    // Set before the segue, so a later viewDidAppear, such as the one after the reader closes,
    // does not open it again.
    openedOnce_ = true;
    scanButtonTapped();
}

void TransactionEntryViewController::scanButtonTapped() {
    // Both entries write the same qrMode. If the gift entry was loaded after this one, it holds
    // "award", and a sale started here would be opened as a gift without this line.
    api::moduleState().qrMode = mode_;
    performSegue(kScanSegue);
}

}  // namespace vlm::qr
