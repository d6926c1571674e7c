// A tour of the application as the demo farmer takes it: the launch, signing in through
// the sign-in screen, then every screen of the menu in its order and the screens reached
// from them (a video of the list played to its end, a seed product's detail), against the embedded
// demo API, run in a process of its own as the real API runs on another machine (its replies are no
// part of the application's memory). Each step prints its time (from the tap until its replies are
// in and the window is drawn), the longest main-thread stall during it (MainLoopWatchdog) and the
// memory after it: this process and its web engine processes, proportional set sizes summed, so a
// page shared between them counts once; and the web engine's renderer processes started so far in
// the tour (RendererStarts).
//
// The yardstick of the stalls: the longest gap of the same run loop over a stretch in which
// the application has nothing to do, measured before the steps (what the machine's load
// alone costs the main thread).
//
// Targets: longest stall <= 50 ms; peak memory <= 180 MB; at most 2 renderer starts. A
// second tour of the same screens with every picture a 30000 x 30000 drawing: longest stall
// <= 100 ms, memory <= 250 MB.
//
// A new screen joins by one line in menuSteps(); a menu entry whose scene exists joins on
// its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Velmorandi/catalogue/maize_all_view_controller.h"
#include "Velmorandi/content/video_view_controller.h"
#include "Velmorandi/shell/app_launcher.h"
#include "Velmorandi/shell/left_menu_view_controller.h"
#include "Velmorandi/shell/login_view_controller.h"
#include "Velmorandi/shell/popup_view_controller.h"
#include "Velmorandi/shell/root_view_controller.h"
#include "app/api_settings.h"
#include "bench/support/bench_main.h"
#include "bench/support/demo_api_process.h"
#include "bench/support/main_loop_watchdog.h"
#include "bench/support/process_memory.h"
#include "bench/support/renderer_starts.h"
#include "bench/support/screen_stage.h"
#include "devserver/faults.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/image_loader.h"
#include "platform/media/player.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/player_view_controller.h"
#include "platform/ui/storyboard.h"

namespace vlm::bench {
namespace {

constexpr double kStallTargetMs = 50;
constexpr auto kDwell = std::chrono::milliseconds(1000);
constexpr double kPeakTargetMb = 180;
constexpr int kRendererStartsTarget = 2;
constexpr double kBombStallTargetMs = 100;
constexpr double kBombPeakTargetMb = 250;
constexpr const char* kDemoFarmerPhone = "05550000001";
constexpr const char* kDemoCode = "123456";

// The launched application against the demo API, pointed at it as the executable does.
struct Tour {
    Tour() { app::pointSettingsAtDemoApi(demoApi.rootAddress(), demoApi.baseAddress()); }

    std::shared_ptr<shell::RootViewController> root() const {
        return app.window ? std::dynamic_pointer_cast<shell::RootViewController>(
                                app.window->rootViewController())
                          : nullptr;
    }
    std::shared_ptr<ui::NavigationController> content() const {
        auto container = root();
        return container ? std::dynamic_pointer_cast<ui::NavigationController>(
                               container->contentViewController())
                         : nullptr;
    }
    std::shared_ptr<ui::ViewController> top() const {
        auto navigation = content();
        return navigation ? navigation->topViewController() : nullptr;
    }
    std::shared_ptr<shell::LoginViewController> login() const {
        return std::dynamic_pointer_cast<shell::LoginViewController>(top());
    }
    std::shared_ptr<shell::LeftMenuViewController> menu() const {
        auto container = root();
        return container ? std::dynamic_pointer_cast<shell::LeftMenuViewController>(
                               container->leftMenuViewController())
                         : nullptr;
    }

