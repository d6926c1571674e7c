#include <gtest/gtest.h>

#include <filesystem>

#include "Velmorandi/api/stored_state.h"
#include "platform/foundation/atomic_file_p.h"
#include "platform/foundation/keychain.h"
#include "tests/hostile/command_cases.h"

namespace vlm::testing::hostile {
namespace {

// The stored state a killed process leaves behind, met by the next launch.
class StoredStateLaunchTest : public AppHarness {};

// Killed between removing the user record and deleting the token, and during a write of
// the keychain: the launch uses no token, deletes it and removes the temporary file.
TEST_F(StoredStateLaunchTest, LaunchAfterAnInterruptedSignOutSendsNoToken) {
    auto& keychain = foundation::Keychain::standard();
    ASSERT_TRUE(keychain.setString(api::kTokenItem, kCanaryToken));
    ASSERT_FALSE(foundation::detail::writeFileAtomically(
        keychain.path(), std::string(R"({"token":")") + kCanaryToken + "\"}", true));

    launch();
    advance(std::chrono::seconds(11));  // the popup poll and the delayed checks
    settle();

    EXPECT_FALSE(keychain.stringForName(api::kTokenItem));
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("Keychain.json.tmp-"));
    ASSERT_FALSE(api().requests().empty());
    const auto raw = api()->requests();
    bool carried = false;
    for (const auto& request : raw)
        carried =
            carried || requestLine(request).find(kCanaryToken) != std::string::npos ||
            request.header("Authorization").value_or("").find(kCanaryToken) != std::string::npos;
    EXPECT_FALSE(carried) << "a request of a signed-out user carried the old token";
}

}  // namespace
}  // namespace vlm::testing::hostile
