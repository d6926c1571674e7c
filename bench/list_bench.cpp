// Lists: reloading, moving the offset once, and scrolling end to end, for a 5,000-row
// table and a 5,000-item grid. Each benchmark does the same work on our list and on a
// QTableView of the same rows in the same iteration, and reports both times and their
// ratio (ours / Qt's; the target is at most 1.5). Every step draws the window once, so
// both sides pay for what a person would see.

#include <benchmark/benchmark.h>

#include <functional>

#include "bench/support/bench_main.h"
#include "bench/support/list_fixtures.h"

namespace vlm::bench {
namespace {

struct QtRowTable : QtTable {
    QtRowTable() : QtTable(1, kRowHeight) {}
};

struct QtTileTable : QtTable {
    QtTileTable() : QtTable(2, kTileHeight) {}
};

OurTable& ourTable() {
    return kept<OurTable>();
}

OurGrid& ourGrid() {
    return kept<OurGrid>();
}

QtTable& qtRows() {
    return kept<QtRowTable>();
}

QtTable& qtTiles() {
    return kept<QtTileTable>();
}

void compare(benchmark::State& state, const std::function<void()>& ours,
             const std::function<void()>& theirs) {
    double oursTotal = 0;
    double qtTotal = 0;
    for (auto _ : state) {
        const double mine = secondsOf(ours);
        oursTotal += mine;
        qtTotal += secondsOf(theirs);
        state.SetIterationTime(mine);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursTotal / runs * 1000;
    state.counters["qt_ms"] = qtTotal / runs * 1000;
    state.counters["ratio"] = qtTotal > 0 ? oursTotal / qtTotal : 0;
}

// Screen-height steps from the top to the bottom of the content.
void scrollEndToEnd(double contentHeight, const std::function<void(double)>& moveTo) {
    for (double y = 0; y <= contentHeight - kScreenHeight; y += kScreenHeight) {
        moveTo(y);
    }
    moveTo(0);
}

void tableReload(benchmark::State& state) {
    compare(
        state,
        [] {
            ourTable().table->reloadData();
            ourTable().draw();
        },
        [] {
            qtRows().model.reset();
            qtRows().draw();
        });
}

void tableOffsetChange(benchmark::State& state) {
    bool down = false;
    compare(
        state,
        [&down] {
            down = !down;
            ourTable().table->setContentOffset({0, down ? 1030.0 : 1000.0});
            ourTable().draw();
        },
        [&down] {
            qtRows().scrollTo(down ? 1030 : 1000);
            qtRows().draw();
        });
}

void tableScroll(benchmark::State& state) {
    const double height = kListRows * kRowHeight;
    compare(
        state,
        [height] {
            scrollEndToEnd(height, [](double y) {
                ourTable().table->setContentOffset({0, y});
                ourTable().draw();
            });
        },
        [height] {
            scrollEndToEnd(height, [](double y) {
                qtRows().scrollTo(y);
                qtRows().draw();
            });
        });
}

void gridReload(benchmark::State& state) {
    compare(
        state,
        [] {
            ourGrid().grid->reloadData();
            ourGrid().draw();
        },
        [] {
            qtTiles().model.reset();
            qtTiles().draw();
        });
}

void gridOffsetChange(benchmark::State& state) {
    bool down = false;
    compare(
        state,
        [&down] {
            down = !down;
            ourGrid().grid->setContentOffset({0, down ? 1030.0 : 1000.0});
            ourGrid().draw();
        },
        [&down] {
            qtTiles().scrollTo(down ? 1030 : 1000);
            qtTiles().draw();
        });
}

void gridScroll(benchmark::State& state) {
    const double height = kListRows / 2 * kTileHeight;
    compare(
        state,
        [height] {
            scrollEndToEnd(height, [](double y) {
                ourGrid().grid->setContentOffset({0, y});
                ourGrid().draw();
            });
        },
        [height] {
            scrollEndToEnd(height, [](double y) {
                qtTiles().scrollTo(y);
                qtTiles().draw();
            });
        });
}

BENCHMARK(tableReload)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(tableOffsetChange)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(tableScroll)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(gridReload)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(gridOffsetChange)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(gridScroll)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vlm::bench

int main(int argc, char** argv) {
    vlm::bench::runOnPlatform(argc, argv);
}
