#include "platform/media/image_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/foundation/bundle.h"
#include "platform/ui/image_view.h"
#include "tests/support/platform_test.h"
#include "tests/support/stub_api.h"

namespace vlm::media {
namespace {

using namespace std::chrono_literals;

std::string fixture(const std::string& name) {
    std::ifstream file(std::string(VLM_TEST_FIXTURES) + "/images/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class ImageLoaderTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Loopback pictures load only while the API base is on loopback.
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, stub.baseAddress());
        ImageLoader::shared().reset();
        stub->onPath("/img/red.png", devserver::Reply::bytes(fixture("red-6x4.png"), "image/png"));
        stub->onPath("/img/sun.svg", devserver::Reply::bytes(fixture("sun.svg"), "image/svg+xml"));
        stub->onPath("/img/missing.png", devserver::Reply::html(404, "yok"));
    }
    void TearDown() override {
        ImageLoader::shared().reset();
        PlatformTest::TearDown();
    }

    std::string address(const std::string& path) const { return stub.rootAddress() + path; }

    // Waits for a fetch of url and gives its image.
    ui::Image fetchAndWait(const std::string& url) {
        bool done = false;
        ui::Image image;
        ImageLoader::shared().fetch(url, [&](const ui::Image& fetched) {
            image = fetched;
            done = true;
        });
        EXPECT_FALSE(done) << "delivered inside the call";
        EXPECT_TRUE(runUntil([&] { return done; }, 10s));
        return image;
    }

    testing::StubApi stub;
    ImageLoader& loader = ImageLoader::shared();
};

TEST_F(ImageLoaderTest, PictureArrivesInImageViewOnLaterTurn) {
    auto view = ui::ImageView::make({0, 0, 60, 60});
    loader.loadImage(address("/img/red.png"), view);

    EXPECT_TRUE(view->image().isEmpty());
    EXPECT_EQ(view->loadingAddress(), address("/img/red.png"));
    ASSERT_TRUE(runUntil([&] { return !view->image().isEmpty(); }, 10s));
    EXPECT_EQ(view->image().size(), (ui::Size{6, 4}));
    EXPECT_EQ(loader.requestedAddresses(), std::vector<std::string>{address("/img/red.png")});
}

TEST_F(ImageLoaderTest, CachedPictureIsNotDownloadedAgainButStillArrivesLater) {
    fetchAndWait(address("/img/red.png"));
    auto view = ui::ImageView::make();
    loader.loadImage(address("/img/red.png"), view);
    EXPECT_TRUE(view->image().isEmpty());
    runPending();
    EXPECT_FALSE(view->image().isEmpty());
    EXPECT_EQ(stub->requestsFor("/img/red.png").size(), 1u);
}

TEST_F(ImageLoaderTest, SVGDecodesOnlyAfterDecoderIsRegistered) {
    EXPECT_TRUE(fetchAndWait(address("/img/sun.svg")).isEmpty());
    loader.registerSVGDecoder();
    const ui::Image sun = fetchAndWait(address("/img/sun.svg"));
    ASSERT_FALSE(sun.isEmpty());
    EXPECT_EQ(sun.size(), (ui::Size{24, 24}));
}

TEST_F(ImageLoaderTest, SVGRendersAtTheAskedSizeBitmapsKeepTheirs) {
    loader.registerSVGDecoder();
    auto icon = ui::ImageView::make({0, 0, 48, 48});
    auto bitmap = ui::ImageView::make();
    loader.loadImage(address("/img/sun.svg"), icon, {}, {40, 40});
    loader.loadImage(address("/img/red.png"), bitmap, {}, {40, 40});
    ASSERT_TRUE(runUntil([&] { return !icon->image().isEmpty() && !bitmap->image().isEmpty(); }));
    EXPECT_EQ(icon->image().size(), (ui::Size{40, 40}));
    EXPECT_EQ(bitmap->image().size(), (ui::Size{6, 4}));
}

TEST_F(ImageLoaderTest, LaterRequestForSameViewWinsOverSlowerEarlierOne) {
    loader.registerSVGDecoder();
    auto slow = devserver::Reply::bytes(fixture("sun.svg"), "image/svg+xml");
    slow.delay = 400ms;
    stub->onPath("/img/slow.svg", slow);
    auto view = ui::ImageView::make();

    loader.loadImage(address("/img/slow.svg"), view);
    loader.loadImage(address("/img/red.png"), view);
    // Waiting for the slow address joins its download, so this returns after it landed.
    const ui::Image late = fetchAndWait(address("/img/slow.svg"));

    ASSERT_FALSE(late.isEmpty());
    EXPECT_EQ(view->image().size(), (ui::Size{6, 4}));
    EXPECT_EQ(view->loadingAddress(), address("/img/red.png"));
}

TEST_F(ImageLoaderTest, FailedOrRefusedLoadLeavesThePlaceholder) {
    const ui::Image placeholder = ui::Image::filled({2, 2}, ui::Color::black());
    auto missing = ui::ImageView::make();
    auto refused = ui::ImageView::make();

    loader.loadImage(address("/img/missing.png"), missing, placeholder);
    loader.loadImage("file:///etc/hostname", refused, placeholder);
    fetchAndWait(address("/img/missing.png"));
    runPending();

    EXPECT_EQ(missing->image().size(), (ui::Size{2, 2}));
    EXPECT_EQ(refused->image().size(), (ui::Size{2, 2}));
}

TEST_F(ImageLoaderTest, ViewDroppedBeforeArrivalIsSkipped) {
    auto view = ui::ImageView::make();
    loader.loadImage(address("/img/red.png"), view);
    view.reset();
    EXPECT_FALSE(fetchAndWait(address("/img/red.png")).isEmpty());
}

TEST_F(ImageLoaderTest, PrefetchAndLoadOfOneAddressDownloadOnce) {
    auto view = ui::ImageView::make();
    loader.cancelPrefetching();
    loader.prefetch({address("/img/red.png")});
    loader.loadImage(address("/img/red.png"), view);
    loader.cancelPrefetching();

    ASSERT_TRUE(runUntil([&] { return !view->image().isEmpty(); }, 10s));
    EXPECT_EQ(stub->requestsFor("/img/red.png").size(), 1u);
}

}  // namespace
}  // namespace vlm::media
