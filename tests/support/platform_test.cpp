#include "tests/support/platform_test.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/foundation/app_home.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"

namespace vlm::testing {

namespace {

std::string makeCaseFolder() {
    const auto root = std::filesystem::path(VLM_BUILD_DIR) / "test-home";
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

}  // namespace

void PlatformTest::SetUp() {
    foundation::RunLoop::main().resetForTesting();
    dataFolder_ = makeCaseFolder();
    foundation::setDataFolder(dataFolder_);
    foundation::RunLoop::main().useManualClock(defaultStart());
    foundation::Bundle::main().reset();
    foundation::clearLoggedLines();
}

void PlatformTest::TearDown() {
    foundation::RunLoop::main().resetForTesting();
    foundation::Bundle::main().reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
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
