// The question list with 5,000 questions: the reply's rows shown (reload) and scrolled end
// to end, on the real list screen beside a QTableView of the same rows. Each iteration does
// the same work on both and reports both times and their ratio (ours / Qt's; the target is
// at most 1.5). Every step draws the window once and delivers what it posted, so both pay
// for what a person sees.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <memory>

#include "Velmorandi/content/message_table_view_cell.h"
#include "Velmorandi/content/message_view_controller.h"
#include "bench/support/bench_main.h"
#include "bench/support/list_fixtures.h"
#include "platform/ui/view_p.h"

namespace vlm::bench {
namespace {

int questionCount() {
    return smokeRun() ? 200 : kListRows;
}

// The list screen on its own, in a phone-sized window, holding the questions of a reply.
struct OurQuestionList {
    OurQuestionList() : screen(std::make_shared<content::MessageViewController>()) {
        screen->view()->setFrame({0, 0, kScreenWidth, kScreenHeight});  // loads the screen
        for (int id = 0; id < questionCount(); ++id) {
            entries.push_back({{"id", id},
                               {"date", "01.03.2026"},
                               {"title", "Buğdayda sarı lekeler " + std::to_string(id)},
                               {"status", id % 3},
                               {"isRead", id % 2 == 0},
                               {"farmer", {{"fullname", "Mehmet Yılmaz"}}}});
        }
        QWidget* widget = screen->view()->impl().widget();
        widget->resize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
        widget->show();
        QCoreApplication::processEvents();
    }
    void draw() { screen->view()->impl().widget()->repaint(); }
    std::shared_ptr<content::MessageViewController> screen;
    std::vector<json::Json> entries;
};

struct QtQuestionTable : QtTable {
    QtQuestionTable() : QtTable(1, content::MessageTableViewCell::kHeight) {}
};

// One frame as the event loop gives it: the drawing, then the events the step posted. A
// loop of steps that never delivers them lets thousands pile up, and every new one is then
// compared with all of them, on both sides alike; no running app lets that happen.
template <class List>
void frame(List& list) {
    list.draw();
    QCoreApplication::sendPostedEvents();
}

OurQuestionList& ours() {
    return kept<OurQuestionList>();
}

QtTable& theirs() {
    return kept<QtQuestionTable>();
}

void compare(benchmark::State& state, const std::function<void()>& mine,
             const std::function<void()>& yardstick) {
    double oursTotal = 0;
    double qtTotal = 0;
    for (auto _ : state) {
        const double seconds = secondsOf(mine);
        oursTotal += seconds;
        qtTotal += secondsOf(yardstick);
        state.SetIterationTime(seconds);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursTotal / runs * 1000;
    state.counters["qt_ms"] = qtTotal / runs * 1000;
    state.counters["ratio"] = qtTotal > 0 ? oursTotal / qtTotal : 0;
}

// From the reply's rows to the drawn list.
void questionListReload(benchmark::State& state) {
    compare(
        state,
        [] {
            auto& list = ours();
            list.screen->arrMessages = list.entries;
            list.screen->tblMessage->reloadData();
            frame(list);
        },
        [] {
            theirs().model.reset();
            frame(theirs());
        });
}

void questionListScroll(benchmark::State& state) {
    const double height = questionCount() * content::MessageTableViewCell::kHeight;
    compare(
        state,
        [height] {
            auto& list = ours();
            if (list.screen->arrMessages.empty()) {
                list.screen->arrMessages = list.entries;
                list.screen->tblMessage->reloadData();
            }
            for (double y = 0; y <= height - kScreenHeight; y += kScreenHeight) {
                list.screen->tblMessage->setContentOffset({0, y});
                frame(list);
            }
            list.screen->tblMessage->setContentOffset({0, 0});
        },
        [height] {
            for (double y = 0; y <= height - kScreenHeight; y += kScreenHeight) {
                theirs().scrollTo(y);
                frame(theirs());
            }
            theirs().scrollTo(0);
        });
}

BENCHMARK(questionListReload)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(questionListScroll)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vlm::bench

int main(int argc, char** argv) {
    vlm::bench::runOnPlatform(argc, argv);
}
