#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vlm::media {

// The push service stand-in. Registration hands out a device token (32 bytes) on a later
// turn to the application delegate; tests may set the token, make registration fail, or
// deliver a push notification.
class PushService {
  public:
    static PushService& shared();

    void setDeviceToken(std::vector<std::uint8_t> token);
    const std::vector<std::uint8_t>& deviceToken() const { return token_; }
    void setRegistrationFails(bool fails) { fails_ = fails; }
    bool registrationFails() const { return fails_; }
    int registrationCount() const { return registrations_; }
    void noteRegistration() { ++registrations_; }

    // Delivers a push notification to the application delegate (payload not read).
    void deliverNotification(const std::string& payload = "{}");

    void reset();

  private:
    PushService();
    std::vector<std::uint8_t> token_;
    bool fails_ = false;
    int registrations_ = 0;
};

}  // namespace vlm::media
