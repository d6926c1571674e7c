// The plant-protection product detail with 12 content sections: the time from the detail's
// reply (its answer leaving the stand-in host, so the app's own reply turn that builds the
// views is counted) to every section measured and the content table laid out, against one
// web view that measures the same 12 pages one after another, in the same run and the same
// web profile. Also the memory of that screen (this process's peak, the renderers') and the
// number of renderer processes it runs on.
//
// Targets: at most 1.5 x the one-view figure (ratio); no more than one renderer process.
//
// The same screen with 2,000 sections (a reply of about 170 KB): from the reply to the
// product seen (the expanded section measured, the content table laid out at its rows'
// heights and the expanded section's page drawn), with the memory after it, and the time
// until every section has been measured behind it. Target: under 1 s to the product seen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"
#include "Velmorandi/catalogue/product_content_html.h"
#include "Velmorandi/catalogue/product_detail_cells.h"
#include "Velmorandi/catalogue/product_detail_view_controller.h"
#include "Velmorandi/resources/main_storyboard.h"
#include "bench/support/bench_main.h"
#include "bench/support/product_detail_processes.h"
#include "devserver/server.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/platform_main.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"

namespace vlm::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Screen = catalogue::velmorandi::ProductDetailViewController;

constexpr int kSections = 12;
constexpr int kManySections = 2000;
constexpr double kRatioTarget = 1.5;
constexpr double kManySectionsTargetMs = 1000;
const char* const kPicture =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><rect width='40' "
    "height='40' fill='#0090C5'/></svg>";

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool runUntil(const std::function<bool()>& condition) {
    return foundation::RunLoop::main().runUntil(condition, 120s);
}

