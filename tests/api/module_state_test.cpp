/*
 * Pins down the state shared through moduleState(): its starting values, that writes last from one
 * call to the next, and that a reset brings the starting values back. The base address is read
 * from the bundle on first use and then kept, so order matters: one test sets the bundle value
 * before its first moduleState() call, the other after it to show that the address stays put.
 */
#include "Velmorandi/api/module_state.h"

#include "platform/foundation/bundle.h"
#include "tests/support/platform_test.h"

namespace vlm::testing {
namespace {

class ModuleStateTest : public PlatformTest {
  protected:
    // The state outlives a single test, so it is reset on both sides of each one. The platform is
    // set up first and the state reset after it; TearDown undoes this in the reverse order.
    void SetUp() override {
        PlatformTest::SetUp();
        api::resetModuleStateForTesting();
    }
    void TearDown() override {
        api::resetModuleStateForTesting();
        PlatformTest::TearDown();
    }
};

TEST_F(ModuleStateTest, StartsWithStartingValuesAndBaseAddressOfFirstUse) {
    foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, "http://127.0.0.1:9/api");
    const api::ModuleState& state = api::moduleState();
    EXPECT_EQ(state.baseUrl, "http://127.0.0.1:9/api");
    EXPECT_TRUE(state.qrProducts.empty());
    EXPECT_FALSE(state.selectedFilterCategory.has_value());
    for (const auto* list : {&state.plantNames, &state.plantIds, &state.productGroupNames,
                             &state.productGroupIds, &state.illnessNames, &state.illnessIds})
        EXPECT_TRUE(list->empty());
    for (const auto* text :
         {&state.transactionId, &state.selectedFilterId, &state.selectedPlantId,
          &state.selectedProductGroupId, &state.selectedIllnessId, &state.selectedPlantName,
          &state.selectedProductGroupName, &state.selectedIllnessName, &state.selectedProductId,
          &state.documentTitle, &state.webPageUrl, &state.pageTitleOrDocumentUrl, &state.qrMode})
        EXPECT_EQ(*text, "");
}

TEST_F(ModuleStateTest, KeepsWrittenValuesUntilOverwrittenAndStartsAgainAfterReset) {
    api::moduleState().pageTitleOrDocumentUrl = "Program";
    api::moduleState().qrProducts.push_back({"1", "Ürün", "https://x.example/1.png"});
    api::moduleState().selectedFilterCategory = 2;
    // The base address changing later does not move the base of a state already in use.
    const std::string base = api::moduleState().baseUrl;
    foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, "http://127.0.0.1:9/api");
    // base is a copy; a reference would compare the state with itself and could not fail.
    EXPECT_EQ(api::moduleState().baseUrl, base);
    EXPECT_EQ(api::moduleState().pageTitleOrDocumentUrl, "Program");
    api::moduleState().pageTitleOrDocumentUrl = "https://x.example/doc.pdf";
    EXPECT_EQ(api::moduleState().pageTitleOrDocumentUrl, "https://x.example/doc.pdf");
    ASSERT_EQ(api::moduleState().qrProducts.size(), 1u);

    // The next call counts as a first use again and picks up the bundle address that had no effect
    // above.
    api::resetModuleStateForTesting();

    EXPECT_EQ(api::moduleState().pageTitleOrDocumentUrl, "");
    EXPECT_TRUE(api::moduleState().qrProducts.empty());
    EXPECT_FALSE(api::moduleState().selectedFilterCategory.has_value());
    EXPECT_EQ(api::moduleState().baseUrl, "http://127.0.0.1:9/api");
}

}  // namespace
}  // namespace vlm::testing
