#pragma once

#include <memory>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

// Small interface helpers shared by many screens.
namespace vlm::widgets {

// Nothing (nullptr) when value is a JSON null, otherwise value unchanged (nullptr stays).
const json::Json* valueOrNil(const json::Json* value);

// Presents alert, animated, over whatever is on top of controller's screen: the last
// controller presented over its outermost container. A controller that is already presenting
// refuses another presentation, so an alert asked for from a screen under a presented one
// would otherwise be dropped.
void presentAlert(ui::ViewController& controller, const std::shared_ptr<ui::ViewController>& alert);

// Presents, as presentAlert, the alert "Uyarı" with message and one "Tamam" button.
void showWarningAlert(ui::ViewController& controller, const std::string& message);

// Colours the area behind the status bar of the controller's view: a view as high as the
// status bar, as wide as the view, at its top.
void setStatusBarBackground(ui::ViewController& controller);

// Adds the cerulean-to-leaf header gradient (left to right, as wide as the main screen, as
// high as the view) as the view's topmost sublayer; returns the same view. view must exist.
std::shared_ptr<ui::View> applyHeaderGradient(const std::shared_ptr<ui::View>& view);

// The scene identifier of the storyboard storyboardName. An unknown identifier is a
// programming error (the storyboard aborts naming it).
std::shared_ptr<ui::ViewController> instantiateViewController(const std::string& identifier,
                                                              const std::string& storyboardName);

}  // namespace vlm::widgets
