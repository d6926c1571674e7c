/*
 * Checks that the demo's stored code pictures read back as the texts and types the demo uses, and
 * can draw them anew first. The table of pictures drives both halves: draw() writes a file from an
 * entry, and the test reads the same file from disk and compares it with that entry.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "devserver/demo/qr_demo_codes.h"
#include "platform/media/code_reader.h"
#include "platform/media/qr_generator.h"
#include "platform/ui/image_view.h"
#include "tests/support/platform_test.h"

// The pictures of the demo's codes that a person chooses in the scanner of `make run`
// (devserver/demo/data/codes). Set VLM_WRITE_DEMO_CODES=1 to draw them anew with the
// project's generator; the test then checks that every one reads back as its code.
namespace vlm::testing {
namespace {

namespace codes = devserver::demo_codes;
using media::CodeType;

struct DemoPicture {
    const char* file;
    const char* text;
    CodeType type;
};

// The texts come from the demo's own constants, so changing a constant makes the stored picture
// fail here until it is drawn again.
const DemoPicture kPictures[] = {
    {"ciftci-qr.png", codes::kFarmerQr, CodeType::QR},
    {"urun-korvaxin-ean13.png", codes::kProductA, CodeType::EAN13},
    {"urun-tarvelon-qr.png", codes::kProductB, CodeType::QR},
    {"urun-silvenor-ean13.png", codes::kProductC, CodeType::EAN13},
};

// Climbs two folders from the fixtures and goes down into the demo's data: /p/tests/fixtures leads
// to /p/devserver/demo/data/codes. The fixtures path must not end in a slash, which would use up
// one of the two steps.
std::filesystem::path folder() {
    return std::filesystem::path(VLM_TEST_FIXTURES).parent_path().parent_path() / "devserver" /
           "demo" / "data" / "codes";
}

// Enlarges the generated code six times in both directions, so a code 30 wide becomes 180, and
// saves it by grabbing a view of that same size. The view's white background fills whatever the
// image leaves clear.
void draw(const DemoPicture& picture) {
    const ui::Image code = media::generateCode(picture.type, picture.text, 4);
    const ui::Image scaled =
        media::scaledSharp(code, {code.size().width * 6, code.size().height * 6});
    auto view = ui::ImageView::make({0, 0, scaled.size().width, scaled.size().height});
    view->setBackgroundColor(ui::Color::whiteColor());
    view->setImage(scaled);
    ASSERT_TRUE(view->grabToFile((folder() / picture.file).string()));
}

class DemoCodePicturesTest : public PlatformTest {};

TEST_F(DemoCodePicturesTest, EveryPictureReadsAsItsDemoCode) {
    const char* write = std::getenv("VLM_WRITE_DEMO_CODES");
    for (const auto& picture : kPictures) {
        // Drawing needs the exact value "1"; other values leave the files alone. It happens before
        // the read, so a fresh picture is checked in the same run.
        if (write && std::string(write) == "1")
            draw(picture);
        std::ifstream file(folder() / picture.file, std::ios::binary);
        ASSERT_TRUE(file) << picture.file << " is missing";
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        const auto found = media::readCodes(ui::Image::fromData(bytes));
        // Exactly one code must be found, since the lines below look at the first one alone.
        ASSERT_EQ(found.size(), 1u) << picture.file;
        EXPECT_EQ(found[0].stringValue, picture.text) << picture.file;
        EXPECT_EQ(found[0].type, picture.type) << picture.file;
    }
}

}  // namespace
}  // namespace vlm::testing
