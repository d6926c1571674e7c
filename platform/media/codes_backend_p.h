#pragma once

// Private to platform/: what the code library (platform/codes_plugin/) offers the scanner and
// the code pictures. Both sides are built from this tree with the same compiler and Qt.

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/code_reader.h"

// Pixels for one pass of the reader: 8-bit grey, or 32 bits a pixel with blue first in memory.
struct VlmCodePixels {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool blueFirst = false;
};

// How a pass tells dark from light: against the neighbourhood's average, or at the middle
// grey (for pixels already cut into black and white).
enum class VlmCodeThreshold { LocalAverage, Fixed };

struct VlmCodeFunctions {
    // One pass over the pixels: the codes of the scanner's five kinds found, at most one, in
    // the decoder's order. Safe on any thread.
    void (*read)(const VlmCodePixels* pixels, VlmCodeThreshold threshold,
                 std::vector<vlm::media::MachineReadableCode>* codes);
    // text as a code of the kind, one pixel a module, margin modules of quiet zone, a linear
    // code height pixels high; false, with image untouched, when the kind cannot hold the
    // text. utf8 marks a QR code's bytes as UTF-8. Safe on any thread.
    bool (*write)(vlm::media::CodeType type, const std::string* text, int margin, int height,
                  bool utf8, QImage* image);
};

// The library's one exported function: its table of functions, which lives as long as the
// process.
using VlmCodeFunctionsEntry = const VlmCodeFunctions* (*)();
#define VLM_CODE_FUNCTIONS_SYMBOL "vlmCodeFunctions"
