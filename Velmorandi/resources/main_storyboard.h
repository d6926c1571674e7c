#pragma once

#include <string>

namespace vlm::resources {

// The storyboard "Main": every scene identifier, segue and the initial scene (the side-menu
// container), and the folder of the application's images. Safe to call more than once.
void registerMainStoryboard();

// The folder of the application's images (menu icons, backgrounds).
std::string imagesFolder();

// Makes the images folder one where ui::Image::named looks. Safe to call more than once.
void registerImages();

}  // namespace vlm::resources
