/*
 * Table test for cleanProductName, which turns product names containing sup tags and the &reg;
 * entity into text for display. Each raw name is compared with the exact text expected.
 */
#include "Velmorandi/widgets/product_name.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace vlm::widgets {
namespace {

using vlm::testing::CaseName;
using vlm::testing::PrintTo;

struct Case {
    const char* name;
    const char* raw;
    const char* shown;
};

class ProductNameTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProductNameTest, CleanNameTurnsRegisteredMarkIntoSymbolAndDropsOtherSuperscripts) {
    EXPECT_EQ(cleanProductName(GetParam().raw), GetParam().shown);
}

// The registered mark replaces its surrounding tags too, while other tags go and their content
// stays. In the last row, removing the inner <sup> from "<<sup>sup>x" joins the rest into a new
// tag, which remains.
INSTANTIATE_TEST_SUITE_P(
    Names, ProductNameTest,
    ::testing::Values(Case{"Registered", "Talvicor<sup>&reg;</sup> 25 WG", "Talvicor® 25 WG"},
                      Case{"TwoMarks", "A<sup>&reg;</sup>B<sup>&reg;</sup>", "A®B®"},
                      Case{"OtherSuperscript", "Dose m<sup>2</sup>", "Dose m2"},
                      Case{"OnlyMarks", "<sup></sup><sup>", ""}, Case{"Plain", "Çapa", "Çapa"},
                      // What a removal joins is not looked at again.
                      Case{"TagAroundATag", "<<sup>sup>x", "<sup>x"}),
    CaseName{});

}  // namespace
}  // namespace vlm::widgets
