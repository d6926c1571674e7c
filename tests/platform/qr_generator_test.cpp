#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/foundation/log.h"
#include "platform/media/code_reader.h"
#include "platform/media/codes_loader_p.h"
#include "platform/media/qr_generator.h"
#include "platform/ui/image.h"
#include "tests/support/platform_test.h"

namespace vlm::testing {
namespace {

using media::CodeType;

class QrGeneratorTest : public PlatformTest {};

TEST_F(QrGeneratorTest, TheCodeFillsExactlyTheSizeAskedAndStaysReadable) {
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
    const ui::Image image =
        media::scaledSharp(code, {code.size().width * 7.5, code.size().height * 7.5});
    ASSERT_FALSE(image.isEmpty());
    EXPECT_EQ(media::readCodes(image).at(0).stringValue, "keskin");
    EXPECT_TRUE(media::scaledSharp(code, {0, 10}).isEmpty());
}

TEST_F(QrGeneratorTest, TextTheKindCannotHoldGivesNoPicture) {
    EXPECT_TRUE(media::generateCode(CodeType::QR, "").isEmpty());
    EXPECT_TRUE(media::generateCode(CodeType::EAN13, "harfler").isEmpty());
    EXPECT_TRUE(media::generateCode(CodeType::EAN8, "123").isEmpty());
    EXPECT_TRUE(media::generateQRCode("x", {0, 0}).isEmpty());
    EXPECT_FALSE(media::generateCode(CodeType::QR, "Çiftçi").isEmpty());
}

// The code library loads with the first code read or drawn; where it cannot be loaded, the
// scanner reads nothing and no code picture is made (the screens' own failure paths), and the
// log says why once.
TEST_F(QrGeneratorTest, WithoutTheCodeLibraryNothingIsReadOrDrawnAndTheLogSaysWhyOnce) {
    const ui::Image code = media::generateCode(CodeType::QR, "VLM-1", 4);
    ASSERT_EQ(media::readCodes(code).size(), 1u);
    struct LoadTheBuildsLibraryAgain {
        ~LoadTheBuildsLibraryAgain() { media::setCodesLibraryForTesting(std::nullopt); }
    } restore;
    media::setCodesLibraryForTesting(std::string(VLM_BUILD_DIR) + "/libvlm_no_such_codes.so");
    foundation::clearLoggedLines();

    EXPECT_TRUE(media::readCodes(code).empty());
    EXPECT_TRUE(media::generateCode(CodeType::QR, "VLM-1").isEmpty());
    EXPECT_TRUE(media::generateQRCode("VLM-1", {200, 200}).isEmpty());
    const auto lines = foundation::loggedLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("code library could not be loaded") !=
                                       std::string::npos;
                            }),
              1);

    media::setCodesLibraryForTesting(std::nullopt);
    EXPECT_EQ(media::readCodes(code).size(), 1u) << "the build's library loads again";
}

}  // namespace
}  // namespace vlm::testing
