#pragma once

#include <memory>
#include <string>

#include "Velmorandi/qr/code_scanner_view_controller.h"
#include "Velmorandi/qr/product_panel.h"
#include "Velmorandi/qr/qr_reply.h"
#include "Velmorandi/widgets/request_progress.h"

namespace vlm::qr {

// The dealer reads the codes of the products of the open transaction ("barcodeScanProductVC"):
// each code is added to it ("dealer/add-agricultural-pesticide-code") and the product shown
// in a panel, from which the dealer reads the next one or opens the basket. The close button
// ends the whole transaction after a question.
class BarcodeScanProductViewController : public CodeScannerViewController {
  public:
    static constexpr const char* kStoryboardIdentifier = "barcodeScanProductVC";
    static constexpr const char* kBasketSegue = "toProductListVC";

    BarcodeScanProductViewController();

    std::shared_ptr<ui::View> topView;
    std::shared_ptr<ui::Label> topViewLabel;
    std::shared_ptr<ui::View> alertView;
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> ilacAdiLabel;
    std::shared_ptr<ui::Button> closeButton;  // disabled while the panel is shown
    std::shared_ptr<ui::Button> scanNewProductButton;
    std::shared_ptr<ui::Button> continueButton;

    void viewDidLoad() override;

    void addCode(const std::string& serialNumber);
    void scanNewProductButtonTapped();
    void continueButtonTapped();
    void closeButtonTapped();
    void endSession();

  protected:
    void handleCode(const std::string& code) override { addCode(code); }

  private:
    void didAddCode(const QrReply& reply);
    void showProduct(const QrReply& reply);
    void didEndSession(const QrReply& reply);
    void restartCameraUnlessPanelShown();

    widgets::RequestProgress adding_;
    widgets::RequestProgress ending_;
};

}  // namespace vlm::qr
