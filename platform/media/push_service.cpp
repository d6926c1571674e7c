#include "platform/media/push_service.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/application.h"

namespace vlm::media {
namespace {

// The token a desktop "device" registers with: 32 fixed bytes (0x00, 0x07, 0x0e, ...), so
// its text form is stable between runs.
std::vector<std::uint8_t> defaultDeviceToken() {
    std::vector<std::uint8_t> token(32);
    for (std::size_t i = 0; i < token.size(); ++i) {
        token[i] = static_cast<std::uint8_t>(i * 7);
    }
    return token;
}

}  // namespace

PushService::PushService() : token_(defaultDeviceToken()) {}

PushService& PushService::shared() {
    static PushService service;
    return service;
}

void PushService::setDeviceToken(std::vector<std::uint8_t> token) {
    token_ = std::move(token);
}

void PushService::deliverNotification(const std::string& payload) {
    foundation::dispatchAsync([payload] {
        if (auto delegate = ui::Application::shared().delegate()) {
            delegate->didReceiveRemoteNotification(payload);
        }
    });
}

void PushService::reset() {
    token_ = defaultDeviceToken();
    fails_ = false;
    registrations_ = 0;
}

}  // namespace vlm::media
