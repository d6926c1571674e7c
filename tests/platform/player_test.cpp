#include "platform/media/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/demo.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/media/camera_probe.h"
#include "platform/media/multimedia_loader_p.h"
#include "platform/media/player_stream.h"
#include "platform/media/video_thumbnail.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/player_view_controller.h"
#include "platform/ui/window.h"
#include "tests/support/case_name.h"
#include "tests/support/held_replies.h"
#include "tests/support/mouse.h"
#include "tests/support/platform_test.h"
#include "tests/support/stub_api.h"

namespace vlm::media {
namespace {

using namespace std::chrono_literals;
using vlm::testing::PrintTo;

constexpr const char* kVideoPath = "/static/demo/catalogue/video/tanitim.avi";
// Longer than any presentation or dismissal animation.
constexpr foundation::Duration kAnimation = 1s;
// Playing the two-second demo video in real time, on a loaded machine.
constexpr foundation::Duration kPlaybackLimit = 60s;

std::string fixtureBytes(const std::string& name) {
    std::ifstream file(std::string(VLM_TEST_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The demo video whose transfer stops at half its length, every time it is asked for.
devserver::Reply demoVideoCutInHalf() {
    const std::string& video = devserver::shortDemoVideo();
    return devserver::Reply::bytes(video, "video/x-msvideo").cutAfterBytes(video.size() / 2);
}

class RecordingPlayerDelegate : public ui::PlayerViewControllerDelegate {
  public:
    int playedToEnd = 0;
    int dismissed = 0;
    void playerViewControllerDidPlayToEnd(ui::PlayerViewController&) override { ++playedToEnd; }
    void playerViewControllerDidDismiss(ui::PlayerViewController&) override { ++dismissed; }
};

// A window with a root screen that presents the player screen, and the stand-in host
// serving the demo video.
class PlayerTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Loopback videos load only while the API base is on loopback.
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, stub.baseAddress());
        devserver::installMediaDemo(stub.server());
        root = std::make_shared<ui::ViewController>();
        window = ui::Window::make(ui::Screen::main().bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        ui::Application::shared().reset();
        PlatformTest::TearDown();
    }

    std::string address(const std::string& path) const { return stub.rootAddress() + path; }

    // Makes a player for path and follows what it reports.
    std::shared_ptr<Player> makePlayer(const std::string& url) {
        auto player = Player::make(url);
        player->setDidPlayToEndHandler([this] { ++playedToEnd; });
        player->setFailureHandler([this](const std::string&) { ++failures; });
        return player;
    }

    // Presents the player screen for player, animated, and starts playback when the
    // presentation has finished, as the product screen does.
    void presentAndPlay(const std::shared_ptr<Player>& player) {
        controller = ui::PlayerViewController::make();
        controller->setPlayer(player);
        controller->setDelegate(delegate);
        root->presentViewController(controller, true, [player] { player->play(); });
        EXPECT_FALSE(player->isPlaying()) << "played before the presentation finished";
        advance(kAnimation);
        ASSERT_EQ(root->presentedViewController(), controller);
    }

    // The video view's picture as PNG bytes (the file stays in the build folder).
    std::string grabbedVideo(const std::string& moment) const {
        const std::string path = std::string(VLM_BUILD_DIR) + "/player-video-" + moment + ".png";
        EXPECT_TRUE(controller->videoView->grabToFile(path));
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    testing::StubApi stub;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::PlayerViewController> controller;
    std::shared_ptr<RecordingPlayerDelegate> delegate = std::make_shared<RecordingPlayerDelegate>();
    int playedToEnd = 0;
    int failures = 0;
};

TEST_F(PlayerTest, ServedVideoPlaysToEndAndTellsHandlerAndDelegate) {
    auto player = makePlayer(address(kVideoPath));
    EXPECT_EQ(player->status(), Player::Status::Loading);
    presentAndPlay(player);
    const std::string blackVideo = grabbedVideo("before");
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(controller->playPauseButton->currentTitle(), "Duraklat");

    ASSERT_TRUE(runUntil([&] { return delegate->playedToEnd == 1; }, kPlaybackLimit))
        << "status " << static_cast<int>(player->status()) << " error " << player->error();
    EXPECT_EQ(playedToEnd, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(player->status(), Player::Status::ReadyToPlay);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(controller->playPauseButton->currentTitle(), "Oynat");
    EXPECT_TRUE(controller->errorLabel->isHidden());
    // The video and nothing else, fetched twice: from the start, and its end alongside for the
    // index the decoder reads there first.
    const std::string once = std::string("GET ") + kVideoPath + "\n";
    EXPECT_EQ(stub.requestsAsText(), once + once);
    EXPECT_NE(grabbedVideo("after"), blackVideo) << "no frame reached the screen";
}

struct TimelineCase {
    const char* name;
    // Where the stand-in serves the video (the demo's own address, or one added here).
    std::string path;
    // The generated file served there; none for the demo's own video.
    std::size_t generatedBytes;
    const char* length;
};

class PlayerTimelineTest : public PlayerTest, public ::testing::WithParamInterface<TimelineCase> {};

// While a video whose length the decoder knows plays, the screen shows its timeline: the
// length, and the position as it moves along. The length may come after the first frame: the
// timeline waits for it.
TEST_P(PlayerTimelineTest, ShowsTheLengthAndThePositionWhilePlaying) {
    if (GetParam().generatedBytes > 0) {
        const std::string file = devserver::largeDemoVideo(GetParam().generatedBytes);
        stub->onPath(GetParam().path, devserver::Reply::file(file, "video/x-msvideo"));
    }
    auto player = makePlayer(address(GetParam().path));
    presentAndPlay(player);
    ASSERT_TRUE(runUntil([&] { return !controller->timeline->isHidden(); }, kPlaybackLimit))
        << "the timeline never showed; length " << player->duration();
    EXPECT_GT(player->duration(), 0);
    EXPECT_FALSE(controller->positionLabel->isHidden());
    EXPECT_EQ(controller->durationLabel->text(), GetParam().length);
    ASSERT_TRUE(runUntil([&] { return playedToEnd == 1; }, kPlaybackLimit));
    EXPECT_EQ(controller->timelineFraction(), 1.0) << "the timeline stopped short of the end";
    EXPECT_EQ(controller->positionLabel->text(), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerTimelineTest,
                         ::testing::Values(TimelineCase{"DemoVideo", kVideoPath, 0, "0:02"},
                                           TimelineCase{"GeneratedOneSecond", "/video/kisa.avi",
                                                        8 * 1024 * 1024, "0:01"}),
                         testing::CaseName{});

TEST_F(PlayerTest, PlayPauseButtonPausesAndResumesUntilTheEnd) {
    auto player = makePlayer(address(kVideoPath));
    presentAndPlay(player);
    controller->playPauseButton->tap();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(controller->playPauseButton->currentTitle(), "Oynat");
    ASSERT_TRUE(settle());
    ASSERT_TRUE(runUntil([&] { return player->status() == Player::Status::ReadyToPlay; }));
    EXPECT_EQ(playedToEnd, 0) << "played while paused";

    controller->playPauseButton->tap();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(controller->playPauseButton->currentTitle(), "Duraklat");
    ASSERT_TRUE(runUntil([&] { return playedToEnd == 1; }, kPlaybackLimit));
}

// A person drags the timeline's thumb half its width along and lets go: the video goes there,
// and the thumb stays where it was let go.
TEST_F(PlayerTest, DraggingTheTimelineSeeksWhereItIsLetGo) {
    auto player = makePlayer(address(kVideoPath));
    presentAndPlay(player);
    ASSERT_TRUE(
        runUntil([&] { return !controller->timeline->isHidden() && player->framesShown() > 0; },
                 kPlaybackLimit))
        << "the timeline never showed; length " << player->duration();
    controller->playPauseButton->tap();
    ASSERT_TRUE(settle());
    const double before = controller->timelineFraction();
    ASSERT_LT(before, 0.4) << "paused too late to drag half the width";

    // The thumb's middle, within a pixel or two for any thumb of about 16 px.
    const double width = controller->timeline->frame().width;
    const double middle = controller->timeline->frame().height / 2;
    const double thumb = 8 + before * (width - 16);
    testing::Mouse(*controller->timeline).drag({thumb, middle}, {thumb + width / 2, middle});

    const double letGo = controller->timelineFraction();
    EXPECT_GT(letGo, before + 0.4) << "the thumb did not stay where it was let go";
    EXPECT_GE(player->position(), static_cast<long long>((before + 0.4) * player->duration()))
        << "the video did not go where the timeline was let go";
    ASSERT_TRUE(settle());
    EXPECT_GT(controller->timelineFraction(), before + 0.4) << "the thumb went back";
}

// A long video on a slow connection: the first transfer breaks off after the start of the file,
// and the server holds back every later stretch until the test lets it go, so the decoder's
// thread waits for bytes while the user seeks, pauses and plays again, however fast this
// machine plays. The bytes arrive on the main thread: those taps must not wait for the
// decoder, or neither would go on.
TEST_F(PlayerTest, SeekPauseAndPlayWhileDecoderWaitsForBytesDoNotStopTheApp) {
    const std::string path = devserver::largeDemoVideo(24 * 1024 * 1024);
    std::ifstream in(path, std::ios::binary);
    const auto file = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                          std::istreambuf_iterator<char>());
    // Some frames, and well short of where the player stops reading ahead.
    constexpr std::size_t kSentBeforeBreak = 4 * 1024 * 1024;
    testing::HeldReplies middleOfTheFile;
    auto heldRequests = std::make_shared<std::atomic<int>>(0);
    stub->onPath("/video/yavas.avi", devserver::Handler([=, released = middleOfTheFile.released()](
                                                            const devserver::Request& request) {
                     const auto range = request.header("Range").value_or("bytes=0-");
                     const auto spec = range.substr(range.find('=') + 1);
                     if (spec == "0-")
                         return devserver::Reply::bytes(*file, "video/x-msvideo")
                             .cutAfterBytes(kSentBeforeBreak);
                     // The end ("bytes=-n") comes at once.
                     const auto from = spec.starts_with("-") ? file->size() : std::stoull(spec);
                     if (from + 1024 * 1024 < file->size()) {
                         ++*heldRequests;
                         released.wait_for(30s);
                     }
                     return devserver::Reply::file(path, "video/x-msvideo");
                 }));
    auto player = makePlayer(address("/video/yavas.avi"));
    presentAndPlay(player);
    ASSERT_TRUE(
        runUntil([&] { return player->framesShown() > 0 || failures > 0; }, kPlaybackLimit));
    ASSERT_EQ(failures, 0) << player->error();
    ASSERT_TRUE(
        runUntil([&] { return *heldRequests > 0 && player->isWaitingForData(); }, kPlaybackLimit));

    const long long middle = player->duration() / 2;
    ASSERT_GT(middle, 0);
    const int framesBeforeSeek = player->framesShown();
    player->seek(middle);
    controller->playPauseButton->tap();
    controller->playPauseButton->tap();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GE(player->position(), middle) << "the timeline went back before the seek";
    middleOfTheFile.release();
    ASSERT_TRUE(
        runUntil([&] { return player->framesShown() > framesBeforeSeek + 1; }, kPlaybackLimit));
    ASSERT_TRUE(runUntil([&] { return playedToEnd == 1 || failures > 0; }, kPlaybackLimit));
    EXPECT_EQ(failures, 0) << player->error();
}

// The decoder reads an AVI's index at the end of the file before the frames from the start.
// The end comes alongside the start, so reading it neither cuts the transfer from the start nor
// asks for anything more; and each window ahead must still be asked for while the reader has
// held bytes left to read, not only once it has run out of them and waits a round trip.
TEST_F(PlayerTest, StreamReadsTheEndAlongsideAndAsksForTheNextWindowAheadOfTheReader) {
    const std::string path = devserver::largeDemoVideo(24 * 1024 * 1024);
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stub->onPath("/video/uzun.avi", devserver::Reply::file(path, "video/x-msvideo"));
    PlayerStream stream(address("/video/uzun.avi"));
    ASSERT_TRUE(runUntil([&] { return stream.isReady() || !stream.failure().empty(); }));
    ASSERT_EQ(stream.failure(), "");
    ASSERT_EQ(stream.size(), file.size());

    // Reads on from pos up to end, checking the bytes, and moves pos along.
    std::uint64_t pos = 0;
    const auto readTo = [&](std::uint64_t end) {
        while (pos < end) {
            const std::string bytes =
                stream.read(pos, std::min<std::uint64_t>(end - pos, 64 * 1024));
            ASSERT_FALSE(bytes.empty()) << "nothing read at " << pos << ": " << stream.failure();
            ASSERT_EQ(bytes, file.substr(pos, bytes.size())) << "at " << pos;
            pos += bytes.size();
        }
    };

    // The index at the end, read to the last byte.
    pos = file.size() - 64 * 1024;
    ASSERT_NO_FATAL_FAILURE(readTo(file.size()));
    EXPECT_EQ(stream.read(pos, 1), "");
    ASSERT_TRUE(runUntil([&] { return stream.transferStoppedAt().has_value(); }));
    EXPECT_LT(*stream.transferStoppedAt(), file.size()) << "the transfer from the start was cut";
    EXPECT_EQ(stub.requestsAsText(), "GET /video/uzun.avi\nGET /video/uzun.avi\n");

    // The frames from the start.
    pos = 0;
    // Left unread at the end of a window when the reader stops: less than the distance at which
    // the transfer is taken up again.
    constexpr std::uint64_t kLeft = 1024 * 1024;
    int windowsAskedForAhead = 0;
    while (pos < file.size()) {
        ASSERT_TRUE(runUntil([&] { return stream.transferStoppedAt().has_value(); }));
        const std::uint64_t stopped = *stream.transferStoppedAt();
        if (stopped < file.size() && stopped > pos + kLeft) {
            // Held bytes only: these reads neither wait nor let the main loop run.
            ASSERT_NO_FATAL_FAILURE(readTo(stopped - kLeft));
            ASSERT_FALSE(stream.transferStoppedAt())
                << "nothing asked for past " << stopped << " with " << kLeft << " bytes left";
            ++windowsAskedForAhead;
        }
        ASSERT_NO_FATAL_FAILURE(readTo(std::min<std::uint64_t>(pos + 64 * 1024, file.size())));
    }
    EXPECT_GE(windowsAskedForAhead, 2);
    EXPECT_EQ(stream.failure(), "");
}

// How much of a video's start must arrive before the decoder may read it: a start that may
// begin a picture waits until enough of it shows whether the picture is too large to decode;
// any other start opens on its first bytes.
struct OpeningCase {
    const char* name;
    std::string (*body)();  // made when the case runs: the video is generated
    bool opensOnTheFirstBytes;
};

class StreamOpeningTest : public PlayerTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(StreamOpeningTest, OpensOnTheFirstBytesOnlyWhereNoPictureBeginsSo) {
    constexpr std::size_t kSent = 8 * 1024;
    const std::string body = GetParam().body();
    ASSERT_GT(body.size(), kSent);
    stub->onPath("/video/start",
                 devserver::Reply::bytes(body, "video/x-msvideo").heldAfterBytes(kSent));
    PlayerStream stream(address("/video/start"));
    ASSERT_TRUE(
        runUntil([&] { return stream.arrivedBytes() >= kSent || !stream.failure().empty(); }));
    ASSERT_EQ(stream.failure(), "");

    EXPECT_EQ(stream.isReady(), GetParam().opensOnTheFirstBytes);
    if (stream.isReady()) {
        EXPECT_EQ(stream.read(0, kSent), body.substr(0, kSent));
    }
}

std::string startOfDemoVideo() {
    std::ifstream in(devserver::largeDemoVideo(2 * 1024 * 1024), std::ios::binary);
    std::string start(100 * 1024, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    return start;
}

std::string hugePicture() {
    return fixtureBytes("images/huge-16000x16000.png");
}

std::string svgBehindALongComment() {
    return "<?xml version=\"1.0\"?>\n<!--" + std::string(20 * 1024, 'x') +
           "-->\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" height=\"20000\"/>";
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamOpeningTest,
                         ::testing::Values(OpeningCase{"Video", startOfDemoVideo, true},
                                           OpeningCase{"Picture", hugePicture, false},
                                           OpeningCase{"SvgBehindALongComment",
                                                       svgBehindALongComment, false}),
                         testing::CaseName{});

struct BrokenVideoCase {
    const char* name;
    devserver::Reply reply;
};

class PlayerBrokenVideoTest : public PlayerTest,
                              public ::testing::WithParamInterface<BrokenVideoCase> {};

TEST_P(PlayerBrokenVideoTest, ReportsFailureOnceAndShowsErrorText) {
    stub->onPath("/video/broken.webm", GetParam().reply);
    // A signed address: its query must never reach the device log.
    auto player = makePlayer(address("/video/broken.webm?token=gizli-imza"));
    presentAndPlay(player);

    ASSERT_TRUE(runUntil([&] { return failures == 1; }, kPlaybackLimit));
    EXPECT_EQ(player->status(), Player::Status::Failed);
    EXPECT_FALSE(player->error().empty());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(playedToEnd, 0);
    EXPECT_FALSE(controller->errorLabel->isHidden());
    EXPECT_EQ(controller->errorLabel->text(), "Video oynatılamadı.");
    EXPECT_TRUE(controller->playPauseButton->isHidden());
    ASSERT_TRUE(settle());
    EXPECT_EQ(failures, 1);
    const auto lines = foundation::loggedLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("/video/broken.webm") != std::string::npos;
    })) << "the failure is not logged";
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("gizli-imza"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerBrokenVideoTest,
    ::testing::Values(
        BrokenVideoCase{"MissingFile", devserver::Reply::html(404, "yok")},
        BrokenVideoCase{"NotAVideo",
                        devserver::Reply::bytes(std::string(4000, '\x5a'), "video/webm")},
        BrokenVideoCase{"DroppedConnection", devserver::Reply::dropped()},
        BrokenVideoCase{"EmptyBody", devserver::Reply::bytes("", "video/webm")},
        BrokenVideoCase{"StopsHalfway", demoVideoCutInHalf()},
        BrokenVideoCase{"RedirectToAPrivateHost",
                        devserver::Reply::redirect("https://10.0.0.7/v.webm")},
        BrokenVideoCase{"RedirectToALocalFile", devserver::Reply::redirect("file:///etc/hostname")},
        BrokenVideoCase{"WebPage", devserver::Reply::html(200, "<html><body>yok</body></html>")}),
    testing::CaseName{});

// A picture too large to decode, served as a video, is refused rather than shown as a still.
INSTANTIATE_TEST_SUITE_P(Pictures, PlayerBrokenVideoTest,
                         ::testing::Values(BrokenVideoCase{
                             "PictureOverThePixelLimit",
                             devserver::Reply::bytes(fixtureBytes("images/huge-16000x16000.png"),
                                                     "video/webm")}),
                         testing::CaseName{});

struct RefusedAddressCase {
    const char* name;
    // The API base the bundle names while the player is made (the loopback host is
    // loadable only while the API base is itself loopback http).
    bool apiBaseOnLoopback;
    // The address; "{root}" stands for the stand-in host's root.
    const char* address;
};

class PlayerRefusedAddressTest : public PlayerTest,
                                 public ::testing::WithParamInterface<RefusedAddressCase> {};

TEST_P(PlayerRefusedAddressTest, FailsAtOnceWithoutAnyRequest) {
    if (!GetParam().apiBaseOnLoopback) {
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey,
                                                "https://api.velmorandi.invalid/api");
    }
    std::string url = GetParam().address;
    if (const auto at = url.find("{root}"); at != std::string::npos) {
        url.replace(at, 6, stub.rootAddress());
    }
    auto player = makePlayer(url);
    EXPECT_EQ(player->status(), Player::Status::Failed);
    EXPECT_EQ(net::HttpClient::openRequestCount(), 0u);
    EXPECT_EQ(failures, 0) << "reported inside the call";
    player->play();
    EXPECT_FALSE(player->isPlaying());
    runPending();
    EXPECT_EQ(failures, 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(stub.requestsAsText(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerRefusedAddressTest,
    ::testing::Values(RefusedAddressCase{"LoopbackWhileApiIsRemote", false,
                                         "{root}/static/demo/catalogue/video/tanitim.avi"},
                      RefusedAddressCase{"LocalFile", true, "file:///etc/hostname"},
                      RefusedAddressCase{"DataAddress", true, "data:video/webm;base64,GkXfow=="},
                      RefusedAddressCase{"PrivateRangeHost", true, "https://10.0.0.7/tanitim.webm"},
                      RefusedAddressCase{"PlainHttpElsewhere", false,
                                         "http://video.velmorandi.invalid/v.webm"}),
    testing::CaseName{});

// The media library loads with the first player; where it cannot be loaded, every user of it
// reports a plain failure instead of crashing.
TEST_F(PlayerTest, WithoutTheMediaLibraryPlayerFailsAndNoCameraOrThumbnailIsOffered) {
    struct BuildLibraryAgain {
        ~BuildLibraryAgain() { setMultimediaLibraryForTesting(std::nullopt); }
    } restore;
    setMultimediaLibraryForTesting(std::string(VLM_BUILD_DIR) + "/libvlm_no_such_media.so");
    auto player = makePlayer(address(kVideoPath));
    presentAndPlay(player);
    ASSERT_TRUE(runUntil([&] { return failures == 1; }, kPlaybackLimit));
    EXPECT_EQ(player->status(), Player::Status::Failed);
    EXPECT_FALSE(controller->errorLabel->isHidden());
    EXPECT_TRUE(controller->playPauseButton->isHidden());
    EXPECT_EQ(cameraAccess(), CameraAccess::NoCamera);

    // A video that gives a thumbnail where the library loads.
    const std::string video = std::string(VLM_BUILD_DIR) + "/player-demo.avi";
    std::ofstream(video, std::ios::binary) << devserver::shortDemoVideo();
    std::optional<std::optional<ui::Image>> thumbnail;
    makeVideoThumbnail(video, [&](std::optional<ui::Image> made) { thumbnail = std::move(made); });
    ASSERT_TRUE(runUntil([&] { return thumbnail.has_value(); }));
    EXPECT_FALSE(thumbnail->has_value());
    ASSERT_TRUE(settle());
    EXPECT_EQ(net::HttpClient::openRequestCount(), 0u) << "still fetching for a failed player";
}

TEST_F(PlayerTest, CloseButtonPausesAndDismissesThenTellsDelegate) {
    auto player = makePlayer(address(kVideoPath));
    presentAndPlay(player);
    controller->closeButton->tap();
    EXPECT_FALSE(player->isPlaying());
    advance(kAnimation);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(delegate->dismissed, 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(delegate->playedToEnd, 0);
}

// The decoders' libraries' pages in memory, in kB: all of them, and those that no other
// process holds (another test's decoder may share them).
struct DecoderLibraryPages {
    long residentKb = 0;
    long privateKb = 0;
};

DecoderLibraryPages decoderLibraryPages() {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool decoderLibrary = false;
    DecoderLibraryPages pages;
    const auto kbAfter = [&](const char* field) {
        return std::stol(line.substr(std::strlen(field)));
    };
    while (std::getline(smaps, line)) {
        const bool mappingHeader = !line.empty() &&
                                   std::isxdigit(static_cast<unsigned char>(line[0])) &&
                                   line.find('-') < line.find(' ');
        if (mappingHeader)
            decoderLibrary = line.find("/libavcodec.so") != std::string::npos ||
                             line.find("/libavformat.so") != std::string::npos;
        else if (decoderLibrary && line.rfind("Rss:", 0) == 0)
            pages.residentKb += kbAfter("Rss:");
        else if (decoderLibrary && line.rfind("Private_Clean:", 0) == 0)
            pages.privateKb += kbAfter("Private_Clean:");
    }
    return pages;
}

TEST_F(PlayerTest, DecoderLibrariesGiveBackTheirPagesOnceNoPlayerIsLeftAndPlayAgain) {
    // Below this, the decoders' code counts as given back.
    constexpr long kLeftPrivateKb = 64;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first video" : "after the pages went");
        auto player = makePlayer(address(kVideoPath));
        presentAndPlay(player);
        ASSERT_TRUE(runUntil([&] { return delegate->playedToEnd == round + 1; }, kPlaybackLimit))
            << "status " << static_cast<int>(player->status()) << " error " << player->error();
        const DecoderLibraryPages whilePlayed = decoderLibraryPages();
        EXPECT_GT(whilePlayed.residentKb, 256) << "the decoders' code was never read in";

        const auto waitForReleaseAfter = [&](const std::function<void()>& cause) {
            const int releases = backendPageReleasesForTesting();
            cause();
            return runUntil([&] { return backendPageReleasesForTesting() > releases; });
        };
        ASSERT_TRUE(waitForReleaseAfter([&] {
            controller->closeButton->tap();
            advance(kAnimation);
            controller.reset();
            player.reset();
        }));
        // A page that another test's process also held stays, and is this process's alone
        // once that one ends: giving the pages back again takes it too.
        for (int again = 0; again < 3 && decoderLibraryPages().privateKb >= kLeftPrivateKb; ++again)
            ASSERT_TRUE(waitForReleaseAfter(releaseBackendPagesForTesting));
        EXPECT_LT(decoderLibraryPages().privateKb, kLeftPrivateKb)
            << "of " << whilePlayed.privateKb << " kB";
    }
}

}  // namespace
}  // namespace vlm::media
