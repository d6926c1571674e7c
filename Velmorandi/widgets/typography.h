#pragma once

#include "platform/ui/geometry.h"

// The application's fonts by role and its named colours beyond the palette, so a screen
// names a style instead of spelling a font family or a colour's numbers. The palette
// (vlm_leafColor and the others) stays the source of the brand colours.
namespace vlm::widgets {

// Body text: rows, descriptions, form labels (AvenirNext-Regular).
ui::Font bodyFont(double size);
// Titles, buttons and fields (AvenirNext-Medium).
ui::Font mediumFont(double size);
// The heavy display face of the app name and the NEW mark (Avenir-Black).
ui::Font blackFont(double size);

// Black at half opacity: the backdrop behind a card shown over a screen.
ui::Color dimmingColor();
// Secondary text: dates, empty-list notices.
ui::Color secondaryTextColor();
// The hairline border of a card's inner box (grey 235).
ui::Color hairlineColor();
// The background of the NEW mark in the side menu (227, 158, 41).
ui::Color newMarkColor();
// The side menu's row separators (grey 248 at a quarter opacity).
ui::Color menuSeparatorColor();
// The background of a screen that has no content of its own yet (246, 247, 244).
ui::Color pageBackgroundColor();

}  // namespace vlm::widgets
