#pragma once

#include "platform/ui/view_controller.h"

namespace vlm::catalogue {

// The left bar button of a catalogue screen that the side menu shows as its content: it
// opens the menu again.
void showMenuButton(ui::ViewController& screen);

}  // namespace vlm::catalogue
