#include "Velmorandi/widgets/palette.h"

namespace vlm::widgets {
namespace {

// Components are the value / 255 in single precision, as the colour category computes them.
ui::Color fromComponents(float red, float green, float blue) {
    return {red / 255.0f, green / 255.0f, blue / 255.0f, 1.0};
}

}  // namespace

ui::Color vlm_leafColor() {
    return fromComponents(120, 185, 48);
}

ui::Color vlm_ceruleanColor() {
    return fromComponents(0, 144, 197);
}

ui::Color vlm_buttonDefaultColor() {
    return fromComponents(230, 230, 230);
}

ui::Color vlm_blackColor() {
    return ui::Color::white(0.2);
}

ui::Color vlm_borderColor() {
    return fromComponents(155, 155, 155);
}

}  // namespace vlm::widgets
