/*
 * Compares the palette's colours with components written from 0 to 255. A table row holds the
 * colour function itself, and the test body calls it, checks the three components and then
 * requires an opaque colour that is not marked as Display P3.
 */
#include "Velmorandi/widgets/palette.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/case_name.h"

namespace vlm::widgets {
namespace {

using vlm::testing::CaseName;
using vlm::testing::PrintTo;

struct NamedColour {
    const char* name;
    std::function<ui::Color()> make;
    double red, green, blue;
};

class PaletteTest : public ::testing::TestWithParam<NamedColour> {};

TEST_P(PaletteTest, ColourHasItsComponentsOutOf255) {
    const NamedColour& expected = GetParam();
    const ui::Color colour = expected.make();
    // Components are fractions of 1: leaf has red 120, so 120 / 255, about 0.470588, is expected,
    // and the tolerance absorbs rounding.
    EXPECT_NEAR(colour.red, expected.red / 255.0, 1e-6);
    EXPECT_NEAR(colour.green, expected.green / 255.0, 1e-6);
    EXPECT_NEAR(colour.blue, expected.blue / 255.0, 1e-6);
    // An exact comparison works here because 1.0 has an exact floating-point value.
    EXPECT_EQ(colour.alpha, 1.0);
    EXPECT_FALSE(colour.displayP3);
}

INSTANTIATE_TEST_SUITE_P(Colours, PaletteTest,
                         ::testing::Values(NamedColour{"leaf", vlm_leafColor, 120, 185, 48},
                                           NamedColour{"cerulean", vlm_ceruleanColor, 0, 144, 197},
                                           NamedColour{"buttonDefault", vlm_buttonDefaultColor, 230,
                                                       230, 230},
                                           NamedColour{"black", vlm_blackColor, 51, 51, 51},
                                           NamedColour{"border", vlm_borderColor, 155, 155, 155}),
                         CaseName{});

}  // namespace
}  // namespace vlm::widgets
