// Search as you type over 5,000 seed products with the seed list's rule: one keystroke is
// one search over the whole list (target: at most 2 ms a keystroke). The list's titles are
// lower-cased once when a reply arrives; that cost is shown on its own.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Velmorandi/catalogue/seed_search.h"

namespace {

constexpr int kProducts = 5000;

std::vector<vlm::catalogue::MaizeProductsSubData> products() {
    const std::vector<std::string> names = {"Kalin",   "Pioneer Mısır", "DKC",   "İnci",
                                            "Şeker",   "ÇAĞLAYAN",      "Güneş", "Ödül",
                                            "Bereket", "Toprak"};
    std::vector<vlm::catalogue::MaizeProductsSubData> list;
    for (int i = 0; i < kProducts; ++i) {
        list.push_back({i,
                        names[static_cast<std::size_t>(i) % names.size()] + " " +
                            std::to_string(1000 + i * 7) + " FAO 600",
                        "Mısır Tohumu", ""});
    }
    return list;
}

// Typing "mısır 57" one character at a time: each prefix is one keystroke's search.
void BM_KeystrokeSearch(benchmark::State& state) {
    const vlm::catalogue::SeedSearch search(products());
    const std::string typed = "mısır 57";
    std::size_t length = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.matches(typed.substr(0, length)));
        length = length % typed.size() + 1;
    }
    state.SetLabel("per keystroke, 5,000 products; target <= 2 ms");
}
BENCHMARK(BM_KeystrokeSearch)->Unit(benchmark::kMicrosecond);

void BM_IndexNewList(benchmark::State& state) {
    const auto list = products();
    for (auto _ : state) {
        vlm::catalogue::SeedSearch search(list);
        benchmark::DoNotOptimize(search);
    }
    state.SetLabel("once per reply, 5,000 products");
}
BENCHMARK(BM_IndexNewList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
