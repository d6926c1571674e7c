#pragma once

#include <string>

#include "platform/ui/geometry.h"

namespace vlm::ui {

// The size a plain text needs when drawn in `font`, broken at word boundaries to fit
// `width` (long words are broken anywhere), with explicit line breaks kept. A width of
// 0 or less means unbounded: one line per paragraph. Heights and widths are rounded up
// to whole points, as cells that size to their text expect.
Size boundingSize(const std::string& text, const Font& font, double width);

// The height of one line of `font` (the line spacing a label uses).
double lineHeight(const Font& font);

}  // namespace vlm::ui
