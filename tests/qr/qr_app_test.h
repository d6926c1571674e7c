#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/shell/show_as_content.h"
#include "platform/media/camera_probe.h"
#include "platform/ui/application.h"
#include "tests/qr/qr_driver.h"
#include "tests/support/app_harness.h"

namespace vlm::testing {

// The app launched with a signed-in user on a machine without a camera, whose scanners take
// pictures as frames.
class QrAppTest : public AppHarness {
  protected:
    void SetUp() override {
        AppHarness::SetUp();
        api::resetModuleStateForTesting();
        media::setCameraAccessForTesting(media::CameraAccess::NoCamera);
        ui::Application::shared().setOpensExternally(false);
    }
    void TearDown() override {
        media::setCameraAccessForTesting(std::nullopt);
        AppHarness::TearDown();
    }

    void launchAs(const std::string& type) {
        storeSignedInUser(userRecord(type, json::Json::array({9, 10, 11, 18, 19})), "tok-qr-5521");
        launch();
    }

    // Shows a scene as the menu does and lets it appear (and open what it opens).
    void openFromMenu(const std::string& identifier) {
        ASSERT_TRUE(menu());
        ASSERT_TRUE(shell::showAsContent(*menu(), identifier));
        step();
    }

    // Lets presentations, transitions and replies run their course.
    void step(std::chrono::milliseconds time = std::chrono::milliseconds(1000)) {
        settle();
        advanceAndSettle(time);
    }

    // The requests of a command, each as the hash it sent in its body (or else its query).
    std::string hashSent(const devserver::Request& request) const {
        if (auto body = request.jsonBody(); body && body->is_object() && body->contains("hash"))
            return (*body)["hash"].is_null() ? "null" : (*body)["hash"].get<std::string>();
        return request.queryValue("hash").value_or("-");
    }
};

}  // namespace vlm::testing
