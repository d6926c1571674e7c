/*
 * Runs the shared image loader against a loopback stub server that serves fixture pictures, and
 * calls the decoding functions directly for the size and document bounds. Loads deliver on a later
 * turn of the run loop, so cases start a load, check what holds at once, then turn the loop until
 * the picture lands. The loader is one object for the whole process, so the fixture resets it
 * around its cases; otherwise cached pictures or a registered SVG decoder would carry over. The
 * stub's request counts tell a cache hit from a second download.
 */
#include "platform/media/image_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/foundation/bundle.h"
#include "platform/media/image_loader_p.h"
#include "platform/ui/image_decode.h"
#include "platform/ui/image_view.h"
#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"
#include "tests/support/stub_api.h"

namespace vlm::media {
namespace {

using namespace std::chrono_literals;

// Binary mode keeps the picture bytes untranslated, and the whole file goes through the stream
// buffer in one step. A file that cannot be opened gives an empty string, not an error.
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
        // A picture left in the cache would answer a load without reaching the stub, which would
        // upset the request counts checked below.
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
        // This must hold for a cached picture too, so callers see the same order of events whether
        // or not a download is needed.
        EXPECT_FALSE(done) << "delivered inside the call";
        // A wait that times out is recorded as a failure but does not end the case; the caller
        // then gets an empty image.
        EXPECT_TRUE(runUntil([&] { return done; }));
        return image;
    }

    testing::StubApi stub;
    ImageLoader& loader = ImageLoader::shared();
};

TEST_F(ImageLoaderTest, PictureArrivesInImageViewOnLaterTurn) {
    auto view = ui::ImageView::make({0, 0, 60, 60});
    loader.loadImage(address("/img/red.png"), view);

    // Right after the call the view knows its address but has no picture. The loader compares
    // against that address later, when a newer request may have replaced it.
    EXPECT_TRUE(view->image().isEmpty());
    EXPECT_EQ(view->loadingAddress(), address("/img/red.png"));
    ASSERT_TRUE(runUntil([&] { return !view->image().isEmpty(); }));
    EXPECT_EQ(view->image().size(), (ui::Size{6, 4}));
    EXPECT_EQ(loader.requestedAddresses(), std::vector<std::string>{address("/img/red.png")});
}

TEST_F(ImageLoaderTest, CachedPictureIsNotDownloadedAgainButStillArrivesLater) {
    fetchAndWait(address("/img/red.png"));
    auto view = ui::ImageView::make();
    loader.loadImage(address("/img/red.png"), view);
    EXPECT_TRUE(view->image().isEmpty());
    // No network wait is needed here: the picture is already in the cache, so running the queued
    // work once is enough to deliver it.
    runPending();
    EXPECT_FALSE(view->image().isEmpty());
    EXPECT_EQ(stub->requestsFor("/img/red.png").size(), 1u);
}

TEST_F(ImageLoaderTest, SVGDecodesOnlyAfterDecoderIsRegistered) {
    EXPECT_TRUE(fetchAndWait(address("/img/sun.svg")).isEmpty());
    loader.registerSVGDecoder();
    // The same address is fetched again after the failed decode, so that failure must not be
    // remembered as the final result for the address.
    const ui::Image sun = fetchAndWait(address("/img/sun.svg"));
    ASSERT_FALSE(sun.isEmpty());
    EXPECT_EQ(sun.size(), (ui::Size{24, 24}));
}

TEST_F(ImageLoaderTest, SVGRendersAtTheAskedSizeBitmapsKeepTheirs) {
    loader.registerSVGDecoder();
    auto icon = ui::ImageView::make({0, 0, 48, 48});
    auto bitmap = ui::ImageView::make();
    // The size asked for is the last argument, not the view's frame: the icon view is 48 by 48,
    // yet the SVG comes out at 40 by 40. The bitmap gets the same request and stays 6 by 4.
    loader.loadImage(address("/img/sun.svg"), icon, {}, {40, 40});
    loader.loadImage(address("/img/red.png"), bitmap, {}, {40, 40});
    ASSERT_TRUE(runUntil([&] { return !icon->image().isEmpty() && !bitmap->image().isEmpty(); }));
    EXPECT_EQ(icon->image().size(), (ui::Size{40, 40}));
    EXPECT_EQ(bitmap->image().size(), (ui::Size{6, 4}));
}