// The stand-in API with the 12-section detail, the window and its navigation.
struct Stage {
    Stage() {
        server.start();
        serveSections(kSections);
        server.onPath("/static/bench/picture.svg",
                      devserver::Reply::bytes(kPicture, "image/svg+xml"));
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, server.baseAddress());
        api::moduleState().baseUrl = server.baseAddress();
        api::moduleState().selectedProductId = "1201";
        resources::registerMainStoryboard();
        navigation =
            std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        window = ui::Window::make(ui::Screen::main().bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    // The detail's reply has the given number of sections; the time of each answer is kept.
    void serveSections(int sections) {
        const auto reply =
            devserver::Reply::json(200, productDetailReply(sections, server.rootAddress()));
        server.on("productCatalog/product-detail",
                  devserver::Handler([this, reply](const devserver::Request&) {
                      replied = Clock::now().time_since_epoch().count();
                      return reply;
                  }));
    }
    Clock::time_point repliedAt() const {
        return Clock::time_point(Clock::duration(replied.load()));
    }

    devserver::Server server;
    std::atomic<Clock::rep> replied{0};
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

Stage& stage() {
    return kept<Stage>();
}

// One iteration of the screen: pushed, its reply in, every section measured and the
// content table laid out at their heights. Returns milliseconds from the reply.
double showMeasuredDetail(std::shared_ptr<Screen>& screen, std::size_t sections) {
    catalogue::catalogueState().productDetailJSON.reset();
    screen = std::dynamic_pointer_cast<Screen>(
        ui::Storyboard::named("Main")->instantiateViewController("ProductDetailSB"));
    stage().navigation->pushViewController(screen, false);
    runUntil([&screen, sections] {
        return screen->contentHeights.size() == sections &&
               screen->tableView2Height->constant() == screen->tableView2->contentSize().height;
    });
    return millisecondsSince(stage().repliedAt());
}

// The yardstick: one web view measures the 12 pages one after another.
class SequentialMeasurer : public ui::WebViewNavigationDelegate,
                           public std::enable_shared_from_this<SequentialMeasurer> {
  public:
    double measureAll(const std::vector<std::string>& fragments, double width) {
        if (!webView) {
            webView = ui::WebView::make({0, 0, width, 1});
            stage().navigation->topViewController()->view()->addSubview(webView);
            webView->setNavigationDelegate(shared_from_this());
        }
        const auto start = Clock::now();
        for (const auto& fragment : fragments) {
            finished = false;
            height.reset();
            webView->loadHTMLString(catalogue::contentHTML(fragment, width - 16));
            runUntil([this] { return finished; });
            webView->evaluateJavaScript(
                "document.readyState",
                [this](const std::optional<json::Json>&, const std::optional<std::string>&) {
                    webView->evaluateJavaScript(
                        "document.body.scrollHeight", [this](const std::optional<json::Json>& value,
                                                             const std::optional<std::string>&) {
                            height = value && value->is_number() ? value->get<double>() : -1;
                        });
                });
            runUntil([this] { return height.has_value(); });
        }
        return millisecondsSince(start);
    }

    void webViewDidFinishNavigation(ui::WebView&) override { finished = true; }

    std::shared_ptr<ui::WebView> webView;
    bool finished = false;
    std::optional<double> height;
};

void productDetailTwelveSections(benchmark::State& state) {
    stage();
    auto measurer = std::make_shared<SequentialMeasurer>();
    double screenTotal = 0;
    double oneViewTotal = 0;
    int renderers = 0;
    long renderersKb = 0;
    for (auto _ : state) {
        std::shared_ptr<Screen> screen;
        const double mine = showMeasuredDetail(screen, kSections);
        renderers = std::max(renderers, rendererProcessCount());
        renderersKb = std::max(renderersKb, rendererResidentKb());
        const double width = screen->view()->bounds().width - 16;
        const std::vector<std::string> fragments = screen->contentStrings;
        stage().navigation->popViewController(false);
        screen.reset();
        oneViewTotal += measurer->measureAll(fragments, width);
        screenTotal += mine;
        state.SetIterationTime(mine / 1000);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["screen_ms"] = screenTotal / runs;
    state.counters["one_view_ms"] = oneViewTotal / runs;
    state.counters["ratio"] = oneViewTotal > 0 ? screenTotal / oneViewTotal : 0;
    state.counters["ratio_target"] = kRatioTarget;
    state.counters["renderers"] = renderers;
    state.counters["renderers_target"] = 1;
    state.counters["peak_rss_mb"] = static_cast<double>(peakResidentKb()) / 1024;
    state.counters["renderer_rss_mb"] = static_cast<double>(renderersKb) / 1024;
}

BENCHMARK(productDetailTwelveSections)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The expanded content row's cell when the row is on the first screen.
std::shared_ptr<catalogue::AfterTableView2Cell> shownExpandedCell(Screen& screen) {
    const ui::IndexPath expanded{0, screen.selectedIndex};
    const auto rows = screen.tableView2->indexPathsForVisibleRows();
    if (std::find(rows.begin(), rows.end(), expanded) == rows.end())
        return nullptr;
    return std::dynamic_pointer_cast<catalogue::AfterTableView2Cell>(
        screen.tableView2->cellForRow(expanded));
}

// One iteration of a product of many sections: pushed, its reply in, the product seen as
// its first screen shows it: filled in, the content table laid out at its rows' heights and,
// when the expanded row is on that screen, its section measured and its page drawn. Returns
// milliseconds from the reply.
double showFirstScreen(std::shared_ptr<Screen>& screen) {
    catalogue::catalogueState().productDetailJSON.reset();
    screen = std::dynamic_pointer_cast<Screen>(
        ui::Storyboard::named("Main")->instantiateViewController("ProductDetailSB"));
    stage().navigation->pushViewController(screen, false);
    runUntil([&screen] {
        if (screen->tableView2->numberOfRows(0) != kManySections ||
            screen->tableView2Height->constant() != screen->tableView2->contentSize().height)
            return false;
        return !shownExpandedCell(*screen) ||
               screen->contentHeights.contains(screen->selectedIndex);
    });
    bool painted = true;
    if (auto expanded = shownExpandedCell(*screen)) {
        painted = false;
        expanded->webView->whenPainted([&painted] { painted = true; });
    }
    runUntil([&painted] { return painted; });
    return millisecondsSince(stage().repliedAt());
}

void productDetailTwoThousandSections(benchmark::State& state) {
    stage().serveSections(kManySections);
    double total = 0;
    double worst = 0;
    double allMeasuredTotal = 0;
    for (auto _ : state) {
        std::shared_ptr<Screen> screen;
        const double mine = showFirstScreen(screen);
        runUntil([&screen] { return screen->contentHeights.size() == kManySections; });
        allMeasuredTotal += millisecondsSince(stage().repliedAt());
        stage().navigation->popViewController(false);
        screen.reset();
        total += mine;
        worst = std::max(worst, mine);
        state.SetIterationTime(mine / 1000);
    }
    stage().serveSections(kSections);
    const double runs = static_cast<double>(state.iterations());
    state.counters["screen_ms"] = total / runs;
    state.counters["worst_ms"] = worst;
    state.counters["all_measured_ms"] = allMeasuredTotal / runs;
    state.counters["target_ms"] = kManySectionsTargetMs;
    state.counters["peak_rss_mb"] = static_cast<double>(peakResidentKb()) / 1024;
    state.counters["renderer_rss_mb"] = static_cast<double>(rendererResidentKb()) / 1024;
}

BENCHMARK(productDetailTwoThousandSections)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vlm::bench

int main(int argc, char** argv) {
    vlm::bench::runOnPlatform(argc, argv);
}
