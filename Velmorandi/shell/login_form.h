#pragma once

#include <memory>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

// The sign-in screen's measures and the pieces its panels share.
namespace vlm::shell::login_form {

inline constexpr double kWidth = 375;
inline constexpr double kMargin = 24;
inline constexpr double kFieldWidth = kWidth - 2 * kMargin;
inline constexpr double kHeaderHeight = 190;
inline constexpr double kFieldHeight = 44;
inline constexpr double kButtonHeight = 48;
// The wizard's step buttons sit above its steps.
inline constexpr double kStepBarHeight = 44;

inline constexpr const char* kPhonePlaceholder = "05XX XXX XX XX";
inline constexpr const char* kCodePlaceholder = "Doğrulama kodu";
// The title of the buttons that go back to the phone step.
inline constexpr const char* kBackTitle = "Geriye Dön";

// A field of the form's width at y.
std::shared_ptr<ui::TextField> makeFormField(const char* name, double y,
                                             const std::string& placeholder, bool numeric = false);
// The area below the header.
ui::Rect contentFrame(const std::shared_ptr<ui::View>& root);
// The cerulean header with the app's name and slogan.
std::shared_ptr<ui::View> makeHeader();

}  // namespace vlm::shell::login_form
