#pragma once

#include <memory>
#include <string>

#include "Velmorandi/qr/code_scanner_view_controller.h"
#include "Velmorandi/qr/product_panel.h"
#include "Velmorandi/qr/qr_reply.h"
#include "Velmorandi/widgets/request_progress.h"

namespace vlm::qr {

// The farmer reads a product's code ("scanProductVC", shown by the menu as content): the
// server answers with the product and its campaign and purchase points, shown in a panel.
class ScanViewController : public CodeScannerViewController {
  public:
    static constexpr const char* kStoryboardIdentifier = "scanProductVC";
    static constexpr foundation::Duration kRestartDelay{300};

    ScanViewController();

    std::shared_ptr<ui::Label> purchasePtLabel;  // the campaign points
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::View> alertView;
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> ilacAdiLabel;
    std::shared_ptr<ui::Label> ilacPuanLabel;  // the purchase points
    std::shared_ptr<ui::Button> closeButton;
    std::shared_ptr<ui::Button> yeniTaratButton;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void closeButtonTapped();
    void scanCode(const std::string& serialNumber);
    void yeniTaratButtonTapped();
    void showPoints(const std::string& campaignPoint, const std::string& purchasePoint);
    // A touch on the camera picture, outside the panel.
    void cameraTouched();

  protected:
    void handleCode(const std::string& code) override { scanCode(code); }

  private:
    void didScanCode(const QrReply& reply);

    widgets::RequestProgress scanning_;
};

}  // namespace vlm::qr
