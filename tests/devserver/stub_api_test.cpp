/*
 * Checks the stub server that other tests talk to. While it lives, the bundle's API and site
 * addresses point at it, and its log of requests can be read as masked or raw text. The second
 * test sends a real request through the JSON session, so the log holds what the client actually
 * sent.
 */
#include "tests/support/stub_api.h"

#include <gtest/gtest.h>

#include "platform/foundation/bundle.h"
#include "platform/net/json_session.h"
#include "tests/support/platform_test.h"

namespace vlm::testing {
namespace {

using foundation::Bundle;

class StubApiTest : public PlatformTest {};

TEST_F(StubApiTest, PointsTheSiteAddressesAtItselfWhileItLives) {
    // Read before the stub exists, because constructing it overwrites both values.
    const auto compiledApi = Bundle::main().infoValue(foundation::kApiBaseKey);
    const auto compiledSite = Bundle::main().infoValue(foundation::kMakerSiteKey);
    {
        // The inner scope destroys the stub before the last two checks, which expect its
        // destructor to have put the old values back.
        StubApi stub;
        EXPECT_EQ(Bundle::main().infoValue(foundation::kApiBaseKey), stub.baseAddress());
        EXPECT_EQ(Bundle::main().infoValue(foundation::kMakerSiteKey), stub.rootAddress());
        EXPECT_TRUE(stub.baseAddress().starts_with("http://127.0.0.1:"));
        EXPECT_TRUE(stub.baseAddress().ends_with("/api"));
    }
    EXPECT_EQ(Bundle::main().infoValue(foundation::kApiBaseKey), compiledApi);
    EXPECT_EQ(Bundle::main().infoValue(foundation::kMakerSiteKey), compiledSite);
}

TEST_F(StubApiTest, RequestsAsTextMasksSecretsAndRawTextKeepsThem) {
    StubApi stub;
    stub.on("popup", devserver::Reply::envelope(nullptr));
    bool done = false;
    net::JsonSession().get(
        stub.baseAddress(), {{"do", "popup"}, {"bearer", "gizli-jeton"}},
        [&](const auto&) { done = true; }, [&](const auto&) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    // Searching for the first part of the token also catches a mask that hides just its end.
    EXPECT_EQ(stub.requestsAsText().find("gizli"), std::string::npos);
    EXPECT_TRUE(stub.requestsAsText().starts_with("GET /api?do=popup&bearer="));
    EXPECT_NE(stub.requestsAsRawText().find("bearer=gizli-jeton"), std::string::npos);
    ASSERT_TRUE(stub.lastRequestFor("popup"));
    EXPECT_EQ(StubApi::queryValues(*stub.lastRequestFor("popup"), "do"),
              std::vector<std::string>{"popup"});
    // A command that was never requested gives an empty result, not a failure.
    EXPECT_FALSE(stub.lastRequestFor("notifications"));
}

}  // namespace
}  // namespace vlm::testing
