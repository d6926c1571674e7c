// A long video (200 MB, uncompressed frames, generated at run time) played through the
// player screen from the stand-in host on loopback, against the same file played from its
// local path by a bare media player:
//  - tap to first frame: from the player being asked to play (the tap) to its first frame
//    drawn; target at most 1.5 x the local figure and at most 1 s;
//  - memory: this process's resident memory while the video plays to its end, above what it
//    was before the tap; target at most 64 MB;
//  - seek: from a seek to the middle to the next frame drawn; target at most 1 s.
// VLM_BENCH_SMOKE=1 plays an 8 MB file instead.
#include <benchmark/benchmark.h>

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/bench_main.h"
#include "devserver/demo.h"
#include "devserver/server.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/player.h"
#include "platform/ui/application.h"
#include "platform/ui/player_view_controller.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace vlm::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kRatioTarget = 1.5;
constexpr double kFirstFrameTargetMs = 1000;
constexpr double kMemoryTargetMb = 64;
constexpr double kSeekTargetMs = 1000;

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
        server.start();
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, server.baseAddress());
        root = std::make_shared<ui::ViewController>();
        window = ui::Window::make(ui::Screen::main().bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    ~Stage() { server.stop(); }
    devserver::Server server;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::Window> window;
};

Stage& stage() {
    return kept<Stage>();
}

// The same file from its local path, decoded by a bare media player: the first frame.
double localFirstFrameMs() {
    // The decoder the application's player uses.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QMediaPlayer player;
    QVideoSink sink;
    int frames = 0;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, [&](const QVideoFrame& frame) {
        if (frame.isValid())
            ++frames;
    });
    player.setVideoSink(&sink);
    const auto start = Clock::now();
    player.setSource(
        QUrl::fromLocalFile(QString::fromStdString(devserver::largeDemoVideo(videoBytes()))));
    player.play();
    runUntil([&] { return frames > 0; });
    const double elapsed = millisecondsSince(start);
    player.stop();
    return elapsed;
}

void videoFromLoopback(benchmark::State& state) {
    // Headless, playback never starts and the run waits for good: known, being looked into.
    if (smokeRun()) {
        for (auto _ : state)
            state.SkipWithError("skipped in the smoke run: headless playback does not start");
        return;
    }
    const double local = localFirstFrameMs();
    for (auto _ : state) {
        const long before = residentKb();
        long peak = before;
        auto controller = ui::PlayerViewController::make();
        stage().root->presentViewController(controller, false);
        const auto tap = Clock::now();
        auto player = media::Player::make(stage().server.rootAddress() + "/video/uzun.avi");
        bool ended = false;
        player->setDidPlayToEndHandler([&] { ended = true; });
        controller->setPlayer(player);
        player->play();
        runUntil([&] {
            return player->framesShown() > 0 || player->status() == media::Player::Status::Failed;
        });
        const double firstFrame = millisecondsSince(tap);

        // A video shorter than the way to its middle has ended: the seek starts it again.
        const int framesBeforeSeek = player->framesShown();
        if (ended)
            player->play();
        const auto seekStart = Clock::now();
        player->seek(player->duration() / 2);
        runUntil([&] {
            return player->framesShown() > framesBeforeSeek + 1 ||
                   player->status() == media::Player::Status::Failed;
        });
        const double seek = millisecondsSince(seekStart);

        runUntil(
            [&] {
                peak = std::max(peak, residentKb());
                return ended || player->status() == media::Player::Status::Failed;
            },
            300s);
        state.SetIterationTime(firstFrame / 1000);
        state.counters["first_frame_ms"] = firstFrame;
        state.counters["local_first_frame_ms"] = local;
        state.counters["ratio"] = local > 0 ? firstFrame / local : 0;
        state.counters["ratio_target"] = kRatioTarget;
        state.counters["first_frame_target_ms"] = kFirstFrameTargetMs;
        state.counters["memory_above_start_mb"] = static_cast<double>(peak - before) / 1024;
        state.counters["memory_target_mb"] = kMemoryTargetMb;
        state.counters["seek_ms"] = seek;
        state.counters["seek_target_ms"] = kSeekTargetMs;
        state.counters["played_to_end"] = ended ? 1 : 0;
        controller->dismissViewController(false);
        foundation::RunLoop::main().runFor(100ms);
    }
}

BENCHMARK(videoFromLoopback)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vlm::bench

int main(int argc, char** argv) {
    return vlm::bench::runOnPlatform(argc, argv);
}
