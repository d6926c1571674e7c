#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/image_view.h"

namespace vlm::farm {

// The address under key of an entry: none when it is null, missing or not a text.
std::string pictureAddress(const json::Json& entry, const char* key);

// Loads url into view through the image loader and runs loaded once the load has ended,
// with or without an image, unless the view has been given another address since (a
// reused cell) or is gone. An empty url loads nothing and runs nothing.
void loadPicture(const std::string& url, const std::shared_ptr<ui::ImageView>& view,
                 std::function<void(ui::ImageView& view)> loaded = nullptr);

}  // namespace vlm::farm
