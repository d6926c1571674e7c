/*
 * Launches the app against a local test server and gives the home screen's tests their data,
 * navigation and request counts. Replies are registered first, then launchAs stores a user and
 * starts the app, and home() finds the screen in the container's current content. A reply
 * registered after the launch serves later requests, which openHome brings about by showing the
 * screen again.
 */
#pragma once

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Velmorandi/farm/view_controller.h"
#include "Velmorandi/shell/show_as_content.h"
#include "devserver/server.h"
#include "tests/support/app_harness.h"

namespace vlm::testing {

// The home screen in the launched app, against the stand-in: a farmer of Karatay whose
// regional contact is stored in capitals.
class HomeScreenTest : public AppHarness {
  protected:
    // How long the container takes to show new content.
    static constexpr foundation::Duration kContentTransition{300};

    void SetUp() override {
        AppHarness::SetUp();
        // The reset is static: what it clears is not tied to one screen and would carry over from
        // test to test.
        farm::ViewController::resetLoyaltyAnnouncementForTesting();
    }

    // A file that cannot be opened gives an empty string, not a failure.
    static std::string fixtureFile(const std::string& name) {
        std::ifstream file(std::string(VLM_TEST_FIXTURES) + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    static json::Json homeUser(const std::string& type = "farmer") {
        json::Json record = userRecord(type, {0, 1});
        record["location"] = {
            {"county", {{"name", "Karatay"}, {"latitude", "37.87"}, {"longitude", "32.49"}}},
            {"region", {{"fullname", "MEHMET ÖZTÜRK"}, {"phonenumber", "0332 555 12 34"}}}};
        return record;
    }

    // The id is the name's length in bytes, so names of equal length share it; without a document
    // period_pdf is null.
    static json::Json farm(const std::string& name, const json::Json& periodPdf = nullptr) {
        return {{"id", name.size()},
                {"name", name},
                {"image", nullptr},
                {"period", "Çiçeklenme"},
                {"period_pdf", periodPdf}};
    }

    void replyFarms(const json::Json& farms) {
        api().on("farmer/produces", devserver::Reply::envelope({{"farmerProduces", farms}}));
    }

    void replyProfile(const json::Json& data) {
        api().on("farmer/profile", devserver::Reply::envelope(data));
    }

    // The record must be stored before the launch, which routes by it.
    void launchAs(const json::Json& record) {
        storeSignedInUser(record);
        launch();
        settle();
    }

    // Shows the home screen as the container's content, as its menu row does.
    void openHome() {
        ASSERT_TRUE(shell::showAsContent(*menu(), farm::ViewController::kStoryboardIdentifier));
        advanceAndSettle(kContentTransition);
    }

    // Null when nothing is shown or the first screen of the stack is of another class.
    std::shared_ptr<farm::ViewController> home() const {
        auto navigation = content();
        if (!navigation || navigation->viewControllers().empty())
            return nullptr;
        return std::dynamic_pointer_cast<farm::ViewController>(
            navigation->viewControllers().front());
    }

    long count(const std::string& command) const {
        const auto commands = receivedCommands();
        return std::count(commands.begin(), commands.end(), command);
    }
};

}  // namespace vlm::testing
