/*
 * Checks that codes are drawn at the size asked for, can be read back by the code reader, and come
 * out as an empty image when the text or size is unusable. Most checks are round trips: a string
 * is encoded, perhaps scaled, and decoded again, so the drawing and reading code are tested
 * against each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/media/code_reader.h"
#include "platform/media/qr_generator.h"
#include "platform/ui/image.h"
#include "tests/support/platform_test.h"

namespace vlm::testing {
namespace {

using media::CodeType;

class QrGeneratorTest : public PlatformTest {};

TEST_F(QrGeneratorTest, TheCodeFillsExactlyTheSizeAskedAndStaysReadable) {
    // The sizes cover a plain square, an uneven pair of sides and a small odd side.
    for (const ui::Size size : {ui::Size{200, 200}, ui::Size{300, 200}, ui::Size{37, 37}}) {
        const ui::Image image = media::generateQRCode("VLM-CIFTCI-2026-000123", size);
        EXPECT_EQ(image.size().width, size.width);
        EXPECT_EQ(image.size().height, size.height);
    }
    const auto stretched = media::readCodes(media::generateQRCode("ABC123", {300, 200}));
    ASSERT_EQ(stretched.size(), 1u);
    EXPECT_EQ(stretched[0].stringValue, "ABC123");
}

TEST_F(QrGeneratorTest, ACodeScaledByAFractionStaysReadableAndAnEmptySizeGivesNothing) {
    const ui::Image code = media::generateCode(CodeType::QR, "keskin", 1);
    // A factor of 7.5 cannot put every module edge on a whole unit, which is where uneven rounding
    // could spoil the pattern for the reader.
    const ui::Image image =
        media::scaledSharp(code, {code.size().width * 7.5, code.size().height * 7.5});
    ASSERT_FALSE(image.isEmpty());
    EXPECT_EQ(media::readCodes(image).at(0).stringValue, "keskin");
    // One zero side is enough to make the result empty, even though the other is 10.
    EXPECT_TRUE(media::scaledSharp(code, {0, 10}).isEmpty());
}

TEST_F(QrGeneratorTest, TextTheKindCannotHoldGivesNoPicture) {
    EXPECT_TRUE(media::generateCode(CodeType::QR, "").isEmpty());
    // EAN codes hold digits alone, so letters are refused here, and the three digits below are too
    // few for an EAN-8.
    EXPECT_TRUE(media::generateCode(CodeType::EAN13, "harfler").isEmpty());
    EXPECT_TRUE(media::generateCode(CodeType::EAN8, "123").isEmpty());
    EXPECT_TRUE(media::generateQRCode("x", {0, 0}).isEmpty());
    EXPECT_FALSE(media::generateCode(CodeType::QR, "Çiftçi").isEmpty());
}

}  // namespace
}  // namespace vlm::testing
