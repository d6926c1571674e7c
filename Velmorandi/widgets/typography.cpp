/*
 * Maps each text role to a font face and each named colour to fixed components, building a new
 * value per call and keeping no state. Callers choose the font size; a change to a face or colour
 * here reaches all of them.
 */
#include "Velmorandi/widgets/typography.h"

namespace vlm::widgets {

ui::Font bodyFont(double size) {
    return ui::Font::named("AvenirNext-Regular", size);
}

ui::Font mediumFont(double size) {
    return ui::Font::named("AvenirNext-Medium", size);
}

ui::Font blackFont(double size) {
    return ui::Font::named("Avenir-Black", size);
}

ui::Color dimmingColor() {
    return {0, 0, 0, 0.5};
}

ui::Color secondaryTextColor() {
    return ui::Color::gray();
}

ui::Color hairlineColor() {
    return ui::Color::rgb255(235, 235, 235);
}

ui::Color newMarkColor() {
    return ui::Color::rgb255(227, 158, 41);
}

ui::Color menuSeparatorColor() {
    return ui::Color::rgb255(248, 248, 248, 0.25);
}

ui::Color pageBackgroundColor() {
    return ui::Color::rgb255(246, 247, 244);
}

}  // namespace vlm::widgets
