// The push of the home screen for a signed-in farmer, from the push to the window drawn
// with it, against the demo API on loopback (target: at most 8 ms). Its replies arrive
// after the clock has stopped and are let in, untimed, before the screen is popped again.
// Beside it in the same iteration, the yardstick: the push and draw of an empty screen on
// the same navigation controller.
#include <benchmark/benchmark.h>

#include <memory>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/farm/view_controller.h"
#include "bench/support/bench_main.h"
#include "bench/support/screen_stage.h"
#include "devserver/demo.h"
#include "platform/json/json.h"
#include "platform/ui/storyboard.h"

namespace vlm::bench {
namespace {

constexpr double kTargetMs = 8;

json::Json demoFarmer() {
    return {{"id", 1000},
            {"type", "farmer"},
            {"firstName", "Mehmet"},
            {"lastName", "Yılmaz"},
            {"fullname", "Mehmet Yılmaz"},
            {"menu", json::Json::array({0, 1, 3, 4})},
            {"etkPopup", 0},
            {"token", "demo-token-farmer"},
            {"location",
             {{"county", {{"name", "Karatay"}, {"latitude", "37.87"}, {"longitude", "32.48"}}},
              {"region", {{"fullname", "Ahmet Demir"}, {"phonenumber", "03320000000"}}}}}};
}

struct SignedInFarmer : ScreenStage {
    SignedInFarmer() : ScreenStage(devserver::installDemoData) {
        signedIn = api::signIn(demoFarmer(), nullptr);
    }
    bool signedIn = false;
};

double pushAndDraw(SignedInFarmer& stage, const std::shared_ptr<ui::ViewController>& screen) {
    const double ms = millisecondsOf([&] {
        stage.navigation->pushViewController(screen, false);
        draw(*stage.window);
    });
    settle();
    stage.navigation->popViewController(false);
    settle();
    return ms;
}

void PushHomeScreen(benchmark::State& state) {
    auto& stage = kept<SignedInFarmer>();
    if (!stage.signedIn) {
        state.SkipWithError("the farmer could not be stored");
        return;
    }
    auto storyboard = ui::Storyboard::named("Main");
    pushAndDraw(stage, storyboard->instantiateViewController(
                           farm::ViewController::kStoryboardIdentifier));  // the first visit
    double ours = 0;
    double empty = 0;
    for (auto _ : state) {
        const double home = pushAndDraw(stage, storyboard->instantiateViewController(
                                                   farm::ViewController::kStoryboardIdentifier));
        empty += pushAndDraw(stage, std::make_shared<ui::ViewController>());
        ours += home;
        state.SetIterationTime(home / 1000);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs;
    state.counters["empty_ms"] = empty / runs;
    state.counters["ratio"] = empty > 0 ? ours / empty : 0;
    state.SetLabel(ours / runs <= kTargetMs ? "target <= 8 ms met" : "target <= 8 ms MISSED");
}
BENCHMARK(PushHomeScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vlm::bench

int main(int argc, char** argv) {
    vlm::bench::runOnPlatform(argc, argv);
}
