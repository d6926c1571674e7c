#pragma once

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace vlm::qr {

// The dealer's entry to a QR transaction, shown by the menu as content: it records the kind
// of transaction in qrMode and opens the reading of the farmer's QR code (qrScanVC) at once
// and again from its button. When the sale or gift ends, its screens close back to here.
class TransactionEntryViewController : public ui::ViewController {
  public:
    static constexpr const char* kScanSegue = "toQRScanSegue";

    std::shared_ptr<ui::Label> infoLabel;
    std::shared_ptr<ui::Button> scanButton;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The button: records the mode again and opens the reader.
    void scanButtonTapped();

  protected:
    TransactionEntryViewController(std::string mode, std::string title);

  private:
    std::string mode_;
    std::string title_;
    bool openedOnce_ = false;
};

// "barcodeVC": a sale ("sales").
class BarcodeViewController : public TransactionEntryViewController {
  public:
    static constexpr const char* kStoryboardIdentifier = "barcodeVC";
    BarcodeViewController();
};

// "qrGiftVC": a gift ("award").
class QrGiftViewController : public TransactionEntryViewController {
  public:
    static constexpr const char* kStoryboardIdentifier = "qrGiftVC";
    QrGiftViewController();
};

}  // namespace vlm::qr
