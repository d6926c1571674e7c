#pragma once

#include <memory>
#include <string>

#include "platform/ui/geometry.h"

namespace vlm::ui {

// A decoded image (bitmap or SVG rendered). Cheap to copy (shared data).
class Image {
  public:
    Image();
    // The image of the given name from the application's resources; an empty image when
    // there is none of that name.
    static Image named(const std::string& name);
    // Adds a folder where named() looks for "<name>.png", "<name>.svg" and "<name>.jpg".
    static void addSearchPath(const std::string& folder);
    // Decodes bytes (PNG, JPEG, GIF, SVG); an empty image when they do not decode.
    static Image fromData(const std::string& bytes);
    // The image in a file (as fromData); an empty image when it cannot be read or decoded.
    static Image fromFile(const std::string& path);
    // The image as JPEG at quality 0 to 1 (empty for an empty image).
    std::string jpegData(double quality) const;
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
