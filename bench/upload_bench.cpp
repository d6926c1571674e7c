// The media upload of a video: a 200 MB file sent through the message request object's
// multipart path to the stand-in on loopback, beside `curl -F` sending the same file to the
// same route. The stand-in runs in a child process (it writes what it receives to disk), so
// this process's memory is the app's alone. The clock runs from the send to the reply, as
// the user waits from the tap to the closed overlay. Reports both times, their ratio (the
// target is at most 1.3) and the app's peak memory above its start (the target is at most
// 100 MB).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/content/message_request.h"
#include "bench/support/bench_main.h"
#include "devserver/server.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/run_loop.h"

namespace vlm::bench {
namespace {

std::size_t videoBytes() {
    return smokeRun() ? 8u * 1024 * 1024 : 200u * 1024 * 1024;
}

std::filesystem::path workFolder() {
    static const auto folder = [] {
        auto made = std::filesystem::temp_directory_path() /
                    ("vlm-upload-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}

std::string videoFile() {
    static const std::string path = [] {
        const auto file = workFolder() / "video.mp4";
        std::ofstream out(file, std::ios::binary);
        std::string chunk(1024 * 1024, '\0');
        for (std::size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = static_cast<char>((i * 31 + 7) & 0xff);
        for (std::size_t written = 0; written < videoBytes(); written += chunk.size())
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        return file.string();
    }();
    return path;
}

// The stand-in in a child process: stores uploads on disk, answers with an envelope, and
// ends when this process closes its pipe.
struct ChildStandIn {
    ChildStandIn() {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            std::abort();
        pid = ::fork();
        if (pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            devserver::Server server;
            server.storeUploads("/omr/upload/",
                                {(workFolder() / "received").string(), 512u * 1024 * 1024});
            server.on("subject/message/send", devserver::Reply::envelope(nullptr));
            server.start();
            const int listening = server.port();
            if (::write(fromChild[1], &listening, sizeof listening) != sizeof listening)
                ::_exit(1);
            char byte;
            while (::read(toChild[0], &byte, 1) > 0) {
            }
            server.stop();
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        keepAlive = toChild[1];
        if (::read(fromChild[0], &port, sizeof port) != sizeof port)
            std::abort();
        ::close(fromChild[0]);
    }
    ~ChildStandIn() {
        ::close(keepAlive);
        ::waitpid(pid, nullptr, 0);
        std::filesystem::remove_all(workFolder());
    }
    std::string root() const { return "http://127.0.0.1:" + std::to_string(port); }
    pid_t pid = -1;
    int keepAlive = -1;
    int port = 0;
};

ChildStandIn& standIn() {
    return kept<ChildStandIn>();
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// One upload through the app's path; true when the success callback came.
bool uploadThroughApp() {
    content::MessageRequest request;
    request.subjectID = "1";
    request.objectID = "0";
    request.fileType = "video";
    request.mediaURL = videoFile();
    bool done = false;
    bool succeeded = false;
    request.sendMedia(
        [&](const api::Json&) {
            done = true;
            succeeded = true;
        },
        [&](const std::optional<api::Json>&) { done = true; });
    foundation::RunLoop::main().runUntil([&] { return done; }, std::chrono::minutes(5));
    return succeeded;
}

bool uploadWithCurl() {
    const std::string command =
        "curl -s -o /dev/null -F do=subject/message/send -F subjectId=1 -F id=0 "
        "-F 'upload[0]=@" +
        videoFile() + ";filename=video.mp4;type=video/mp4' " + standIn().root() + "/omr/upload/";
    return std::system(command.c_str()) == 0;
}

double secondsOf(bool (*work)(), bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void videoUpload(benchmark::State& state) {
    foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, standIn().root() + "/api");
    videoFile();
    const long startKb = residentKb();
    long peakKb = startKb;
    double oursTotal = 0;
    double curlTotal = 0;
    for (auto _ : state) {
        bool ok = false;
        const double mine = secondsOf(uploadThroughApp, ok);
        if (!ok) {
            state.SkipWithError("the app's upload failed");
            return;
        }
        peakKb = std::max(peakKb, residentKb());
        oursTotal += mine;
        curlTotal += secondsOf(uploadWithCurl, ok);
        if (!ok) {
            state.SkipWithError("curl's upload failed (is curl installed?)");
            return;
        }
        state.SetIterationTime(mine);
    }
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    peakKb = std::max(peakKb, static_cast<long>(usage.ru_maxrss));
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_s"] = oursTotal / runs;
    state.counters["curl_s"] = curlTotal / runs;
    state.counters["ratio"] = curlTotal > 0 ? oursTotal / curlTotal : 0;
    state.counters["peak_above_start_mb"] = static_cast<double>(peakKb - startKb) / 1024;
    state.counters["file_mb"] = static_cast<double>(videoBytes()) / (1024 * 1024);
}

BENCHMARK(videoUpload)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
}  // namespace vlm::bench

int main(int argc, char** argv) {
    vlm::bench::runOnPlatform(argc, argv);
}
