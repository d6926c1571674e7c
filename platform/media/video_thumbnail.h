#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/image.h"

namespace vlm::media {

// The thumbnail of a video file: the frame at half of its whole seconds (the duration cut
// to whole seconds, times 0.5). The completion runs once, on a later turn, with the frame,
// or with nothing when the file cannot be read or decoded or gives no frame.
void makeVideoThumbnail(const std::string& path,
                        std::function<void(std::optional<ui::Image>)> completion);

// Thumbnails still being made (tests wait for work in flight with it).
std::size_t thumbnailsInFlight();

}  // namespace vlm::media
