#include "tests/support/platform_test.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/foundation/app_home.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/media/app_update_prompt.h"
#include "platform/media/image_loader.h"
#include "platform/media/push_service.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_controller.h"

namespace vlm::testing {

namespace {

// In the run's temporary folder: a case whose process ends early (a death test's child) leaves
// its folder there, and the run removes it with the rest.
std::string makeCaseFolder() {
    const auto root = std::filesystem::temp_directory_path() / "test-home";
    std::filesystem::create_directories(root);
    std::string pattern = (root / "case-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a data folder under " << root;
        return root.string();
    }
    return name.data();
}

// The platform's shared objects back to their first state: what one case set must not be
// what the next one starts with.
void resetSharedObjects() {
    ui::Application::shared().reset();  // also the screen size, device and keyboard manager
    ui::NavigationBarAppearance::shared() = ui::NavigationBarAppearance{};
    media::PushService::shared().reset();
    media::AppUpdatePrompt::shared().reset();
    media::ImageLoader::shared().reset();
    foundation::Bundle::main().reset();
}

}  // namespace

void PlatformTest::SetUp() {
    foundation::RunLoop::main().resetForTesting();
    ASSERT_EQ(net::HttpClient::openRequestCount(), 0u)
        << "a transfer of an earlier case is still open";
    resetSharedObjects();
    dataFolder_ = makeCaseFolder();
    foundation::setDataFolder(dataFolder_);
    foundation::RunLoop::main().useManualClock(defaultStart());
    foundation::clearLoggedLines();
}

void PlatformTest::TearDown() {
    finishTransfers();
    resetSharedObjects();
    foundation::RunLoop::main().resetForTesting();
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
}

bool PlatformTest::workInFlight() {
    return net::HttpClient::openRequestCount() > 0 ||
           foundation::RunLoop::main().pendingPostedCount() > 0;
}

void PlatformTest::finishTransfers() {
    // A completion dropped with the posted tasks would never run: its transfer would stay
    // open into the next case. Let every open transfer complete here, in its own case.
    const bool finished = runUntil([] { return !workInFlight(); }, kSettleLimit);
    EXPECT_TRUE(finished) << net::HttpClient::openRequestCount()
                          << " transfer(s) still open at the end of the case";
}

bool PlatformTest::settle(foundation::Duration limit) {
    // Posted tasks and completions are drained by runUntil; a completion that sends the
    // next request keeps the count above zero, so one wait covers a chain of requests.
    if (!runUntil([] { return !workInFlight(); }, limit)) {
        ADD_FAILURE() << "work still in flight after " << limit.count()
                      << " ms: " << net::HttpClient::openRequestCount() << " open transfer(s), "
                      << foundation::RunLoop::main().pendingPostedCount() << " posted task(s)";
        return false;
    }
    return true;
}

void PlatformTest::advanceAndSettle(foundation::Duration d) {
    advance(d);
    settle();
}

foundation::WallTime PlatformTest::localTime(int year, int month, int day, int hour, int minute,
                                             int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

void PlatformTest::setNow(foundation::WallTime start) {
    foundation::RunLoop::main().useManualClock(start);
}

foundation::WallTime PlatformTest::now() const {
    return foundation::RunLoop::main().now();
}

void PlatformTest::advance(foundation::Duration d) {
    foundation::RunLoop::main().advance(d);
}

void PlatformTest::runPending() {
    foundation::RunLoop::main().advance(foundation::Duration{0});
}

bool PlatformTest::runUntil(const std::function<bool()>& condition, foundation::Duration limit) {
    return foundation::RunLoop::main().runUntil(condition, limit);
}

}  // namespace vlm::testing
