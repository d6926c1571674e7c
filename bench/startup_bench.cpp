// Start-up of the executable, process start to the first frame of the sign-in screen, on a
// first launch (a fresh data folder) against the embedded demo API, headless; beside a bare
// Qt Widgets window (yardstick_bare_window, an executable of its own without our code or the
// web engine) launched in turn with the application in the same run. Also the memory
// of the application (and of the web engine's processes, when there are any) after start-up
// and after signing in.
//
// Also process start to the sign-in screen visible (the first paint after it is the content
// with neither the launch picture nor the splash over it), against the splash's 1.0 s plus
// 1.5 x the bare window's first frame. The first frame is the launch screen (the splash
// picture); the application and its demo API are made after it.
//
// Targets: first frame <= 200 ms and <= 1.5 x the bare window; the web engine's libraries not
// loaded and none of its processes started at the first frame; <= 80 MB resident at the
// first frame. The engine starts in the idle moments after the first frame, so the settled
// figures (2 s later) include it.
// Wall-clock figures depend on how busy the machine is; the processor time used until the
// first frame (cpu_ms) and its ratio to the bare window's do much less.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/bench_main.h"
#include "bench/support/startup_process.h"

namespace {

using vlm::bench::ChildRun;
using vlm::bench::median;

constexpr int kLaunches = 9;
constexpr int kSignIns = 3;
constexpr double kFirstFrameTargetMs = 200;
constexpr double kBareWindowRatioTarget = 1.5;
constexpr double kResidentTargetKb = 80 * 1024;
constexpr double kSplashMs = 1000;

// The executable of this build, or another build's (to compare builds) named by
// VLM_BENCH_APPLICATION.
std::string application() {
    const char* other = std::getenv("VLM_BENCH_APPLICATION");
    return other != nullptr && *other != '\0' ? other : std::string(VLM_BUILD_DIR) + "/velmorandi";
}

std::string bareWindow() {
    return std::string(VLM_BUILD_DIR) + "/yardstick_bare_window";
}

ChildRun launch(const std::vector<std::string>& arguments) {
    vlm::bench::FreshHome home;
    return vlm::bench::runChild(application(), arguments,
                                {"VELMORANDI_HOME=" + home.path(), "QT_QPA_PLATFORM=offscreen"});
}

struct Samples {
    std::vector<double> values;
    void add(double value) { values.push_back(value); }
    double median() const { return vlm::bench::median(values); }
    double max() const {
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    }
};

void FirstFrameOfSignInScreen(benchmark::State& state) {
    Samples app, bare, appCpu, bareCpu, inProcess, resident, peak, settledResident, settledPeak,
        engines, engineResident, engineMapped, settledEngines, signIn;
    for (auto _ : state) {
        const ChildRun bareRun =
            vlm::bench::runChild(bareWindow(), {}, {"QT_QPA_PLATFORM=offscreen"});
        const ChildRun appRun = launch({"--bench-startup"});
        if (appRun.exitCode != 0 || !appRun.has("first-frame-at-ns") ||
            !bareRun.has("first-frame-at-ns")) {
            state.SkipWithError("a launch did not report its first frame");
            return;
        }
        const double appMs = appRun.millisecondsUntil("first-frame-at-ns");
        if (appRun.has("sign-in-visible-at-ns"))
            signIn.add(appRun.millisecondsUntil("sign-in-visible-at-ns"));
        state.SetIterationTime(appMs / 1000);
        app.add(appMs);
        bare.add(bareRun.millisecondsUntil("first-frame-at-ns"));
        appCpu.add(appRun.figure("first-frame-cpu-ms"));
        bareCpu.add(bareRun.figure("first-frame-cpu-ms"));
        inProcess.add(appRun.figure("first-frame-ms"));
        resident.add(appRun.figure("rss-kb"));
        peak.add(appRun.figure("hwm-kb"));
        settledResident.add(appRun.figure("settled-rss-kb"));
        settledPeak.add(appRun.figure("settled-hwm-kb"));
        engines.add(appRun.figure("webengine-processes"));
        engineMapped.add(appRun.figure("webengine-mapped"));
        settledEngines.add(appRun.figure("settled-webengine-processes"));
        engineResident.add(appRun.figure("settled-webengine-rss-kb"));
    }
    const double ratio = app.median() / bare.median();
    state.counters["first_frame_ms"] = app.median();
    state.counters["bare_window_ms"] = bare.median();
    state.counters["ratio_to_bare"] = ratio;
    state.counters["sign_in_ms"] = signIn.median();
    state.counters["sign_in_target_ms"] = kSplashMs + kBareWindowRatioTarget * bare.median();
    state.counters["in_process_ms"] = inProcess.median();
    state.counters["cpu_ms"] = appCpu.median();
    state.counters["bare_cpu_ms"] = bareCpu.median();
    state.counters["cpu_ratio_to_bare"] = appCpu.median() / bareCpu.median();
    state.counters["rss_kb"] = resident.median();
    state.counters["hwm_kb"] = peak.median();
    state.counters["settled_rss_kb"] = settledResident.median();
    state.counters["settled_hwm_kb"] = settledPeak.median();
    state.counters["engine_procs"] = engines.max();
    state.counters["engine_libs"] = engineMapped.max();
    state.counters["settled_engine_procs"] = settledEngines.max();
    state.counters["engine_rss_kb"] = engineResident.median();
    const bool signInMet = !signIn.values.empty() &&
                           signIn.median() <= kSplashMs + kBareWindowRatioTarget * bare.median();
    const bool met = app.median() <= kFirstFrameTargetMs && ratio <= kBareWindowRatioTarget &&
                     signInMet && engines.max() == 0 && engineMapped.max() == 0 &&
                     peak.median() <= kResidentTargetKb;
    state.SetLabel(met ? "targets met" : "TARGETS MISSED");
}

void MemoryAfterSignIn(benchmark::State& state) {
    Samples resident, peak, engines, engineResident;
    for (auto _ : state) {
        const std::int64_t started = vlm::bench::monotonicNs();
        const ChildRun run = launch({"--bench-sign-in"});
        state.SetIterationTime(static_cast<double>(vlm::bench::monotonicNs() - started) / 1e9);
        if (run.exitCode != 0 || !run.has("signed-in")) {
            state.SkipWithError("the demo farmer did not sign in");
            return;
        }
        resident.add(run.figure("rss-kb"));
        peak.add(run.figure("hwm-kb"));
        engines.add(run.figure("webengine-processes"));
        engineResident.add(run.figure("webengine-rss-kb"));
    }
    state.counters["rss_kb"] = resident.median();
    state.counters["hwm_kb"] = peak.median();
    state.counters["engine_procs"] = engines.median();
    state.counters["engine_rss_kb"] = engineResident.median();
    state.counters["total_rss_kb"] = resident.median() + engineResident.median();
}

BENCHMARK(FirstFrameOfSignInScreen)
    ->Iterations(vlm::bench::iterations(kLaunches))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryAfterSignIn)
    ->Iterations(vlm::bench::iterations(kSignIns))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
