// 1,000 sequential requests through the JSON session against 1,000 bare requests on one
// shared Qt network manager, both to the stand-in host on loopback, in the same run. The
// ratio of the two is printed at the end (target: at most 1.2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bench/support/request_bench_support.h"
#include "devserver/server.h"
#include "platform/foundation/bundle.h"
#include "platform/ui/platform_main.h"

namespace {

constexpr std::size_t kRequests = 1000;

vlm::devserver::Server* server = nullptr;
double sessionSeconds = 0;
double bareSeconds = 0;

std::string popupAddress() {
    return server->baseAddress() + "/?do=popup";
}

template <class Send>
void measure(benchmark::State& state, Send send, double& total) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto succeeded = send(popupAddress(), kRequests);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        total = spent.count();
        if (succeeded != kRequests)
            state.SkipWithError("a request failed");
    }
    state.counters["requests/s"] = static_cast<double>(kRequests) / total;
}

void BM_JsonSessionSequential(benchmark::State& state) {
    measure(state, vlm::bench::sendThroughJsonSession, sessionSeconds);
}
void BM_BareManagerSequential(benchmark::State& state) {
    measure(state, vlm::bench::sendBare, bareSeconds);
}

BENCHMARK(BM_BareManagerSequential)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonSessionSequential)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    vlm::ui::initialisePlatform(argc, argv);
    vlm::devserver::Server standIn;
    standIn.on("popup", vlm::devserver::Reply::envelope({{"popup", nullptr}}));
    standIn.start();
    server = &standIn;
    vlm::foundation::Bundle::main().setInfoValue(vlm::foundation::kApiBaseKey,
                                                 standIn.baseAddress());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (bareSeconds > 0)
        std::printf("JSON session / bare manager: %.2f x\n", sessionSeconds / bareSeconds);
    return 0;
}
