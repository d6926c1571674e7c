// Sequential requests through the JSON session beside bare requests on one shared Qt
// network manager, both to the stand-in host on loopback, in the same run. After a warm-up
// of both sides, the two alternate round by round, so a change in the machine's speed
// weighs on both alike. The time shown is ours; ratio = our time / the bare manager's
// (target: at most 1.2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "bench/support/bench_main.h"
#include "bench/support/request_bench_support.h"
#include "devserver/server.h"
#include "platform/foundation/bundle.h"

namespace vlm::bench {
namespace {

constexpr std::size_t kRequestsPerRound = 100;
constexpr std::size_t kWarmUpRequests = 50;
constexpr int kRounds = 10;

struct StandIn {
    StandIn() {
        server.on("popup", devserver::Reply::envelope({{"popup", nullptr}}));
        server.start();
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, server.baseAddress());
    }
    std::string address() const { return server.baseAddress() + "/?do=popup"; }
    devserver::Server server;
};

using Sender = std::function<std::size_t(const std::string&, std::size_t)>;

// Seconds for count requests; nullopt when one failed.
std::optional<double> timed(const Sender& send, const std::string& address, std::size_t count) {
    const auto start = std::chrono::steady_clock::now();
    const std::size_t succeeded = send(address, count);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (succeeded != count)
        return std::nullopt;
    return spent.count();
}

void SequentialRequestsBesideBareManager(benchmark::State& state) {
    const std::string address = kept<StandIn>().address();
    sendThroughJsonSession(address, kWarmUpRequests);
    sendBare(address, kWarmUpRequests);
    double ours = 0;
    double bare = 0;
    for (auto _ : state) {
        const auto session = timed(sendThroughJsonSession, address, kRequestsPerRound);
        const auto manager = timed(sendBare, address, kRequestsPerRound);
        if (!session || !manager) {
            state.SkipWithError("a request failed");
            return;
        }
        ours += *session;
        bare += *manager;
        state.SetIterationTime(*session);
    }
    const double requests = static_cast<double>(state.iterations() * kRequestsPerRound);
    state.counters["ours_us"] = ours / requests * 1e6;
    state.counters["bare_us"] = bare / requests * 1e6;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
    state.SetLabel("per round: 100 requests each side; target ratio <= 1.2");
}

BENCHMARK(SequentialRequestsBesideBareManager)
    ->Iterations(iterations(kRounds))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vlm::bench

int main(int argc, char** argv) {
    vlm::bench::runOnPlatform(argc, argv);
}
