// A long video (200 MB, uncompressed frames, generated at run time) played through the
// player screen from the stand-in host on loopback, against the same file played through the
// same screen from its local path (the decoder reading the file itself):
//  - tap to first frame: from the tap (just before the player screen is presented, in an app
//    that has loaded the video list over the same HTTP client) to the end of the first paint
//    of the video view that shows a frame, the same clock on both sides; medians of alternating
//    rounds; target at most 1.5 x the local figure and at most 1 s;
//  - memory: this process's resident memory while the video plays to its end, above what it
//    was before the tap; target at most 64 MB (the local file's figure beside it);
//  - seek: from a seek to the middle to the next frame drawn; target at most 1 s.
// VLM_BENCH_SMOKE=1 plays an 8 MB file instead.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_main.h"
#include "bench/support/startup_process.h"
#include "devserver/demo.h"
#include "devserver/server.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/player.h"
#include "platform/media/player_p.h"
#include "platform/net/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/player_view_controller.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/view_p.h"
#include "platform/ui/window.h"

namespace vlm::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kRatioTarget = 1.5;
constexpr double kFirstFrameTargetMs = 1000;
constexpr double kMemoryTargetMb = 64;
constexpr double kSeekTargetMs = 1000;
// First-frame rounds on each side; the figures are their medians.
constexpr int kRounds = 25;

std::size_t videoBytes() {
    return smokeRun() ? std::size_t{8} * 1024 * 1024 : std::size_t{200} * 1024 * 1024;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A smoke run only shows that the benchmark still runs: each wait is cut short there, so a
// decoder that never delivers a frame on a machine without video output cannot hold it up.
bool runUntil(const std::function<bool()>& condition, std::chrono::seconds limit = 120s) {
    return foundation::RunLoop::main().runUntil(condition,
                                                smokeRun() ? std::min(limit, 20s) : limit);
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    }
    return 0;
}

struct Stage {
    Stage() {
        server.onPath(
            "/video/uzun.avi",
            devserver::Reply::file(devserver::largeDemoVideo(videoBytes()), "video/x-msvideo"));
        server.onPath("/api/videolar", devserver::Reply::envelope(devserver::Json::array()));
        server.start();
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, server.baseAddress());
        loadVideoList();
        root = std::make_shared<ui::ViewController>();
        window = ui::Window::make(ui::Screen::main().bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    ~Stage() { server.stop(); }

    // The tap comes in an app that has just loaded the video list over the same client.
    void loadVideoList() {
        bool loaded = false;
        net::HttpRequest request;
        request.url = server.baseAddress() + "/videolar";
        net::HttpClient::send(std::move(request), [&](const net::HttpResponse&) { loaded = true; });
        runUntil([&] { return loaded; });
    }

    devserver::Server server;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::Window> window;
};

Stage& stage() {
    return kept<Stage>();
}

// Resident memory above before, in megabytes.
double megabytesAbove(long beforeKb, long peakKb) {
    return static_cast<double>(peakKb - beforeKb) / 1024;
}

// Memory freed by an earlier run is handed back first, so that it does not hide what the
// next run takes.
long residentKbAtStart() {
    ::malloc_trim(0);
    return residentKb();
}

// Whether the video view has painted a frame: a paint that begins once a frame has arrived
// shows it. The wait that looks at this returns once the paint's event is over.
class FramePaintWatch : public QObject {
  public:
    FramePaintWatch(const ui::View& videoView, const media::Player& player)
        : widget_(videoView.impl().widget()), player_(player) {
        widget_->installEventFilter(this);
    }
    ~FramePaintWatch() override {
        if (widget_)
            widget_->removeEventFilter(this);
    }
    bool painted() const { return painted_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && player_.framesShown() > 0)
            painted_ = true;
        return QObject::eventFilter(watched, event);
    }

  private:
    QPointer<QWidget> widget_;
    const media::Player& player_;
    bool painted_ = false;
};

using PlayerMaker = std::function<std::shared_ptr<media::Player>()>;

// The player screen with one video on it.
struct Playback {
    std::shared_ptr<ui::PlayerViewController> controller;
    std::shared_ptr<media::Player> player;
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);
    double firstFrameMs = 0;

    bool failed() const { return player->status() == media::Player::Status::Failed; }
    ~Playback() {
        controller->dismissViewController(false);
        controller.reset();
        player.reset();
        foundation::RunLoop::main().runFor(100ms);
    }
};

// The tap: the player screen presented for the player makePlayer gives, playing at once; the
// clock stops once the screen's video view has drawn the first frame.
std::unique_ptr<Playback> tapToFirstFrame(const PlayerMaker& makePlayer) {
    auto playback = std::make_unique<Playback>();
    const auto tap = Clock::now();
    playback->controller = ui::PlayerViewController::make();
    stage().root->presentViewController(playback->controller, false);
    playback->player = makePlayer();
    playback->player->setDidPlayToEndHandler([ended = playback->ended] { *ended = true; });
    playback->controller->setPlayer(playback->player);
    const FramePaintWatch watch(*playback->controller->view()->findByName("videoView"),
                                *playback->player);
    playback->player->play();
    runUntil([&] { return watch.painted() || playback->failed(); });
    playback->firstFrameMs = millisecondsSince(tap);
    return playback;
}

