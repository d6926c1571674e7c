#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/widgets/palette.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

// The sign-in screen's layout: measures, colours and the small view factories its panels
// are built from, and the text rules it applies.
namespace vlm::shell::login_form {

inline constexpr double kWidth = 375;
inline constexpr double kMargin = 24;
inline constexpr double kFieldWidth = kWidth - 2 * kMargin;
inline constexpr double kHeaderHeight = 190;
inline constexpr double kFieldHeight = 44;
inline constexpr double kButtonHeight = 48;

inline const ui::Color kLeaf = widgets::vlm_leafColor();
inline const ui::Color kCerulean = widgets::vlm_ceruleanColor();
inline const ui::Color kBorder = widgets::vlm_borderColor();
inline const ui::Color kDarkText = widgets::vlm_blackColor();

// A panel named by its outlet; white unless opaque is false.
std::shared_ptr<ui::View> makePanel(const char* name, ui::Rect frame, bool opaque = true);
std::shared_ptr<ui::Label> makeLabel(const char* name, ui::Rect frame, const std::string& text,
                                     double size = 15);
// A bordered field of the form's width at y.
std::shared_ptr<ui::TextField> makeField(const char* name, double y, const std::string& placeholder,
                                         bool numeric = false);
// A filled button, or a text-only one in cerulean when fill is none.
std::shared_ptr<ui::Button> makeButton(const char* name, ui::Rect frame, const std::string& title,
                                       std::optional<ui::Color> fill = kLeaf);
// The area below the header.
ui::Rect contentFrame(const std::shared_ptr<ui::View>& root);
void addAll(const std::shared_ptr<ui::View>& parent,
            std::initializer_list<std::shared_ptr<ui::View>> children);

}  // namespace vlm::shell::login_form
