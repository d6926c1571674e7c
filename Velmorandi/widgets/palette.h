#pragma once

#include "platform/ui/geometry.h"

// The application's named colours. Each call makes a new colour (sRGB, alpha 1).
namespace vlm::widgets {

ui::Color vlm_leafColor();           // 120, 185, 48
ui::Color vlm_ceruleanColor();       // 0, 144, 197
ui::Color vlm_buttonDefaultColor();  // grey 230
ui::Color vlm_blackColor();          // white level 0.2
ui::Color vlm_borderColor();         // grey 155

}  // namespace vlm::widgets
