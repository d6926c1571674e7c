/*
 * Reads a product's code and shows the product with its points. A code reaches scanCode through
 * handleCode, goes to the server, and returns to didScanCode, which fills the panel and calls
 * showPoints, or raises a retry alert. Panel and camera take turns: both ways of hiding the panel,
 * its button and a touch on the camera, start the camera again after kRestartDelay.
 */
#include "Velmorandi/qr/scan_view_controller.h"

#include "Velmorandi/qr/qr_commands.h"
#include "Velmorandi/shell/show_as_content.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/media/image_loader.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::qr {
namespace {

constexpr foundation::Duration kPanelTransition{400};
// Room for the two points labels, counted from kPanelExtraTop: the second starts 42 lower and is
// 36 high, so it ends at 78 and leaves 12 below it.
constexpr double kPointsHeight = 90;

ui::AttributedString::Attributes purchaseMark() {
    ui::AttributedString::Attributes marked;
    marked.font = ui::Font::named("Avenir-Black", 14);
    return marked;
}

ui::AttributedString::Attributes campaignMark() {
    ui::AttributedString::Attributes marked;
    marked.font = ui::Font::named("Avenir-Black", 18);
    marked.foregroundColor = ui::Color::whiteColor();
    marked.backgroundColor = widgets::vlm_leafColor();
    return marked;
}

std::shared_ptr<ui::Label> makePointsLabel(const char* name, double top) {
    auto label = widgets::makeLabel(name, {16, top, 268, 36}, "");
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

}  // namespace

ScanViewController::ScanViewController()
    : CodeScannerViewController({ui::Color::rgb255(62, 143, 192), 7.0, true}) {}

void ScanViewController::viewDidLoad() {
    CodeScannerViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::black());
    auto header = makeQrHeader(root, "titleView", "titleLabel", "Ürün Tarat");
    titleView = header.band;
    titleLabel = header.label;
    closeButton = header.closeButton;
    // The controller owns the button and the button holds this action, so the action must not own
    // the controller in return.
    closeButton->addAction(ui::weakAction(this, &ScanViewController::closeButtonTapped));
    buildCameraContainer(kQrHeaderHeight);
    cameraContainerView->addTapAction(ui::weakAction(this, &ScanViewController::cameraTouched));
    auto panel =
        makeProductPanel(root, 130, "yeniTaratButton", "Yeniden Tarat", nullptr, "", kPointsHeight);
    alertView = panel.alertView;
    imgView = panel.imgView;
    ilacAdiLabel = panel.ilacAdiLabel;
    yeniTaratButton = panel.firstButton;
    yeniTaratButton->addAction(ui::weakAction(this, &ScanViewController::yeniTaratButtonTapped));
    ilacPuanLabel = makePointsLabel("ilacPuanLabel", kPanelExtraTop);
    purchasePtLabel = makePointsLabel("purchasePtLabel", kPanelExtraTop + 42);
    purchasePtLabel->layer().cornerRadius = 7.0;
    purchasePtLabel->layer().masksToBounds = true;
    purchasePtLabel->layerDidChange();
    purchasePtLabel->setClipsToBounds(true);
    widgets::addAll(alertView, {ilacPuanLabel, purchasePtLabel});
}

// Shown by the menu as content (or presented): see shell::closeScreen.
// The screen's own header carries its close button; the content's bar would be empty.
void ScanViewController::viewWillAppear(bool animated) {
    CodeScannerViewController::viewWillAppear(animated);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void ScanViewController::closeButtonTapped() {
    shell::closeScreen(*this);
}

void ScanViewController::scanCode(const std::string& serialNumber) {
    // When begin returns false the code is dropped: no request goes out and no alert appears.
    if (!scanning_.begin(view(), "Kod Okunuyor..."))
        return;
    scanProductCode(serialNumber,
                    scanning_.then(ui::strongAction(this, &ScanViewController::didScanCode)));
}

void ScanViewController::didScanCode(const QrReply& reply) {
    switch (reply.outcome) {
        case Outcome::Success:
            break;
        case Outcome::Warning:
            showRetryAlert("Kod Okunamadı", reply.messageText(kUnknownError));
            return;
        // Takes every outcome but Success and Warning. Only Failed asks the reply for its own
        // text; the others show kUnknownError.
        default:
            showRetryAlert("Uyarı", reply.outcome == Outcome::Failed
                                        ? reply.messageText(kUnknownError)
                                        : kUnknownError);
            return;
    }
    // Cleared before loading, so the previous product's picture does not stand beside the new name
    // while the new one is on its way.
    imgView->setImage({});
    media::ImageLoader::shared().loadImage(reply.dataText("image"), imgView);
    ilacAdiLabel->setText(withoutRegisteredMark(reply.dataText("name")));
    showPoints(reply.dataText("campaignPoint"), reply.dataText("purchasePoint"));
}

void ScanViewController::showPoints(const std::string& campaignPoint,
                                    const std::string& purchasePoint) {
    // The arguments come campaign first, but the labels are filled crosswise to their names:
    // ilacPuanLabel takes the purchase points and purchasePtLabel the campaign points, whose
    // coloured background goes with that label's rounded corners.
    ilacPuanLabel->setAttributedText(styledPoints(purchasePoint, purchaseMark()));
    purchasePtLabel->setAttributedText(styledPoints(campaignPoint, campaignMark()));
    // The block captures a copy of the panel's shared pointer instead of this, so it does not
    // depend on the controller still being there.
    ui::View::transition(view(), kPanelTransition, ui::View::TransitionOption::CrossDissolve,
                         [panel = alertView] { panel->setHidden(false); });
}

void ScanViewController::yeniTaratButtonTapped() {
    alertView->setHidden(true);
    startCameraAfter(kRestartDelay);
}

// Does not check whether the panel is showing, so a touch while it is hidden schedules a camera
// start too.
void ScanViewController::cameraTouched() {
    ui::View::transition(view(), kPanelTransition, ui::View::TransitionOption::CrossDissolve,
                         [panel = alertView] { panel->setHidden(true); });
    startCameraAfter(kRestartDelay);
}

}  // namespace vlm::qr
