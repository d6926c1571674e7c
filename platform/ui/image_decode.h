#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/image.h"

// The bounds every decoded picture keeps to, and decoding at the size a picture is shown.
namespace vlm::ui {

// The most pixels a decoded picture may have (4096 x 4096, 64 MB of 32-bit pixels): a picture
// that declares more is refused before its pixels are allocated.
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{4096} * 4096;
// An SVG document longer than this, with more elements than this, or with more references
// to other elements (<use>, each one draws its target again) is not parsed: the parser and
// the painter then do bounded work.
inline constexpr std::size_t kMaxSvgBytes = 512 * 1024;
inline constexpr std::size_t kMaxSvgElements = 5000;
inline constexpr std::size_t kMaxSvgReferences = 64;

// Decodes bytes as Image::fromData does, rendering an SVG at the size it is shown (points,
// times the screen's scale) rather than the size it declares; a bitmap keeps its own size.
Image imageShownAt(const std::string& bytes, Size shownSize);

// Whether bytes are a picture (a bitmap or an SVG) declaring more than kMaxImagePixels.
bool exceedsPixelLimit(const std::string& bytes);

// Enough of a file's start for every picture format read here to be told by it.
inline constexpr std::size_t kPictureSignatureBytes = 4 * 1024;
// Whether head, the start of a file, may begin a picture: a picture format knows it, or it is
// markup that may be an SVG document. False only where no picture starts so.
bool mayBeginPicture(const std::string& head);

}  // namespace vlm::ui
