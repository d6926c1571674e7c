/*
 * Wraps a benchmark run in a folder of its own and in the platform's start and stop. The folder's
 * path goes into the environment before the platform comes up, and the folder stays until the
 * teardown is over: kept objects first, then the application, then the preferences. Only after
 * that does the process end, with the run's status.
 */
#include "bench/support/bench_main.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/support/startup_process.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/application.h"
#include "platform/ui/platform_main.h"

namespace vlm::bench {
namespace {

std::vector<std::shared_ptr<void>>& keptObjects() {
    static std::vector<std::shared_ptr<void>> objects;
    return objects;
}

int runBenchmarks(int argc, char** argv) {
    ui::initialisePlatform(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& objects = keptObjects();
    // Popping from the back fixes the order, newest first; clearing the vector would leave the
    // order of destruction unspecified.
    while (!objects.empty())
        objects.pop_back();
    ui::Application::shared().reset();
    // Written while the run's folder is still there.
    foundation::UserDefaults::standard().synchronize();
    return 0;
}

}  // namespace

void keepUntilBenchmarksEnd(std::shared_ptr<void> object) {
    keptObjects().push_back(std::move(object));
}

void runOnPlatform(int argc, char** argv) {
    int status = 1;
    {
        // The screens store preferences: in a folder of this run, never the user's own.
        FreshHome home;
        ::setenv("VELMORANDI_HOME", home.path().c_str(), 1);
        status = runBenchmarks(argc, argv);
    }
    ui::endProcess(status);
}

bool smokeRun() {
    const char* smoke = std::getenv("VLM_BENCH_SMOKE");
    return smoke != nullptr && std::strcmp(smoke, "1") == 0;
}

int iterations(int count) {
    return smokeRun() ? 1 : count;
}

}  // namespace vlm::bench
