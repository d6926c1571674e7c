#pragma once

#include <memory>
#include <string>

#include "Velmorandi/qr/code_scanner_view_controller.h"
#include "Velmorandi/qr/product_panel.h"
#include "Velmorandi/qr/qr_reply.h"
#include "Velmorandi/widgets/request_progress.h"

namespace vlm::qr {

// The dealer removes a product from the basket by reading its code again
// ("productsListEraseVC"): the code is looked up, the product shown in a panel, and the
// panel's remove button deletes that product's code from the open transaction.
class ProductsListEraseViewController : public CodeScannerViewController {
  public:
    static constexpr const char* kStoryboardIdentifier = "productsListEraseVC";
    static constexpr foundation::Duration kRestartDelay{300};

    ProductsListEraseViewController();

    std::shared_ptr<ui::View> alertView;
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> ilacAdiLabel;
    std::shared_ptr<ui::Label> topViewLabel;
    std::shared_ptr<ui::View> topView;
    std::shared_ptr<ui::Button> closeButton;
    std::shared_ptr<ui::Button> removeButton;
    std::shared_ptr<ui::Button> yeniTaratButton;

    void viewDidLoad() override;

    void closeBtnTapped();
    void getCode(const std::string& serialNumber);
    void deleteCode(const std::string& serialNumber);
    void removeButtonTapped();
    void yeniTaratButtonTapped();
    // A touch on the camera picture, outside the panel.
    void cameraTouched();

  protected:
    void handleCode(const std::string& code) override { getCode(code); }

  private:
    void didGetCode(const QrReply& reply);
    void didDeleteCode(const QrReply& reply);
    void showAlert(const std::string& message);
    void hidePanelAndRead();

    widgets::RequestProgress lookingUp_;
    widgets::RequestProgress removing_;
    std::string pendingCode_;  // the code being looked up
    std::string panelCode_;    // the code of the product on the panel
};

}  // namespace vlm::qr
