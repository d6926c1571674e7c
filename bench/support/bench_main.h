#pragma once

// The main of a benchmark that drives the platform, and the objects such a benchmark keeps
// between iterations (windows, screens, a stand-in host).

#include <memory>
#include <utility>

namespace vlm::bench {

// Keeps object until the benchmarks have run; kept objects go in the reverse order of
// keeping, while the application still stands (a widget that outlives it crashes the
// process at exit).
void keepUntilBenchmarksEnd(std::shared_ptr<void> object);

// One T for the whole run, made on first use and kept as above.
template <class T>
T& kept() {
    static T* const object = [] {
        auto made = std::make_shared<T>();
        T* const raw = made.get();
        keepUntilBenchmarksEnd(std::move(made));
        return raw;
    }();
    return *object;
}

// Brings the platform up, runs the benchmarks named on the command line, lets the kept
// objects go, then ends the process as the app does (the web engine's threads still run:
// the exit handlers would destroy globals under them).
[[noreturn]] void runOnPlatform(int argc, char** argv);

// VLM_BENCH_SMOKE=1 (the CI's smoke run): every benchmark once, briefly, to show it runs.
bool smokeRun();
// count, or 1 in a smoke run: for benchmarks that fix their own iteration counts.
int iterations(int count);

}  // namespace vlm::bench
