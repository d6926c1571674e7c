/*
 * Checks the values the main bundle holds: those compiled in, an unknown key, and a replaced value
 * that lasts until reset(). The bundle is shared by the whole process, so a replacement is seen by
 * whoever reads the key until then.
 */
#include "platform/foundation/bundle.h"

#include <gtest/gtest.h>

#include "tests/support/platform_test.h"

namespace vlm::foundation {
namespace {

class BundleTest : public vlm::testing::PlatformTest {};

TEST_F(BundleTest, BuildSettingsAreCompiledIn) {
    const auto& bundle = Bundle::main();

    EXPECT_TRUE(bundle.infoValue(kApiBaseKey).starts_with("https://"));
    EXPECT_TRUE(bundle.infoValue(kApiBaseKey).ends_with("/api"));
    for (const auto* key : {kMakerSiteKey, kLoyaltySiteKey, kVideoHostKey, kWeatherScriptKey,
                            kInfoPageKey, kShortVersionKey}) {
        EXPECT_FALSE(bundle.infoValue(key).empty()) << key;
    }
    // An unknown key gives an empty string and no error, so a misspelt key can only be noticed by
    // its empty value.
    EXPECT_EQ(bundle.infoValue("NoSuchKey"), "");
}

TEST_F(BundleTest, ReplacedValueHoldsUntilReset) {
    auto& bundle = Bundle::main();
    // A copy, so it still holds the compiled-in value after the replacement below.
    const auto compiledIn = bundle.infoValue(kApiBaseKey);

    bundle.setInfoValue(kApiBaseKey, "http://127.0.0.1:8080/api");
    EXPECT_EQ(bundle.infoValue(kApiBaseKey), "http://127.0.0.1:8080/api");

    bundle.reset();
    EXPECT_EQ(bundle.infoValue(kApiBaseKey), compiledIn);
}

}  // namespace
}  // namespace vlm::foundation
