#pragma once

#include <memory>
#include <string>

#include "platform/ui/view_controller.h"

namespace vlm::media {

// The app-update prompt: compares the bundle's version with the version the store offers
// (the build setting VLMStoreVersion; empty means there is nothing newer) and, when the
// store's is newer, presents an alert on its presenting controller. Alert types: 1 offers
// "update" and "skip", 2 offers "update", "next time" and "skip"; which one applies
// depends on whether the major, minor or patch number changed. "Update" opens the store
// page; "skip" stops offering that store version for the rest of the process.
class AppUpdatePrompt {
  public:
    static AppUpdatePrompt& shared();

    void setPresentingViewController(std::weak_ptr<ui::ViewController> controller);
    void setAlertTypes(int major, int minor, int patch);
    void setDebugEnabled(bool enabled) { debug_ = enabled; }
    void setDelegate(const void* delegate) { delegate_ = delegate; }
    int majorUpdateAlertType() const { return major_; }
    int minorUpdateAlertType() const { return minor_; }
    int patchUpdateAlertType() const { return patch_; }

    // Checks the store version now; prompts when it is newer.
    void checkVersion();
    int checkCount() const { return checks_; }
    void reset();
    // The store page address that "update" opens.
    static std::string storePageURL();

  private:
    AppUpdatePrompt() = default;
    void present(const std::string& storeVersion, int alertType);
    std::weak_ptr<ui::ViewController> presenter_;
    int major_ = 1, minor_ = 1, patch_ = 1;
    bool debug_ = false;
    const void* delegate_ = nullptr;
    int checks_ = 0;
    // The store version the person chose to skip; not offered again in this process.
    std::string skippedVersion_;
};

// The usage-analytics start: one configuration call, nothing else is ever sent.
class Analytics {
  public:
    static void configure();
    static bool isConfigured();
};

}  // namespace vlm::media
