/*
 * Checks how a filtered product turns into the values of its result row, and how the row and the
 * filter chip show what they are filled with. The conversion is a plain function, so it runs over
 * several image strings without the platform fixture that the two cells need. The row test passes
 * the function's result straight into fill(), which ties both halves together; the chip takes its
 * text directly.
 */
#include "Velmorandi/catalogue/filter_result_cells.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"
#include "tests/support/screen_text.h"

namespace vlm::catalogue {
namespace {

struct ValuesCase {
    std::string name;
    std::string image;
    // Holds nullopt when the image string is expected to give no picture.
    std::optional<std::string> imageAddress;
};

void PrintTo(const ValuesCase& tested, std::ostream* out) {
    *out << tested.name;
}

class SelectedProductCellValuesTest : public ::testing::TestWithParam<ValuesCase> {};

// The markup around the sign goes and the sign itself stays, which gives Tilt® 250 EC.
TEST_P(SelectedProductCellValuesTest, ShowsNameAndGroupAndOnlyAnAddressAsPicture) {
    FilteredProductSubdata product{12, "Tilt<sup>®</sup> 250 EC", "Fungisit", GetParam().image};
    EXPECT_EQ(selectedProductCellValues(product),
              (ProductCellValues{"Tilt® 250 EC", "Fungisit", GetParam().imageAddress}));
}

INSTANTIATE_TEST_SUITE_P(Images, SelectedProductCellValuesTest,
                         ::testing::Values(ValuesCase{"Address",
                                                      "https://cdn.example.invalid/p/12.png",
                                                      "https://cdn.example.invalid/p/12.png"},
                                           ValuesCase{"Empty", "", std::nullopt},
                                           ValuesCase{"NotAnAddress", "resim yok", std::nullopt},
                                           ValuesCase{"PathOnly", "/p/12.png", std::nullopt}),
                         vlm::testing::CaseName{});

class FilterResultCellsTest : public testing::PlatformTest {};

TEST_F(FilterResultCellsTest, ProductRowKeepsItsThinGreyFrameSelectedOrNot) {
    auto cell = SelectedProductTableViewCell::make(SelectedProductTableViewCell::kReuseIdentifier);
    cell->setFrame({0, 0, 375, SelectedProductTableViewCell::kHeight});
    // Gives the colour check below a view to read; its clear colour means a selected row shows no
    // highlight.
    cell->setSelectedBackgroundView(ui::View::make());
    cell->fill(selectedProductCellValues({12, "Nativo 75 WG", "Fungisit", ""}));
    // Selects first and deselects after, so the frame is checked on entering the state and on
    // leaving it.
    for (bool selected : {true, false}) {
        cell->setSelected(selected, false);
        EXPECT_DOUBLE_EQ(cell->containerView->layer().borderWidth, 0.4);
        EXPECT_EQ(cell->containerView->layer().borderColor, ui::Color::lightGray());
    }
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCell::SelectionStyle::None);
    EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor(), ui::Color::clear());
    EXPECT_TRUE(cell->imgView->image().isEmpty());
    EXPECT_EQ(testing::visibleLabelTexts(*cell),
              (std::vector<std::string>{"Nativo 75 WG", "Fungisit"}));
}

TEST_F(FilterResultCellsTest, ChipShowsTheChosenFilterName) {
    auto chip = SelectedProductTopCollectionViewCell::make(
        SelectedProductTopCollectionViewCell::kReuseIdentifier);
    chip->fill("Domates");
    EXPECT_EQ(chip->topLbl->text(), "Domates");
}

}  // namespace
}  // namespace vlm::catalogue