    DemoApiProcess& demoApi = DemoApiProcess::running();
    shell::LaunchedApplication app;
};

// One thing the farmer does: act starts it (the tap), done says that its screen shows.
struct Step {
    std::string name;
    std::function<void(Tour&)> act;
    std::function<bool(Tour&)> done;
};

bool showsScreen(Tour& tour, const std::string& identifier) {
    auto top = tour.top();
    return top && top->storyboardIdentifier() == identifier && top->isViewLoaded();
}

// As the executable starts: the launch screen is drawn first, and the application is made on
// the turn after its first frame.
Step launch() {
    return {"launch to the sign-in screen",
            [](Tour& tour) {
                auto launchWindow = shell::showLaunchScreen();
                runUntil([&] { return launchWindow->launchImageShownSince().has_value(); });
                foundation::RunLoop::main().post([&tour, launchWindow]() mutable {
                    tour.app = shell::launchApplication(std::move(launchWindow));
                });
            },
            [](Tour& tour) { return tour.login() != nullptr; }};
}

Step askForCode() {
    return {"phone number, code asked",
            [](Tour& tour) {
                tour.login()->txtLoginPhone->type(kDemoFarmerPhone);
                tour.login()->btnLoginGetCode->tap();
            },
            [](Tour& tour) { return tour.login() && !tour.login()->viewLoginCode->isHidden(); }};
}

Step signIn() {
    return {"code, signed in to the home screen",
            [](Tour& tour) {
                tour.login()->txtLoginCode->type(kDemoCode);
                tour.login()->btnLoginValidate->tap();
            },
            [](Tour& tour) { return showsScreen(tour, "firstViewController"); }};
}

// The menu entry of the signed-in user at row.
Step menuEntry(int row, const std::string& name, const std::string& target) {
    return {"menu: " + name,
            [row](Tour& tour) {
                tour.menu()->tableView->selectRow({0, row});
            },
            [target](Tour& tour) { return showsScreen(tour, target); }};
}

// Taps a product of the seed list on top, which pushes its detail.
Step seedProduct(int row) {
    return {"seed product detail",
            [row](Tour& tour) {
                if (auto list =
                        std::dynamic_pointer_cast<catalogue::MaizeAllViewController>(tour.top()))
                    list->tableView->selectRow({0, row});
            },
            [](Tour& tour) { return showsScreen(tour, "MaizeDetailSB"); }};
}

// What the root presents over the content, if anything.
std::shared_ptr<ui::ViewController> presented(Tour& tour) {
    auto container = tour.root();
    return container ? container->presentedViewController() : nullptr;
}

// The player screen, while it is presented.
std::shared_ptr<ui::PlayerViewController> shownPlayerScreen(Tour& tour) {
    return std::dynamic_pointer_cast<ui::PlayerViewController>(presented(tour));
}

std::shared_ptr<media::Player> shownPlayer(Tour& tour) {
    auto screen = shownPlayerScreen(tour);
    return screen ? screen->player() : nullptr;
}

// Taps the first video of the list on top: the player screen shows at once, the media
// library loads and the video streams; done at its first frame.
Step videoTapped() {
    return {"video tapped, first frame",
            [](Tour& tour) {
                if (auto list = std::dynamic_pointer_cast<content::VideoViewController>(tour.top()))
                    list->tblVideo->selectRow({0, 0});
            },
            [](Tour& tour) {
                auto player = shownPlayer(tour);
                return player && player->framesShown() > 0;
            }};
}

// Watched to its end, then closed with the player screen's own button.
Step videoWatchedAndClosed() {
    return {"video watched to its end, closed",
            [](Tour& tour) {
                runUntil([&] {
                    auto player = shownPlayer(tour);
                    return !player || player->status() == media::Player::Status::Failed ||
                           (!player->isPlaying() && player->duration() > 0 &&
                            player->position() >= player->duration());
                });
                if (auto screen = shownPlayerScreen(tour))
                    screen->closeTapped();
            },
            [](Tour& tour) { return !shownPlayerScreen(tour) && showsScreen(tour, "videoVC"); }};
}

// The menu's entries whose scenes exist, each followed by the steps that go deeper from
// it (one line each).
std::vector<Step> menuSteps(Tour& tour) {
    std::vector<Step> steps;
    auto storyboard = ui::Storyboard::named("Main");
    const auto& entries = tour.menu()->menuListArr;
    for (std::size_t row = 0; row < entries.size(); ++row) {
        const shell::MenuRoute* route = shell::menuRouteNamed(entries[row].name);
        if (!route || !storyboard->hasScene(route->target))
            continue;
        steps.push_back(menuEntry(static_cast<int>(row), entries[row].name, route->target));
        if (std::string_view(route->target) == "videoVC") {
            steps.push_back(videoTapped());
            steps.push_back(videoWatchedAndClosed());
        }
        if (route->id == 17)
            steps.push_back(seedProduct(0));
    }
    return steps;
}

struct Figures {
    double milliseconds = 0;
    double stallMs = 0;
    ProcessTreeMemory memory;
};

// Runs a step: the clock and the watchdog start at the tap and stop when its screen shows,
// its replies are in and the window is drawn.
std::optional<Figures> run(Tour& tour, const Step& step, MainLoopWatchdog& watchdog) {
    Figures figures;
    watchdog.restart();
    bool shown = false;
    figures.milliseconds = millisecondsOf([&] {
        step.act(tour);
        shown = runUntil([&] { return step.done(tour); }) && settle();
        draw(*tour.app.window);
    });
    if (!shown)
        return std::nullopt;
    foundation::RunLoop::main().runFor(smokeRun() ? kDwell / 10 : kDwell);
    figures.stallMs = watchdog.longestGapMs();
    figures.memory = processTreeMemory();
    return figures;
}

// The longest gap of the run loop over a dwell in which nothing is asked of the application.
double idleStall(MainLoopWatchdog& watchdog) {
    watchdog.restart();
    foundation::RunLoop::main().runFor(smokeRun() ? kDwell / 10 : kDwell);
    return watchdog.longestGapMs();
}

// An alert a step left up is answered, and the announcement the app shows every 10 s is
// closed, as the farmer would before the next step.
void answerPresented(Tour& tour) {
    auto shown = presented(tour);
    if (auto alert = std::dynamic_pointer_cast<ui::AlertController>(shown)) {
        if (!alert->actions().empty())
            alert->tapAction(alert->actions().front().title);
    } else if (auto announcement = std::dynamic_pointer_cast<shell::PopupViewController>(shown)) {
        announcement->closePopup();
        runUntil([&] { return !presented(tour); });
    }
}

struct Targets {
    double stallMs;
    double peakMb;
    int rendererStarts;
};

// Runs steps in order, printing each one's figures (a step may add the steps that follow
// it), and reports the tour's figures against targets. False when a step's screen never
// showed.
bool runTour(Tour& tour, std::vector<Step> steps, benchmark::State& state, Targets targets) {
    MainLoopWatchdog watchdog;
    RendererStarts renderers;
    const double idleStallMs = idleStall(watchdog);
    std::printf("longest stall with nothing to do: %.1f ms\n", idleStallMs);
    double total = 0, longestStall = 0, peakKb = 0;
    int engines = 0;
    std::printf("%-44s %9s %9s %9s %7s %9s\n", "step", "ms", "stall_ms", "pss_mb", "engines",
                "renderers");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto figures = run(tour, steps[i], watchdog);
        if (!figures) {
            state.SkipWithError(("the tour stopped at: " + steps[i].name).c_str());
            return false;
        }
        std::printf("%-44s %9.1f %9.1f %9.1f %7d %9d\n", steps[i].name.c_str(),
                    figures->milliseconds, figures->stallMs,
                    static_cast<double>(figures->memory.proportionalKb) / 1024,
                    figures->memory.engineProcesses, renderers.count());
        std::fflush(stdout);
        total += figures->milliseconds;
        longestStall = std::max(longestStall, figures->stallMs);
        peakKb = std::max(peakKb, static_cast<double>(figures->memory.proportionalKb));
        engines = std::max(engines, figures->memory.engineProcesses);
        answerPresented(tour);
        if (steps[i].name == signIn().name) {
            auto more = menuSteps(tour);
            steps.insert(steps.end(), more.begin(), more.end());
        }
    }
    state.SetIterationTime(total / 1000);
    state.counters["steps"] = static_cast<double>(steps.size());
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["idle_stall_ms"] = idleStallMs;
    state.counters["peak_pss_mb"] = peakKb / 1024;
    state.counters["engine_procs"] = engines;
    state.counters["renderer_starts"] = renderers.count();
    const bool met = longestStall <= targets.stallMs && peakKb / 1024 <= targets.peakMb &&
                     renderers.count() <= targets.rendererStarts;
    state.SetLabel(met ? "targets met" : "TARGETS MISSED");
    return true;
}

// The launch and the sign-in, for a tour that begins in a process where none ran yet.
std::vector<Step> signedInStart(Tour& tour) {
    if (tour.app.window)
        return menuSteps(tour);
    return {launch(), askForCode(), signIn()};
}

void TourOfTheDemoFarmer(benchmark::State& state) {
    auto& tour = kept<Tour>();
    for (auto _ : state)
        runTour(tour, signedInStart(tour), state,
                {kStallTargetMs, kPeakTargetMb, kRendererStartsTarget});
}
// One tour a process: the web engine starts once in a process's life.
BENCHMARK(TourOfTheDemoFarmer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same screens again with every picture the server sends (any reply of an image type)
// a drawing that declares 30000 x 30000 points in a few bytes, the decoded pictures of the
// first tour forgotten: the pictures must cost what they are shown at.
void TourWithDrawingBombs(benchmark::State& state) {
    auto& tour = kept<Tour>();
    tour.demoApi.setFault("image/*", devserver::Fault::SvgBomb);
    media::ImageLoader::shared().clearCache();
    for (auto _ : state)
        runTour(tour, signedInStart(tour), state,
                {kBombStallTargetMs, kBombPeakTargetMb, kRendererStartsTarget});
    tour.demoApi.setFault("image/*", devserver::Fault::None);
}
BENCHMARK(TourWithDrawingBombs)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vlm::bench

int main(int argc, char** argv) {
    vlm::bench::DemoApiProcess::start();
    vlm::bench::runOnPlatform(argc, argv);
}
