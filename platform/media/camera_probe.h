#pragma once

#include <optional>

namespace vlm::media {

// Whether the app may use a camera. One answer for the whole app: the code scanner and
// the image picker's camera source both ask here.
enum class CameraAccess {
    Available,  // a camera exists and may be used
    NoCamera,   // the machine has none
    Denied,     // one exists but the user refused access
};

CameraAccess cameraAccess();

// Tests set the answer the machine would give (nothing: ask the machine again).
void setCameraAccessForTesting(std::optional<CameraAccess> access);

}  // namespace vlm::media
