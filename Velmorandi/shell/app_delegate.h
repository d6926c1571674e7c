#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/json/json.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

namespace vlm::shell {

// The push token's text form: every byte of the device token as two lower-case
// hexadecimal digits, in order, without separators (64 characters for 32 bytes).
std::string pushTokenText(const std::vector<std::uint8_t>& deviceToken);

// The loyalty countdown's next value of libStat: absent -> "3" -> "2" -> "1" -> "0"; any
// other value stays.
std::optional<std::string> nextLibStat(const std::optional<std::string>& stored);

// The application delegate: the launch sequence, the orientation lock, push registration
// and arrival, becoming active, the announcement poll and the two maintenance checks.
class AppDelegate : public ui::ApplicationDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
  public:
    std::shared_ptr<ui::Window> window;
    bool restrictRotation = true;
    // The announcement poll, every 10.0 s for the life of the process.
    std::shared_ptr<foundation::Timer> timerPopup;

    ~AppDelegate() override;

    // ui::ApplicationDelegate:
    bool didFinishLaunching() override;
    unsigned supportedInterfaceOrientations() override;
    void didRegisterUserNotificationSettings(unsigned types) override;
    void didRegisterForRemoteNotifications(const std::vector<std::uint8_t>& token) override;
    void didFailToRegisterForRemoteNotifications(const std::string& error) override;
    void didReceiveRemoteNotification(const std::string& payload) override;
    void didBecomeActive() override;
    void willEnterForeground() override;

    void callRegisterPush();
    // One tick of the announcement poll.
    void showPopup();
    // One step of the loyalty countdown.
    void checkLightBox();
    // The maintenance status ("/check"): a notice ends the process with status 2.
    void checkMaintenanceStatus();
    // The "maintenance" command: a notice ends the process with status 0.
    void checkMaintenance();

  private:
    void configureAppearance();
    void storeLaunchDefaults();
    void scheduleLaunchWork();
    void recordVersion();
    void presentPopup(const json::Json& popup);
    void presentNotice(const std::string& message, int exitCode);
};

}  // namespace vlm::shell
