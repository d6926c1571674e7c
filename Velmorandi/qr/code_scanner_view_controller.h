#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/media/capture_session.h"
#include "platform/ui/button.h"
#include "platform/ui/geometry.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace vlm::qr {

// What tells the four camera screens apart: the highlight's look, and whether a camera
// input that cannot be made is reported through failed().
struct ScannerStyle {
    ui::Color highlightBorder;
    double highlightCornerRadius = 0;
    bool reportsInputFailure = false;
};

// The code scanner the four camera screens share: the camera picture in cameraContainerView,
// one code at a time of the five kinds, the camera stopped as soon as a code is read, a flash
// over the code's place, and the code's text handed to the screen's handleCode(). The screen
// starts the camera again itself (startCamera) when it wants the next code.
//
// The chain (session, input, output, preview) is built at the first appearance and kept for
// the later ones, so one session runs while the screen is shown and each code is handled
// once; failed() drops it, and the next appearance builds it anew.
class CodeScannerViewController : public ui::ViewController,
                                  public media::CaptureMetadataOutputDelegate {
  public:
    static constexpr const char* kEmptyCodeMessage = "Geçerli bir qr kodu giriniz";
    static constexpr const char* kSettingsMessage =
        "Kamera Erişimine İzin Vermek İçin Ayarlara Gidin";
    // The highlight stays for this long at full strength, then fades over kHighlightFade.
    static constexpr foundation::Duration kHighlightHold{1000};
    static constexpr foundation::Duration kHighlightFade{200};

    explicit CodeScannerViewController(ScannerStyle style);

    std::shared_ptr<ui::View> cameraContainerView;
    std::string qrString;  // the text of the last code read
    std::shared_ptr<media::CaptureSession> captureSession;
    std::shared_ptr<media::CapturePreviewView> previewLayer;
    std::shared_ptr<ui::View> qrCodeBounds;  // the highlight frame

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The camera cannot be used: the alert whose one button opens the app's Settings page;
    // the session is dropped.
    void failed();
    // Flashes the highlight at frame (camera picture coordinates); none does nothing.
    void showQRCodeBounds(std::optional<ui::Rect> frame);
    // media::CaptureMetadataOutputDelegate: the codes of one frame, on the main thread.
    void captureOutput(const std::vector<media::MachineReadableCode>& codes) override;

    // Starts the session when there is one (after failed() there is none).
    void startCamera();
    // The same, after delay on the main loop.
    void startCameraAfter(foundation::Duration delay);
    // Presents an alert with one button that starts the camera again.
    void showRetryAlert(const std::string& title, const std::string& message,
                        const std::string& button = "Tekrar Dene");

  protected:
    // The screen's code handler: the camera is stopped right after it returns.
    virtual void handleCode(const std::string& code) = 0;
    // Makes the camera container (below the header of the given height) and the highlight.
    void buildCameraContainer(double top);

  private:
    void buildCaptureChain();
    void dropCaptureChain();

    ScannerStyle style_;
    std::uint64_t highlightGeneration_ = 0;
};

// The coloured header band of the QR screens with its text over the gradient; the band is
// named band, the text label text.
struct QrHeader {
    std::shared_ptr<ui::View> band;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::Button> closeButton;
};
inline constexpr double kQrHeaderHeight = 84;
QrHeader makeQrHeader(const std::shared_ptr<ui::View>& root, const char* bandName,
                      const char* labelName, const std::string& text);

}  // namespace vlm::qr
