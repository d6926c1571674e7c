#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"

namespace vlm::ui {

class Window;

// Interface orientation masks, as the platform's.
inline constexpr unsigned kOrientationMaskPortrait = 2;
inline constexpr unsigned kOrientationMaskAll = 30;

// The application delegate's callbacks (all optional).
class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching() { return true; }
    virtual unsigned supportedInterfaceOrientations() { return kOrientationMaskAll; }
    virtual void didRegisterUserNotificationSettings(unsigned types) { (void)types; }
    virtual void didRegisterForRemoteNotifications(const std::vector<std::uint8_t>& token) {
        (void)token;
    }
    virtual void didFailToRegisterForRemoteNotifications(const std::string& error) { (void)error; }
    virtual void didReceiveRemoteNotification(const std::string& payload) { (void)payload; }
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void didBecomeActive() {}
    virtual void willTerminate() {}
};

// The shared application: window, delegate, icon badge, URL hand-off, push registration,
// lifecycle events and process exit.
class Application {
  public:
    static Application& shared();

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate);
    std::shared_ptr<ApplicationDelegate> delegate() const;

    std::shared_ptr<Window> keyWindow() const;
    void setKeyWindow(std::shared_ptr<Window> window);

    long applicationIconBadgeNumber() const;
    void setApplicationIconBadgeNumber(long number);

    // Hands an address to the system (telephone, mail, settings, store). Every address is
    // recorded (tests read openedURLs()); http(s) addresses that pass the address gate go
    // to the desktop's browser unless opening is turned off for tests.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    const std::vector<std::string>& openedURLs() const;
    void setOpensExternally(bool opens);
    static constexpr const char* kOpenSettingsURL = "app-settings:";

    // Push registration (the push service answers on a later turn).
    void registerUserNotificationSettings(unsigned types);
    void registerForRemoteNotifications();

    // Lifecycle events, sent by the platform (and by tests).
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();

    // Ends the process with code. Tests install a hook that records the code instead.
    [[noreturn]] void exitProcess(int code);
    void setExitHook(std::function<void(int)> hook);
    // Runs the exit hook when one is set (returns), else exits.
    void terminate(int code);

    // Status-bar frame (20 points high on the default screen).
    Rect statusBarFrame() const;

    // Resets everything to a fresh state (tests).
    void reset();

  private:
    Application();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The main screen's size in points: 375 x 667 unless set otherwise (tests).
class Screen {
  public:
    static Screen& main();
    Rect bounds() const { return {0, 0, size_.width, size_.height}; }
    void setSize(Size size) { size_ = size; }

  private:
    Size size_{375, 667};
};

// The device: its orientation value (set through key-value coding by the screens).
class Device {
  public:
    static Device& current();
    int orientation() const { return orientation_; }
    void setOrientation(int orientation) { orientation_ = orientation; }

  private:
    int orientation_ = 1;
};

// Turns the keyboard manager on or off (it moves fields above the keyboard).
class KeyboardManager {
  public:
    static KeyboardManager& shared();
    void setEnable(bool enable) { enabled_ = enable; }
    bool isEnabled() const { return enabled_; }

  private:
    bool enabled_ = false;
};

}  // namespace vlm::ui