// The body is inserted without escaping, so callers can pass elements, comments or entity
// references as they are.
std::string svgOfSize(int width, int height, const std::string& body = "<circle r='5'/>") {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) +
           "' height='" + std::to_string(height) + "'>" + body + "</svg>";
}

std::string repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// A picture declaring more pixels than the limit is refused without its pixels being made;
// an SVG shown small renders at the size it is shown whatever it declares.
TEST_F(ImageLoaderTest, PictureOverThePixelLimitIsRefusedAndSvgRendersAtItsShownSize) {
    loader.registerSVGDecoder();
    const std::string hugePng = fixture("huge-16000x16000.png");
    const std::string hugeSvg = svgOfSize(30000, 30000);
    stub->onPath("/img/huge.png", devserver::Reply::bytes(hugePng, "image/png"));
    stub->onPath("/img/huge.svg", devserver::Reply::bytes(hugeSvg, "image/svg+xml"));
    EXPECT_TRUE(ui::exceedsPixelLimit(hugePng));
    EXPECT_TRUE(ui::exceedsPixelLimit(hugeSvg));
    EXPECT_FALSE(ui::exceedsPixelLimit(fixture("red-6x4.png")));
    // Bytes that declare no picture size count as within the limit; the check answers only for a
    // size it can read.
    EXPECT_FALSE(ui::exceedsPixelLimit(std::string(4000, '\x5a')));

    EXPECT_TRUE(fetchAndWait(address("/img/huge.png")).isEmpty());
    // With no size asked, the SVG would render at its declared 30000 by 30000, which is 900
    // million pixels. Asking for 64 by 64 below succeeds for the same address, so this refusal
    // must not stick to it.
    EXPECT_TRUE(fetchAndWait(address("/img/huge.svg")).isEmpty());
    auto icon = ui::ImageView::make({0, 0, 64, 64});
    loader.loadImage(address("/img/huge.svg"), icon, {}, {64, 64});
    ASSERT_TRUE(runUntil([&] { return !icon->image().isEmpty(); }));
    EXPECT_EQ(icon->image().size(), (ui::Size{64, 64}));
}

struct SvgCase {
    const char* name;
    std::string document;
};

class ImageSvgBoundsTest : public ::testing::TestWithParam<SvgCase> {};

// Documents the parser would spend long on, or expand, are not parsed at all.
TEST_P(ImageSvgBoundsTest, DocumentOverTheBoundsDoesNotDecode) {
    // Both ways in are checked, with and without a shown size. The documents declare only 24 by
    // 24, so the pixel limit cannot be what refuses them.
    EXPECT_TRUE(ui::imageShownAt(GetParam().document, {24, 24}).isEmpty());
    EXPECT_TRUE(ui::Image::fromData(GetParam().document).isEmpty());
}

// Each row goes over one bound while the rest of the document stays ordinary. The reference and
// length rows are built from the limits themselves, so they follow when those change: one
// reference too many, and a comment whose padding alone fills the permitted length before the
// markup is added.
INSTANTIATE_TEST_SUITE_P(
    Documents, ImageSvgBoundsTest,
    ::testing::Values(
        SvgCase{"ManyElements", svgOfSize(24, 24, repeated("<rect width='1' height='1'/>", 6000))},
        SvgCase{"ManyReferences",
                svgOfSize(24, 24,
                          "<g id='a'><circle r='1'/></g>" +
                              repeated("<use href='#a'/>",
                                       static_cast<int>(ui::kMaxSvgReferences) + 1))},
        SvgCase{"EntityDeclaration",
                "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'>]>" +
                    svgOfSize(24, 24, "<text>&a;</text>")},
        SvgCase{"OverTheLength",
                svgOfSize(24, 24, "<!--" + std::string(ui::kMaxSvgBytes, ' ') + "-->")}),
    testing::CaseName{});

