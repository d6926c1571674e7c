#pragma once

#include <memory>
#include <string>

#include "Velmorandi/qr/code_scanner_view_controller.h"
#include "Velmorandi/qr/qr_reply.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/ui/label.h"

namespace vlm::qr {

// The dealer reads the farmer's QR code ("qrScanVC"): the code opens a transaction of the
// kind in qrMode ("dealer/create-transaction"); its id becomes the open transaction's and
// "Ürün Okutun" goes on to the product codes.
class QRScanViewController : public CodeScannerViewController {
  public:
    static constexpr const char* kStoryboardIdentifier = "qrScanVC";
    static constexpr const char* kProductScanSegue = "toProductListSegue";

    QRScanViewController();

    std::shared_ptr<ui::Label> baslikLabel;
    std::shared_ptr<ui::View> topView;
    std::shared_ptr<ui::Label> topViewLabel;
    std::shared_ptr<ui::Button> closeButton;

    void viewDidLoad() override;

    void closeButtonTapped();
    void createTransaction(const std::string& qrCode);

  protected:
    void handleCode(const std::string& code) override { createTransaction(code); }

  private:
    void didCreateTransaction(const QrReply& reply);
    void openProductScan();

    widgets::RequestProgress opening_;
};

}  // namespace vlm::qr
