/*
 * Gives screens shared steps for alerts, header decoration, storyboard scenes and JSON nulls. The
 * functions keep no state of their own and act on the controller or view passed in. The two
 * decorating functions measure at the time of the call and add a new layer or view each time, so
 * they belong in one-time setup, once the view has its size.
 */
#include "Velmorandi/widgets/ui_helpers.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/storyboard.h"

namespace vlm::widgets {
namespace {

// Display P3 (0, 102, 158 out of 255).
ui::Color statusBarBackdropColor() {
    return ui::Color::p3(0, 0.4, 0.6196078431372549);
}

// The palette's cerulean numbers, 144 / 255 = 0.5647 and 197 / 255 = 0.7725, but read in Display
// P3 instead of sRGB; gradientLeaf does the same with the leaf colour.
ui::Color gradientCerulean() {
    return ui::Color::p3(0, 0.5647058823529412, 0.7725490196078432);
}

ui::Color gradientLeaf() {
    return ui::Color::p3(0.47058823529411764, 0.7254901960784313, 0.18823529411764706);
}

}  // namespace

// Folds a missing value and a JSON null into one case, so callers need a single nullptr test.
const json::Json* valueOrNil(const json::Json* value) {
    if (value != nullptr && value->is_null()) {
        return nullptr;
    }
    return value;
}

void presentAlert(ui::ViewController& controller,
                  const std::shared_ptr<ui::ViewController>& alert) {
    auto top = controller.shared_from_this();
    // Climbs to the outermost container first, then follows the chain of presented controllers
    // down to its end, the one that is not presenting yet.
    while (auto parent = top->parentViewController())
        top = parent;
    while (auto presented = top->presentedViewController())
        top = presented;
    top->presentViewController(alert, true);
}

void showWarningAlert(ui::ViewController& controller, const std::string& message) {
    auto alert = ui::AlertController::make("Uyarı", message);
    alert->addAction({"Tamam", ui::AlertController::Action::Style::Default, nullptr});
    presentAlert(controller, alert);
}

void setStatusBarBackground(ui::ViewController& controller) {
    auto view = controller.view();
    const double statusBarHeight = ui::Application::shared().statusBarFrame().height;
    auto backdrop = ui::View::make({0, 0, view->bounds().width, statusBarHeight});
    backdrop->setName("statusBarBackground");
    backdrop->setBackgroundColor(statusBarBackdropColor());
    // The width follows the view when it is resized; the height stays as measured here.
    backdrop->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    view->addSubview(backdrop);
}

std::shared_ptr<ui::View> applyHeaderGradient(const std::shared_ptr<ui::View>& view) {
    if (!view) {
        std::fputs("applyHeaderGradient: the header view does not exist\n", stderr);
        std::abort();
    }
    ui::GradientLayer gradient;
    // The height is copied from the frame now, so a view resized later keeps a gradient of the old
    // height.
    gradient.frame = {0, 0, ui::Screen::main().bounds().width, view->frame().height};
    gradient.colors = {gradientCerulean(), gradientLeaf()};
    gradient.startPoint = {0, 0.5};
    gradient.endPoint = {1, 0.5};
    gradient.zPosition = 0;
    view->layer().gradients.push_back(gradient);
    view->layerDidChange();
    return view;
}

std::shared_ptr<ui::ViewController> instantiateViewController(const std::string& identifier,
                                                              const std::string& storyboardName) {
    return ui::Storyboard::named(storyboardName)->instantiateViewController(identifier);
}

}  // namespace vlm::widgets
