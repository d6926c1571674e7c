/*
 * Compares boundingSize() with a real label and with multiples of lineHeight(), so the expected
 * sizes follow the font instead of fixed numbers. A width of 0 sets no limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/label.h"
#include "platform/ui/text_measure.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

class TextMeasureTest : public vlm::testing::PlatformTest {};

TEST_F(TextMeasureTest, OneLineMatchesWhatALabelNeeds) {
    const Font font = Font::system(15);
    auto label = Label::make();
    label->setFont(font);
    label->setText("Çiftçi sorusu");
    EXPECT_EQ(boundingSize("Çiftçi sorusu", font, 0), label->intrinsicContentSize());
}

TEST_F(TextMeasureTest, WrapsAtWordsWithinTheWidthAndGrowsInLines) {
    const Font font = Font::system(15);
    const std::string text = "Tarladaki mısır yaprakları sararıyor, ne yapmalıyım?";
    const Size wide = boundingSize(text, font, 0);
    const Size narrow = boundingSize(text, font, 120);
    EXPECT_LE(narrow.width, 120);
    // A lower bound, because the exact break points depend on the font's metrics.
    EXPECT_GE(narrow.height, 3 * lineHeight(font));
    EXPECT_EQ(wide.height, lineHeight(font));
}

TEST_F(TextMeasureTest, KeepsLineBreaksEmptyLinesAndBreaksALongWordAnywhere) {
    const Font font = Font::system(15);
    // Two breaks make three lines, and the empty middle one counts at full height.
    EXPECT_EQ(boundingSize("a\n\nb", font, 200).height, 3 * lineHeight(font));
    EXPECT_EQ(boundingSize("", font, 200).height, lineHeight(font));
    // Eighty letters without a space offer no word boundary, so the text must split inside the
    // word to stay within 100.
    const Size word = boundingSize(std::string(80, 'W'), font, 100);
    EXPECT_LE(word.width, 100);
    EXPECT_GT(word.height, lineHeight(font));
}

}  // namespace
}  // namespace vlm::ui