// Milliseconds from a seek to the middle to the next frame drawn.
double seekToMiddle(Playback& playback) {
    media::Player& player = *playback.player;
    // A video shorter than the way to its middle has ended: the seek starts it again.
    const int framesBeforeSeek = player.framesShown();
    if (*playback.ended)
        player.play();
    const auto start = Clock::now();
    player.seek(player.duration() / 2);
    runUntil([&] { return player.framesShown() > framesBeforeSeek + 1 || playback.failed(); });
    return millisecondsSince(start);
}

// Megabytes of resident memory above before, at the most, while playback plays to its end.
double memoryToEnd(Playback& playback, long beforeKb) {
    long peak = beforeKb;
    runUntil(
        [&] {
            peak = std::max(peak, residentKb());
            return *playback.ended || playback.failed();
        },
        300s);
    return megabytesAbove(beforeKb, peak);
}

std::shared_ptr<media::Player> streamedPlayer() {
    return media::Player::make(stage().server.rootAddress() + "/video/uzun.avi");
}

// The yardstick: the same file, the same screen, the decoder reading the file itself.
std::shared_ptr<media::Player> localPlayer() {
    return media::detail::makeLocalFilePlayerForBenchmark(devserver::largeDemoVideo(videoBytes()));
}

struct FirstFrames {
    std::vector<double> streamedMs;
    std::vector<double> localMs;
    std::string failure;
};

// Rounds of one tap on each side, after a warm-up of each (the media library's loading and
// the file's first read from disk are in neither figure). The side that goes first
// alternates, so that what one side leaves warm (the page cache, the allocator, the decoder's
// code) favours neither.
FirstFrames firstFrameRounds() {
    FirstFrames figures;
    const int rounds = smokeRun() ? 1 : kRounds;
    for (int round = 0; round <= rounds && figures.failure.empty(); ++round) {
        double roundMs[2] = {0, 0};  // streamed, local
        for (const bool local : {round % 2 == 0, round % 2 != 0}) {
            const auto playback = tapToFirstFrame(local ? localPlayer : streamedPlayer);
            if (playback->player->framesShown() == 0) {
                figures.failure = std::string(local ? "local" : "streamed") +
                                  ": no frame drawn: " + playback->player->error();
                return figures;
            }
            roundMs[local ? 1 : 0] = playback->firstFrameMs;
        }
        std::fprintf(stderr, "%s %d: local %.1f ms, streamed %.1f ms\n",
                     round == 0 ? "warm-up" : "round", round, roundMs[1], roundMs[0]);
        if (round > 0) {
            figures.streamedMs.push_back(roundMs[0]);
            figures.localMs.push_back(roundMs[1]);
        }
    }
    return figures;
}

void videoFromLoopback(benchmark::State& state) {
    for (auto _ : state) {
        const FirstFrames rounds = firstFrameRounds();
        if (!rounds.failure.empty()) {
            state.SkipWithError(rounds.failure.c_str());
            break;
        }
        const double firstFrame = median(rounds.streamedMs);
        const double localFirstFrame = median(rounds.localMs);

        long before = residentKbAtStart();
        double localMemory = 0;
        {
            const auto playback = tapToFirstFrame(localPlayer);
            localMemory = memoryToEnd(*playback, before);
        }
        before = residentKbAtStart();
        const auto playback = tapToFirstFrame(streamedPlayer);
        const double seek = seekToMiddle(*playback);
        const double memory = memoryToEnd(*playback, before);

        state.SetIterationTime(firstFrame / 1000);
        state.counters["first_frame_ms"] = firstFrame;
        state.counters["local_first_frame_ms"] = localFirstFrame;
        state.counters["ratio"] = localFirstFrame > 0 ? firstFrame / localFirstFrame : 0;
        state.counters["ratio_target"] = kRatioTarget;
        state.counters["first_frame_target_ms"] = kFirstFrameTargetMs;
        state.counters["memory_above_start_mb"] = memory;
        state.counters["local_memory_above_start_mb"] = localMemory;
        state.counters["memory_target_mb"] = kMemoryTargetMb;
        state.counters["seek_ms"] = seek;
        state.counters["seek_target_ms"] = kSeekTargetMs;
        state.counters["played_to_end"] = *playback->ended ? 1 : 0;
    }
}

BENCHMARK(videoFromLoopback)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vlm::bench

int main(int argc, char** argv) {
    vlm::bench::runOnPlatform(argc, argv);
}
