#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

// Factories of the views screens build in code. Every view gets its outlet name, so tests
// and screenshots find it; styles come from the palette and the typography.
namespace vlm::widgets {

// A panel; white unless opaque is false (then it has no background).
std::shared_ptr<ui::View> makePanel(const char* name, ui::Rect frame, bool opaque = true);

struct LabelStyle {
    ui::Font font;
    ui::Color color;
};
// Body text in the dark text colour.
LabelStyle bodyText(double size = 15);

// A multi-line label.
std::shared_ptr<ui::Label> makeLabel(const char* name, ui::Rect frame, const std::string& text,
                                     const LabelStyle& style = bodyText());

// A white field with a rounded grey border.
std::shared_ptr<ui::TextField> makeField(const char* name, ui::Rect frame,
                                         const std::string& placeholder, bool numeric = false);

// A filled button with a white title and rounded corners.
std::shared_ptr<ui::Button> makeButton(const char* name, ui::Rect frame, const std::string& title,
                                       ui::Color fill);

// A button that is only its title (a link, a bar's close button, a drop-down opener).
std::shared_ptr<ui::Button> makeTitleButton(const char* name, ui::Rect frame,
                                            const std::string& title, ui::Color color,
                                            double size = 16);

// A picture shown whole over a screen: black, the picture fitted between margins of 60 at
// the top and bottom, "Kapat" at the top right. Hidden until a picture is opened.
struct FullImagePanel {
    std::shared_ptr<ui::View> view;           // "fullImageView"
    std::shared_ptr<ui::ImageView> image;     // "largeImageView"
    std::shared_ptr<ui::Button> closeButton;  // "closeImageButton"
};
FullImagePanel makeFullImagePanel(ui::Rect area, std::function<void()> close);

void addAll(const std::shared_ptr<ui::View>& parent,
            std::initializer_list<std::shared_ptr<ui::View>> children);

}  // namespace vlm::widgets
