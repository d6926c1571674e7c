#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/qr/qr_reply.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace vlm::qr {

// The farmer's own QR code ("MyQrCodeSB", shown by the menu as content): the code text the
// server gives ("farmer/qr-code") drawn as a QR code that fills qrImage, for a dealer to read.
class MyQrCodeViewController : public ui::ViewController {
  public:
    static constexpr const char* kStoryboardIdentifier = "MyQrCodeSB";
    static constexpr const char* kNoCodeMessage = "QR kodunuz şu anda gösterilemiyor.";

    std::shared_ptr<ui::ImageView> qrImage;
    std::shared_ptr<ui::Label> messageLabel;  // says why the code is missing
    std::shared_ptr<ui::View> topView;
    std::shared_ptr<ui::Label> topViewLabel;
    std::shared_ptr<ui::Button> closeButton;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The text as a QR code exactly the size of qrImage; none for an empty text or one
    // outside ASCII.
    std::optional<ui::Image> generateQRCode(const std::string& text) const;
    void closeButtonTapped();
    void getQrCode();

  private:
    void didGetQrCode(const QrReply& reply);
    void showNoCode();

    widgets::RequestProgress loading_;
};

}  // namespace vlm::qr
