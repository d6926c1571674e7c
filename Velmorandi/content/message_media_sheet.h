#pragma once

#include <functional>

#include "platform/media/image_picker.h"
#include "platform/ui/view_controller.h"

namespace vlm::content {

// The photo choice of the question and survey screens: an action sheet with "Fotoğraf Seç"
// (the library), "Fotoğraf Çek" (the camera, offered only where there is one) and "İptal".
// The chosen source's picker opens for still pictures; picked hears the picture.
void presentMediaSheet(ui::ViewController& screen,
                       std::function<void(const media::PickedMedia&)> picked);

}  // namespace vlm::content
