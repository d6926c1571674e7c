#include "platform/media/camera_probe.h"

#include "platform/media/multimedia_backend_p.h"
#include "platform/media/multimedia_loader_p.h"

#include <filesystem>

namespace vlm::media {

namespace {
std::optional<CameraAccess>& accessForTesting() {
    static std::optional<CameraAccess> access;
    return access;
}

// The media backend finds its cameras among the video devices under /dev: a machine with
// none has no camera, which the probe says without loading the backend (the screen that asks
// would wait for it on the main thread).
bool mayHaveCamera() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        if (entry.path().filename().string().starts_with("video"))
            return true;
    }
    return false;
#else
    return true;
#endif
}
}  // namespace

// Qt 6.4 has no permission API on the desktop: a camera that exists may be used.
CameraAccess cameraAccess() {
    if (accessForTesting())
        return *accessForTesting();
    if (!mayHaveCamera())
        return CameraAccess::NoCamera;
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
