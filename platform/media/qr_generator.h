#pragma once

#include <string>

#include "platform/media/code_reader.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"

namespace vlm::media {

// The picture of text written as a code of the given kind: black modules on white, one pixel
// a module, with margin modules of quiet zone around (a linear code gets a readable height).
// QR writes the text's bytes (UTF-8 marked as such when it is not plain ASCII). An empty
// image when the text cannot be written as that kind (an EAN-13 of letters, an empty text).
ui::Image generateCode(CodeType type, const std::string& text, int margin = 1);

// A QR code of text stretched to exactly size (points = pixels), each axis scaled on its
// own with nearest-neighbour sampling, so modules stay sharp edged. Empty when the text
// cannot be written or size is empty.
ui::Image generateQRCode(const std::string& text, ui::Size size);

// code stretched to size with nearest-neighbour sampling.
ui::Image scaledSharp(const ui::Image& code, ui::Size size);

}  // namespace vlm::media
