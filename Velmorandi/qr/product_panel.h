#pragma once

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace vlm::qr {

// The product panel of the camera screens: a white card over the camera picture with the
// product's picture and name and two buttons. Hidden and clipping its content when made.
struct ProductPanel {
    std::shared_ptr<ui::View> alertView;
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> ilacAdiLabel;
    std::shared_ptr<ui::Button> firstButton;
    std::shared_ptr<ui::Button> secondButton;
};

// The panel laid over root; the buttons carry the given names and titles (no second button
// when secondName is null). extraHeight
// makes room under the name for what a screen adds (points).
ProductPanel makeProductPanel(const std::shared_ptr<ui::View>& root, double top,
                              const char* firstName, const std::string& firstTitle,
                              const char* secondName, const std::string& secondTitle,
                              double extraHeight = 0);

// The y where a screen places what it adds under the panel's name.
inline constexpr double kPanelExtraTop = 200;

}  // namespace vlm::qr
