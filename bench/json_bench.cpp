// Parsing a 10 MB reply through json::parse (limits checked, members kept in the reply's
// order) beside nlohmann::json::parse (unordered std::map objects) of the same text in the
// same run. The time shown is ours; the figure: ratio = our time / the yardstick's time (target: at
// most 1.3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "bench/support/bench_main.h"
#include "bench/support/json_replies.h"
#include "platform/json/json.h"

namespace {

constexpr std::size_t kReplyBytes = 10 * 1024 * 1024;

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void parseBesideYardstick(benchmark::State& state, const std::string& reply) {
    double ours = 0;
    double yardstick = 0;
    for (auto _ : state) {
        const double once = secondsOf([&] {
            auto parsed = vlm::json::parse(reply);
            if (!parsed)
                throw std::runtime_error("the reply was refused");
            benchmark::DoNotOptimize(parsed);
        });
        ours += once;
        yardstick += secondsOf([&] {
            auto parsed = nlohmann::json::parse(reply);
            benchmark::DoNotOptimize(parsed);
        });
        state.SetIterationTime(once);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs * 1e3;
    state.counters["nlohmann_ms"] = yardstick / runs * 1e3;
    state.counters["ratio"] = ours / yardstick;
    state.counters["MB"] = static_cast<double>(reply.size()) / 1e6;
}

void BM_ParseKeyedObjects(benchmark::State& state) {
    static const std::string reply = vlm::bench::keyedObjectsReply(kReplyBytes);
    parseBesideYardstick(state, reply);
}

void BM_ParseRecords(benchmark::State& state) {
    static const std::string reply = vlm::bench::recordsReply(kReplyBytes);
    parseBesideYardstick(state, reply);
}

}  // namespace

BENCHMARK(BM_ParseKeyedObjects)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vlm::bench::iterations(10))
    ->UseManualTime();
BENCHMARK(BM_ParseRecords)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vlm::bench::iterations(10))
    ->UseManualTime();

BENCHMARK_MAIN();
