// Frames drawn during the motions of the platform, on the real clock: an animated push of a
// screen full of cells and a 0.4 s cross-dissolve of the same screen. Each is set against
// a bare QWidget repainting at the display rate for the same stretch of time in the same
// iteration; the figure is frames / yardstick frames (the target is at least 0.9).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

#include "bench/support/list_fixtures.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/platform_main.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/view_p.h"
#include "platform/ui/window.h"

namespace vlm::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Counts the frames a top-level widget draws: one update request each, whichever of the
// widgets inside it paint (a widget under an opaque one gets no paint at all).
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* window) { window->installEventFilter(this); }
    int frames = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest)
            ++frames;
        return QObject::eventFilter(watched, event);
    }
};

// A screen full of cells.
class ListScreen : public ui::ViewController {
  public:
    void viewDidLoad() override {
        table = ui::TableView::make(view()->bounds());
        table->setRowHeight(kRowHeight);
        table->setDataSource(rows);
        view()->addSubview(table);
        table->reloadData();
    }
    std::shared_ptr<TableRows> rows = std::make_shared<TableRows>();
    std::shared_ptr<ui::TableView> table;
};

struct OurApp {
    OurApp() {
        window = ui::Window::make(ui::Screen::main().bounds());
        navigation = std::make_shared<ui::NavigationController>(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        counter = std::make_unique<PaintCounter>(window->impl().widget());
        foundation::RunLoop::main().runFor(100ms);
    }
    std::shared_ptr<ListScreen> root = std::make_shared<ListScreen>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<PaintCounter> counter;
};

OurApp& ourApp() {
    static OurApp app;
    return app;
}

// The yardstick: a bare phone-sized window asked to repaint once per display frame.
struct BareWindow {
    BareWindow() {
        widget.resize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
        widget.show();
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double rate = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 60;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(static_cast<int>(1000.0 / rate));
        QObject::connect(&timer, &QTimer::timeout, [this] { widget.update(); });
    }
    QWidget widget;
    PaintCounter counter{&widget};
    QTimer timer;
};

BareWindow& bareWindow() {
    static BareWindow window;
    return window;
}

// Frames our window draws from start() until finished() holds, and the time that took.
std::pair<int, Clock::duration> ourFrames(const std::function<void()>& start,
                                          const std::function<bool()>& finished) {
    auto& app = ourApp();
    foundation::RunLoop::main().runFor(50ms);
    const int before = app.counter->frames;
    const auto began = Clock::now();
    start();
    foundation::RunLoop::main().runUntil(finished, 5s);
    return {app.counter->frames - before, Clock::now() - began};
}

int bareFrames(Clock::duration span) {
    auto& bare = bareWindow();
    const int before = bare.counter.frames;
    bare.timer.start();
    foundation::RunLoop::main().runFor(std::chrono::duration_cast<foundation::Duration>(span));
    bare.timer.stop();
    return bare.counter.frames - before;
}

void report(benchmark::State& state, const std::function<void()>& start,
            const std::function<bool()>& finished) {
    int ours = 0;
    int theirs = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto [frames, span] = ourFrames(start, finished);
        ours += frames;
        theirs += bareFrames(span);
        const double spent = std::chrono::duration<double>(span).count();
        seconds += spent;
        state.SetIterationTime(spent);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_fps"] = ours / seconds;
    state.counters["bare_fps"] = theirs / seconds;
    state.counters["ratio"] = theirs > 0 ? static_cast<double>(ours) / theirs : 0;
    state.counters["ours_frames"] = ours / runs;
}

void push(benchmark::State& state) {
    auto& app = ourApp();
    std::shared_ptr<ListScreen> pushed;
    report(
        state,
        [&] {
            app.navigation->popToRootViewController(false);
            foundation::RunLoop::main().runFor(20ms);
            pushed = std::make_shared<ListScreen>();
            app.navigation->pushViewController(pushed, true);
        },
        [&] { return pushed->isVisible(); });
    app.navigation->popToRootViewController(false);
}

void crossDissolve(benchmark::State& state) {
    auto& app = ourApp();
    bool done = false;
    report(
        state,
        [&] {
            done = false;
            ui::View::transition(
                app.root->view(), 400ms, ui::View::TransitionOption::CrossDissolve,
                [&] { app.root->table->reloadData(); }, [&](bool) { done = true; });
        },
        [&] { return done; });
}

BENCHMARK(push)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(crossDissolve)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace vlm::bench

int main(int argc, char** argv) {
    vlm::ui::initialisePlatform(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