// Four pictures of 16 MB each: the cache keeps three, and drops the one used longest ago.
TEST_F(ImageLoaderTest, CacheKeepsToItsByteBoundDroppingTheLeastRecentlyUsed) {
    constexpr std::size_t kPictureBytes = 2048 * 2048 * 4;
    // One decoded picture takes 16,777,216 bytes, so three take 50,331,648 and four 67,108,864. If
    // the cache bound moves outside that range the build stops, because the eviction sequence
    // below would no longer mean anything.
    static_assert(3 * kPictureBytes <= kMaxImageCacheBytes &&
                  4 * kPictureBytes > kMaxImageCacheBytes);
    const std::string picture = fixture("clear-2048x2048.png");
    for (const char* path : {"/img/a.png", "/img/b.png", "/img/c.png", "/img/d.png"})
        stub->onPath(path, devserver::Reply::bytes(picture, "image/png"));
    // After a, b and c the cache is full. Fetching a again makes b the oldest, so d pushes out b
    // rather than a.
    for (const char* path : {"/img/a.png", "/img/b.png", "/img/c.png", "/img/a.png", "/img/d.png"})
        ASSERT_FALSE(fetchAndWait(address(path)).isEmpty()) << path;

    fetchAndWait(address("/img/a.png"));
    fetchAndWait(address("/img/b.png"));
    EXPECT_EQ(stub->requestsFor("/img/a.png").size(), 1u) << "the recently used one stays";
    EXPECT_EQ(stub->requestsFor("/img/b.png").size(), 2u) << "the least recently used one goes";
}

TEST_F(ImageLoaderTest, LaterRequestForSameViewWinsOverSlowerEarlierOne) {
    loader.registerSVGDecoder();
    auto slow = devserver::Reply::bytes(fixture("sun.svg"), "image/svg+xml");
    // The delay makes the picture requested second arrive first, which is the order this case
    // depends on.
    slow.delay = 400ms;
    stub->onPath("/img/slow.svg", slow);
    auto view = ui::ImageView::make();

    loader.loadImage(address("/img/slow.svg"), view);
    loader.loadImage(address("/img/red.png"), view);
    // Waiting for the slow address joins its download, so this returns after it landed.
    const ui::Image late = fetchAndWait(address("/img/slow.svg"));

    // A non-empty result proves the slow picture did arrive and decode. Without this check, the
    // view could be keeping the red picture merely because the other load failed.
    ASSERT_FALSE(late.isEmpty());
    EXPECT_EQ(view->image().size(), (ui::Size{6, 4}));
    EXPECT_EQ(view->loadingAddress(), address("/img/red.png"));
}

TEST_F(ImageLoaderTest, FailedOrRefusedLoadLeavesThePlaceholder) {
    // The 2 by 2 size differs from the fixture pictures, so the size alone shows that the
    // placeholder is still in place.
    const ui::Image placeholder = ui::Image::filled({2, 2}, ui::Color::black());
    auto missing = ui::ImageView::make();
    auto refused = ui::ImageView::make();

    loader.loadImage(address("/img/missing.png"), missing, placeholder);
    loader.loadImage("file:///etc/hostname", refused, placeholder);
    // Waits until the 404 has been handled, since checking earlier would see the placeholder
    // whatever the loader did on failure.
    fetchAndWait(address("/img/missing.png"));
    runPending();

    EXPECT_EQ(missing->image().size(), (ui::Size{2, 2}));
    EXPECT_EQ(refused->image().size(), (ui::Size{2, 2}));
}

TEST_F(ImageLoaderTest, ViewDroppedBeforeArrivalIsSkipped) {
    auto view = ui::ImageView::make();
    loader.loadImage(address("/img/red.png"), view);
    // Drops the test's reference while the load is still under way. The fetch that follows must
    // still get its picture, so the download may not depend on the view.
    view.reset();
    EXPECT_FALSE(fetchAndWait(address("/img/red.png")).isEmpty());
}

TEST_F(ImageLoaderTest, PrefetchAndLoadOfOneAddressDownloadOnce) {
    auto view = ui::ImageView::make();
    // Cancelling with nothing queued must be harmless. The second cancel comes after the view has
    // asked for the same address, and must not take the shared download away from it.
    loader.cancelPrefetching();
    loader.prefetch({address("/img/red.png")});
    loader.loadImage(address("/img/red.png"), view);
    loader.cancelPrefetching();

    ASSERT_TRUE(runUntil([&] { return !view->image().isEmpty(); }));
    EXPECT_EQ(stub->requestsFor("/img/red.png").size(), 1u);
}

}  // namespace
}  // namespace vlm::media
