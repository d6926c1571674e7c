#include <gtest/gtest.h>

#include <string>

#include "platform/media/code_reader.h"
#include "platform/ui/image.h"
#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"

// Camera pictures that the reader's local threshold alone misses: soft edges from blur, a
// narrow grey range, dense sensor noise (tests/fixtures/codes, drawn by the project's
// generator and then degraded). The reader must still find each code, with its bounds.
namespace vlm::testing {
namespace {

using media::CodeType;

struct TroubledPicture {
    const char* name;
    const char* file;
    const char* text;
    CodeType type;
};

const TroubledPicture kTroubledPictures[] = {
    {"BlurredEan13", "ean13-m3-blur35.png", "8690000123452", CodeType::EAN13},
    {"BlurredLowContrastEan13", "ean13-m4-blur30-low.png", "8690000123452", CodeType::EAN13},
    {"NoisyEan13", "ean13-m3-noise.png", "8690000123452", CodeType::EAN13},
    {"BlurredQr", "qr-m3-blur40.png", "VLM-URUN-482913", CodeType::QR},
    {"BlurredLowContrastSmallQr", "qr-m2-blur50-low.png", "VLM-URUN-482913", CodeType::QR},
};

class CodeReaderTest : public PlatformTest,
                       public ::testing::WithParamInterface<TroubledPicture> {};

TEST_P(CodeReaderTest, ReadsTroubledPicture) {
    const auto& picture = GetParam();
    const ui::Image image =
        ui::Image::fromFile(std::string(VLM_TEST_FIXTURES) + "/codes/" + picture.file);
    ASSERT_FALSE(image.isEmpty()) << picture.file << " is missing";
    const auto codes = media::readCodes(image);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].stringValue, picture.text);
    EXPECT_EQ(codes[0].type, picture.type);
    const auto& bounds = codes[0].bounds;
    EXPECT_GT(bounds.width, 0);
    EXPECT_GE(bounds.x, 0);
    EXPECT_LE(bounds.x + bounds.width, image.size().width);
    EXPECT_GE(bounds.y, 0);
    EXPECT_LE(bounds.y + bounds.height, image.size().height);
}

INSTANTIATE_TEST_SUITE_P(Pictures, CodeReaderTest, ::testing::ValuesIn(kTroubledPictures),
                         CaseName{});

}  // namespace
}  // namespace vlm::testing
