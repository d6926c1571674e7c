#include <gtest/gtest.h>

#include <filesystem>

#include "Velmorandi/api/stored_state.h"
#include "platform/foundation/atomic_file_p.h"
#include "platform/foundation/keychain.h"
#include "tests/hostile/command_cases.h"

namespace vlm::testing::hostile {
namespace {

// The stored state a killed process leaves behind, met by the next launch.
class StoredStateLaunchTest : public AppHarness {
  protected:
    bool anyRequestCarried(const std::string& text) {
        for (const auto& request : api()->requests()) {
            if (requestLine(request).find(text) != std::string::npos ||
                request.header("Authorization").value_or("").find(text) != std::string::npos)
                return true;
        }
        return false;
    }
};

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
    EXPECT_FALSE(anyRequestCarried(kCanaryToken))
        << "a request of a signed-out user carried the old token";
}

// Killed right after the token was deleted, before the removal of the user record reached
// the preference file: the launch is signed out, on the sign-in screen, and asks nothing
// of a signed-in user.
TEST_F(StoredStateLaunchTest, LaunchAfterTheTokenWentButTheRecordStayedIsSignedOut) {
    storeSignedInUser(userRecord("farmer", {0, 1, 5}), kCanaryToken);
    ASSERT_TRUE(foundation::Keychain::standard().remove(api::kTokenItem));

    launch();
    advance(std::chrono::seconds(11));
    settle();

    EXPECT_FALSE(api::isSignedIn());
    EXPECT_EQ(contentStack(), std::vector<std::string>{"loginVC"});
    ASSERT_FALSE(api().requests().empty());
    for (const auto& command : receivedCommands())
        EXPECT_NE(command, "farmer/produces") << requestsAsText();
}

}  // namespace
}  // namespace vlm::testing::hostile
