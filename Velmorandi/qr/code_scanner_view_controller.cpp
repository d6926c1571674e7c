/*
 * Turns camera frames into code texts for a derived screen and marks where each code was found.
 * The capture chain is built once the view has appeared, then started and stopped by the
 * appearance callbacks; captureOutput() passes the first code of a frame to handleCode() and stops
 * the session. A null captureSession means there is no camera to run, so starting and stopping do
 * nothing until a later viewDidAppear() builds a chain. buildCameraContainer() has to run before
 * that, because the chain puts its preview into the container.
 */
#include "Velmorandi/qr/code_scanner_view_controller.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/media/image_loader.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/weak_action.h"

namespace vlm::qr {
namespace {

using Style = ui::AlertController::Action::Style;

const std::set<media::CodeType> kScannedTypes = {media::CodeType::QR, media::CodeType::DataMatrix,
                                                 media::CodeType::EAN8, media::CodeType::EAN13,
                                                 media::CodeType::PDF417};

}  // namespace

CodeScannerViewController::CodeScannerViewController(ScannerStyle style) : style_(style) {
    // This frame is a placeholder that showQRCodeBounds() replaces with the place of a code. The
    // view takes no touches and stays at alpha 0 until then.
    qrCodeBounds = ui::View::make({0, 0, 100, 100});
    qrCodeBounds->setName("qrCodeBounds");
    qrCodeBounds->setOpaque(false);
    qrCodeBounds->setUserInteractionEnabled(false);
    qrCodeBounds->layer().borderWidth = 3.0;
    qrCodeBounds->layer().borderColor = style_.highlightBorder;
    qrCodeBounds->layer().cornerRadius = style_.highlightCornerRadius;
    qrCodeBounds->layerDidChange();
    qrCodeBounds->setAlpha(0);
}

// Product pictures of the QR replies may be SVG.
void CodeScannerViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    media::ImageLoader::shared().registerSVGDecoder();
}

// The container takes the height left under top: in a view 800 high with a header of 84 it is 716
// high.
void CodeScannerViewController::buildCameraContainer(double top) {
    const ui::Rect area = view()->bounds();
    cameraContainerView = ui::View::make({0, top, area.width, area.height - top});
    cameraContainerView->setName("cameraContainerView");
    cameraContainerView->setBackgroundColor(ui::Color::black());
    view()->addSubview(cameraContainerView);
}

void CodeScannerViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Restarts a session kept from an earlier appearance. At the first appearance there is none
    // yet, and viewDidAppear() builds it.
    if (captureSession && !captureSession->isRunning())
        captureSession->startRunning();
}

void CodeScannerViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // A session without input, as a missing device leaves it, counts as not built, so the next
    // appearance tries again.
    if (!captureSession || !captureSession->hasInput())
        buildCaptureChain();
}

void CodeScannerViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // The preview's frame is set by hand, so it has to be copied again whenever layout changes the
    // container.
    if (previewLayer && cameraContainerView)
        previewLayer->setFrame(cameraContainerView->bounds());
}

void CodeScannerViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (captureSession && captureSession->isRunning())
        captureSession->stopRunning();
}

void CodeScannerViewController::buildCaptureChain() {
    // Removes the old preview from the container first; otherwise a rebuild would stack a second
    // one on it.
    dropCaptureChain();
    captureSession = media::CaptureSession::make();
    switch (captureSession->addVideoInput()) {
        case media::CaptureInputResult::NoDevice:
            return;  // no picture, no message
        case media::CaptureInputResult::NotAllowed:
            // Both branches leave captureSession null, since failed() drops the chain too, so a
            // permission granted meanwhile is picked up at the next appearance.
            if (style_.reportsInputFailure)
                failed();
            else
                captureSession = nullptr;
            return;
        case media::CaptureInputResult::Added:
            break;
    }
    // The delegate is the second base class, so the pointer to self needs a dynamic cast.
    // shared_from_this() also requires that a shared_ptr already owns the screen, which rules out
    // building the chain in the constructor.
    auto self = std::dynamic_pointer_cast<media::CaptureMetadataOutputDelegate>(shared_from_this());
    captureSession->setMetadataOutput(self, kScannedTypes);
    previewLayer = captureSession->previewView();
    previewLayer->setFrame(cameraContainerView->bounds());
    // Index 0 puts the picture behind the container's other subviews; the highlight is added after
    // it and so lies on top.
    cameraContainerView->insertSubview(previewLayer, 0);
    qrCodeBounds->setAlpha(0);
    cameraContainerView->addSubview(qrCodeBounds);
    captureSession->startRunning();
}

