#include "platform/media/camera_probe.h"

#include "platform/media/multimedia_backend_p.h"
#include "platform/media/multimedia_loader_p.h"

namespace vlm::media {

namespace {
std::optional<CameraAccess>& accessForTesting() {
    static std::optional<CameraAccess> access;
    return access;
}
}  // namespace

// Qt 6.4 has no permission API on the desktop: a camera that exists may be used.
CameraAccess cameraAccess() {
    if (accessForTesting())
        return *accessForTesting();
    // Asking for devices loads the media backend: the same one the players use. Without it
    // no camera can be used.
    backend::Backend* media = multimediaBackend();
    return media != nullptr && media->hasCamera() ? CameraAccess::Available
                                                  : CameraAccess::NoCamera;
}

void setCameraAccessForTesting(std::optional<CameraAccess> access) {
    accessForTesting() = access;
}

}  // namespace vlm::media
