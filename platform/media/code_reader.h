#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/image.h"

namespace vlm::media {

// The kinds of code the scanner reads.
enum class CodeType { QR, DataMatrix, EAN8, EAN13, PDF417 };

// One code found in a frame: its kind, its text (UTF-8) and the rectangle around its
// corners in the frame's pixels, as the decoder found them.
struct MachineReadableCode {
    CodeType type = CodeType::QR;
    std::string stringValue;
    ui::Rect bounds;
};

// Every code of the five kinds in a picture, in the decoder's order. Safe on any thread;
// an empty picture gives none.
std::vector<MachineReadableCode> readCodes(const ui::Image& picture);

// The same for 8-bit grey pixels (rowStride bytes a row).
std::vector<MachineReadableCode> readCodes(const std::uint8_t* grey, int width, int height,
                                           int rowStride);

}  // namespace vlm::media
