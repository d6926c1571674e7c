#pragma once

// Private to platform/: the decoded pixels behind ui::Image.

#include <QImage>

#include <string>

#include "platform/ui/image.h"

namespace vlm::ui {

struct Image::Impl {
    QImage image;
    std::string name;
};

// The pixels of an image (a null QImage for an empty one).
const QImage& qImageOf(const Image& image);

}  // namespace vlm::ui