void CodeScannerViewController::dropCaptureChain() {
    if (previewLayer)
        previewLayer->removeFromSuperview();
    previewLayer = nullptr;
    captureSession = nullptr;
}

void CodeScannerViewController::failed() {
    auto alert = ui::AlertController::make("Uyarı", kSettingsMessage);
    alert->addAction({"Ayarlar", Style::Default, [] {
                          ui::Application::shared().openURL(ui::Application::kOpenSettingsURL);
                      }});
    widgets::presentAlert(*this, alert);
    dropCaptureChain();
}

void CodeScannerViewController::captureOutput(
    const std::vector<media::MachineReadableCode>& codes) {
    if (codes.empty())
        return;
    const media::MachineReadableCode& code = codes.front();
    qrString = code.stringValue;
    if (!qrString.empty()) {
        handleCode(qrString);
    } else {
        if (captureSession)
            captureSession->stopRunning();
        showRetryAlert("Uyarı", kEmptyCodeMessage);
    }
    // The stop comes after the handler, so a startCamera() made directly inside handleCode() is
    // undone here. A restart has to come later, from an alert's button or through
    // startCameraAfter().
    if (captureSession)
        captureSession->stopRunning();
    showQRCodeBounds(previewLayer ? previewLayer->transformedBounds(code.bounds) : std::nullopt);
}

void CodeScannerViewController::showQRCodeBounds(std::optional<ui::Rect> frame) {
    if (!frame)
        return;
    // Each flash takes a new number, and a timer fades the view only if its number is still the
    // latest. A code at time 0 gets 1 and another at 600 gets 2: the timer at 1000 finds 2 and
    // leaves, the one at 1600 fades.
    const std::uint64_t generation = ++highlightGeneration_;
    qrCodeBounds->setAlpha(1);
    qrCodeBounds->setFrame(*frame);
    // Weak pointers keep the pending timer from holding a closed screen and its highlight alive.
    std::weak_ptr<ui::View> highlight = qrCodeBounds;
    auto screen = ui::weakOwner(this);
    foundation::dispatchAfter(kHighlightHold, [screen, highlight, generation] {
        auto self = screen.lock();
        auto view = highlight.lock();
        if (!self || !view || self->highlightGeneration_ != generation)
            return;  // a later code took the highlight over
        ui::View::animate(kHighlightFade, [view] { view->setAlpha(0); });
    });
}

void CodeScannerViewController::startCamera() {
    if (captureSession)
        captureSession->startRunning();
}

void CodeScannerViewController::startCameraAfter(foundation::Duration delay) {
    foundation::dispatchAfter(delay, ui::weakAction(this, &CodeScannerViewController::startCamera));
}

void CodeScannerViewController::showRetryAlert(const std::string& title, const std::string& message,
                                               const std::string& button) {
    auto alert = ui::AlertController::make(title, message);
    alert->addAction(
        {button, Style::Default, ui::weakAction(this, &CodeScannerViewController::startCamera)});
    widgets::presentAlert(*this, alert);
}

QrHeader makeQrHeader(const std::shared_ptr<ui::View>& root, const char* bandName,
                      const char* labelName, const std::string& text) {
    // The label is inset by 56 on both sides, which clears the button ending at 8 + 44 = 52 and
    // keeps the text centred in the band: at a width of 375 it is 263 wide. The caller has to give
    // the close button its action.
    const double width = root->bounds().width;
    QrHeader header;
    header.band = widgets::makePanel(bandName, {0, 0, width, kQrHeaderHeight});
    widgets::applyHeaderGradient(header.band);
    header.label = widgets::makeLabel(labelName, {56, 28, width - 112, 44}, text,
                                      {ui::Font::boldSystem(18), ui::Color::whiteColor()});
    header.label->setTextAlignment(ui::TextAlignment::Center);
    header.closeButton =
        widgets::makeTitleButton("closeButton", {8, 28, 44, 44}, "✕", ui::Color::whiteColor(), 22);
    widgets::addAll(header.band, {header.label, header.closeButton});
    root->addSubview(header.band);
    return header;
}

}  // namespace vlm::qr
