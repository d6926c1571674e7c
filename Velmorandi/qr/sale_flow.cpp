/*
 * Builds the three alerts around the end of a dealer's sale or gift. The closing alert's button
 * dismisses the screens over the window's root and empties the basket kept in the module state.
 * The other two touch neither by themselves and run only what the caller hands in.
 */
#include "Velmorandi/qr/sale_flow.h"

#include <memory>
#include <utility>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

namespace vlm::qr {
namespace {

using Style = ui::AlertController::Action::Style;

void closeSaleScreens() {
    if (auto window = ui::Application::shared().keyWindow()) {
        if (auto root = window->rootViewController())
            root->dismissViewController(true);
    }
    // Stands outside the window checks, so the basket is emptied even when there is no key window
    // or root to dismiss from.
    api::moduleState().qrProducts.clear();
}

}  // namespace

void presentClosingAlert(ui::ViewController& screen, const std::string& message) {
    auto alert = ui::AlertController::make("Uyarı", message);
    alert->addAction({"Tamam", Style::Default, closeSaleScreens});
    // The screen may be gone when the queued block runs; the alert is then dropped, and the basket
    // stays as it was.
    std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
    foundation::dispatchAsync([weakScreen, alert] {
        if (auto target = weakScreen.lock())
            widgets::presentAlert(*target, alert);
    });
}

void presentNotClosedAlert(ui::ViewController& screen, const std::string& message,
                           std::function<void()> after) {
    auto alert = ui::AlertController::make("Uyarı", message);
    alert->addAction({"Tamam", Style::Default, std::move(after)});
    widgets::presentAlert(screen, alert);
}

void askToEndSession(ui::ViewController& screen, std::function<void()> end) {
    auto alert = ui::AlertController::make("Oturumu Sonlandır ?", "");
    alert->addAction({"Evet", Style::Default, std::move(end)});
    alert->addAction({"Vazgeç", Style::Default, nullptr});
    widgets::presentAlert(screen, alert);
}

}  // namespace vlm::qr
