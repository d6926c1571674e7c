#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/geometry.h"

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

// A decoded image (bitmap or SVG rendered). Cheap to copy (shared data).
class Image {
  public:
    Image();
    // The image of the given name from the application's resources; an empty image when
    // there is none of that name.
    static Image named(const std::string& name);
    // Adds a folder where named() looks for "<name>.png", "<name>.svg" and "<name>.jpg".
    static void addSearchPath(const std::string& folder);
    // Decodes bytes (PNG, JPEG, GIF, SVG; an SVG at its declared size); an empty image when
    // they do not decode or the picture is over the limits above.
    static Image fromData(const std::string& bytes);
    // The same, rendering an SVG at the size it is shown (points, times the screen's scale);
    // a bitmap keeps its own size.
    static Image fromData(const std::string& bytes, Size shownSize);
    // Whether bytes are a picture (a bitmap or an SVG) declaring more than kMaxImagePixels.
    static bool exceedsPixelLimit(const std::string& bytes);
    // A plain image of one colour.
    static Image filled(Size size, Color color);

    bool isEmpty() const;
    Size size() const;
    // The name it was made from, or empty (tests and screenshots).
    const std::string& name() const;

    struct Impl;
    std::shared_ptr<Impl> impl() const { return impl_; }
    explicit Image(std::shared_ptr<Impl> impl);

  private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace vlm::ui
