// A long video (200 MB, uncompressed frames, generated at run time) played through the
// player screen from the stand-in host on loopback, against the same file played from its
// local path by a bare media player:
//  - tap to first frame: from the player being asked to play (the tap, in an app that has
//    loaded the video list over the same HTTP client) to its first frame drawn; target at
//    most 1.5 x the local figure and at most 1 s;
//  - memory: this process's resident memory while the video plays to its end, above what it
//    was before the tap; target at most 64 MB (the bare player's figure beside it);
//  - seek: from a seek to the middle to the next frame drawn; target at most 1 s.
// VLM_BENCH_SMOKE=1 plays an 8 MB file instead.
#include <benchmark/benchmark.h>

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <malloc.h>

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
#include "platform/net/http_client.h"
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

struct LocalFigures {
    double firstFrameMs = 0;
    double memoryAboveStartMb = 0;
};

// The same file from its local path, decoded by a bare media player: the first frame, and
// the memory while it plays to its end.
LocalFigures localFigures() {
    // The decoder the application's player uses.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    const QString path = QString::fromStdString(devserver::largeDemoVideo(videoBytes()));
    const long before = residentKbAtStart();
    long peak = before;
    LocalFigures figures;
    {
        QMediaPlayer player;
        QVideoSink sink;
        int frames = 0;
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, [&](const QVideoFrame& frame) {
            if (frame.isValid())
                ++frames;
        });
        player.setVideoSink(&sink);
        const auto start = Clock::now();
        player.setSource(QUrl::fromLocalFile(path));
        player.play();
        runUntil([&] { return frames > 0; });
        figures.firstFrameMs = millisecondsSince(start);
        runUntil(
            [&] {
                peak = std::max(peak, residentKb());
                return player.mediaStatus() == QMediaPlayer::EndOfMedia ||
                       player.error() != QMediaPlayer::NoError;
            },
            300s);
        player.stop();
    }
    figures.memoryAboveStartMb = megabytesAbove(before, peak);
    return figures;
}

void videoFromLoopback(benchmark::State& state) {
    const LocalFigures local = localFigures();
    for (auto _ : state) {
        const long before = residentKbAtStart();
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
        if (player->framesShown() == 0) {
            state.SkipWithError(("no frame drawn: " + player->error()).c_str());
            controller->dismissViewController(false);
            break;
        }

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
        state.counters["local_first_frame_ms"] = local.firstFrameMs;
        state.counters["ratio"] = local.firstFrameMs > 0 ? firstFrame / local.firstFrameMs : 0;
        state.counters["ratio_target"] = kRatioTarget;
        state.counters["first_frame_target_ms"] = kFirstFrameTargetMs;
        state.counters["memory_above_start_mb"] = megabytesAbove(before, peak);
        state.counters["local_memory_above_start_mb"] = local.memoryAboveStartMb;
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
