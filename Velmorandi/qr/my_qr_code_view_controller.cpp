/*
 * Asks for a code text as the view loads and draws it, or shows a message in its place.
 * getQrCode() routes the reply through loading_ to didGetQrCode(), which checks it before
 * generateQRCode() makes the picture. A reply leaves either the image or the message showing:
 * success clears the text, showNoCode() clears the image. Both views have to exist before the
 * request, because the reply writes to them.
 */
#include "Velmorandi/qr/my_qr_code_view_controller.h"

#include <algorithm>

#include "Velmorandi/qr/code_scanner_view_controller.h"
#include "Velmorandi/qr/qr_commands.h"
#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/media/qr_generator.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::qr {
namespace {

constexpr double kCodeSide = 260;

bool isAscii(const std::string& text) {
    // The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there and pass as
    // less than 0x80.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

void MyQrCodeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    const double width = root->bounds().width;
    auto header = makeQrHeader(root, "topView", "topViewLabel", "QR Kodum");
    topView = header.band;
    topViewLabel = header.label;
    closeButton = header.closeButton;
    closeButton->addAction(ui::weakAction(this, &MyQrCodeViewController::closeButtonTapped));
    // Centres the square: at a width of 375 its left edge is (375 - 260) / 2 = 57.5. The message
    // starts 24 below it, at 434.
    qrImage = ui::ImageView::make({(width - kCodeSide) / 2, 150, kCodeSide, kCodeSide});
    qrImage->setName("qrImage");
    messageLabel =
        widgets::makeLabel("messageLabel", {24, 150 + kCodeSide + 24, width - 48, 60}, "");
    messageLabel->setTextAlignment(ui::TextAlignment::Center);
    widgets::addAll(root, {qrImage, messageLabel});
    getQrCode();
}

// The screen's own header carries its close button; the content's bar would be empty.
void MyQrCodeViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void MyQrCodeViewController::closeButtonTapped() {
    shell::closeScreen(*this);
}

void MyQrCodeViewController::getQrCode() {
    // When loading_ does not begin, no request is sent and the views stay as they are.
    if (!loading_.beginWithoutOverlay())
        return;
    requestFarmerQrCode(
        loading_.then(ui::strongAction(this, &MyQrCodeViewController::didGetQrCode)));
}

// Drawn only from a code text of a successful reply; anything else leaves the view empty
// and says so.
void MyQrCodeViewController::didGetQrCode(const QrReply& reply) {
    const auto code = reply.body["data"]["qrCode"].string();
    if (reply.outcome != Outcome::Success || !code || code->empty()) {
        showNoCode();
        return;
    }
    const auto image = generateQRCode(*code);
    if (!image) {
        showNoCode();
        return;
    }
    qrImage->setImage(*image);
    messageLabel->setText("");
}

void MyQrCodeViewController::showNoCode() {
    qrImage->setImage({});
    messageLabel->setText(kNoCodeMessage);
}

std::optional<ui::Image> MyQrCodeViewController::generateQRCode(const std::string& text) const {
    if (text.empty() || !isAscii(text))
        return std::nullopt;
    // The size comes from qrImage's frame, so the view has to be made first. An empty image
    // becomes nullopt, which leaves the caller one failure to test.
    auto image = media::generateQRCode(text, {qrImage->frame().width, qrImage->frame().height});
    if (image.isEmpty())
        return std::nullopt;
    return image;
}

}  // namespace vlm::qr
