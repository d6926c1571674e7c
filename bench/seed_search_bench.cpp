// The seed list's search as a person types it: one keystroke in the search bar of the maize
// list, 5,000 products, until the list is drawn with the hits (target: at most 1 ms a
// keystroke). Beside it in the same iteration, the yardstick: a QListView over the same
// titles behind a QSortFilterProxyModel that filters by the same text, case-insensitively,
// and is drawn as well.
#include <benchmark/benchmark.h>

#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>

#include <memory>
#include <string>
#include <vector>

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/catalogue/maize_all_view_controller.h"
#include "bench/support/bench_main.h"
#include "bench/support/screen_stage.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/storyboard.h"

namespace vlm::bench {
namespace {

constexpr int kProducts = 5000;
constexpr double kTargetMs = 1;

std::string titleOf(int index) {
    static const std::vector<std::string> names = {"Kalin",   "Pioneer Mısır", "DKC",   "İnci",
                                                   "Şeker",   "ÇAĞLAYAN",      "Güneş", "Ödül",
                                                   "Bereket", "Toprak"};
    return names[static_cast<std::size_t>(index) % names.size()] + " " +
           std::to_string(1000 + index * 7) + " FAO 600";
}

devserver::Json products() {
    auto list = devserver::Json::array();
    for (int i = 0; i < kProducts; ++i)
        list.push_back(
            {{"id", i}, {"title", titleOf(i)}, {"group", "Mısır Tohumu"}, {"image", ""}});
    return list;
}

// The maize list pushed with its 5,000 products in.
struct SeedList : ScreenStage {
    SeedList() {
        server.on("productCatalog/products", devserver::Reply::json(200, {{"status", 200},
                                                                          {"data", products()},
                                                                          {"message", nullptr},
                                                                          {"errors", nullptr}}));
        foundation::UserDefaults::standard().setString(api::kMaizeCanolaKey, "maize");
        screen = std::dynamic_pointer_cast<catalogue::MaizeAllViewController>(
            ui::Storyboard::named("Main")->instantiateViewController("MaizeAllSB"));
        navigation->pushViewController(screen, false);
        arrived = runUntil([this] { return screen->tableView->numberOfRows(0) == kProducts; });
    }
    std::shared_ptr<catalogue::MaizeAllViewController> screen;
    bool arrived = false;
};

// The yardstick: the same titles in a plain Qt list with a filter in front.
struct QtFilteredList {
    QtFilteredList() {
        QStringList titles;
        for (int i = 0; i < kProducts; ++i)
            titles << QString::fromStdString(titleOf(i));
        model.setStringList(titles);
        filter.setSourceModel(&model);
        filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
        view.setModel(&filter);
        view.resize(375, 611);
        view.show();
    }
    QStringListModel model;
    QSortFilterProxyModel filter;
    QListView view;
};

// "mısır 57" typed one character at a time, then erased back to its first letter, so the
// text never empties (an empty text would ask for the list again).
class Typing {
  public:
    // The next keystroke; returns the text it leaves.
    std::string press(ui::SearchBar& bar) {
        const std::u32string typed = U"mısır 57";
        if (forward_ && length_ == typed.size())
            forward_ = false;
        if (!forward_ && length_ == 1)
            forward_ = true;
        if (forward_) {
            bar.type(utf8(typed.substr(length_, 1)));
            ++length_;
        } else {
            bar.deleteBackward();
            --length_;
        }
        return bar.text();
    }

  private:
    static std::string utf8(const std::u32string& text) {
        return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
    }
    std::size_t length_ = 0;
    bool forward_ = true;
};

void KeystrokeToListDrawn(benchmark::State& state) {
    auto& list = kept<SeedList>();
    auto& yardstick = kept<QtFilteredList>();
    auto& typing = kept<Typing>();  // the search text stays between the harness's runs
    if (!list.arrived) {
        state.SkipWithError("the seed list did not arrive");
        return;
    }
    double ours = 0;
    double qt = 0;
    for (auto _ : state) {
        std::string text;
        const double mine = millisecondsOf([&] {
            text = typing.press(*list.screen->searchBar);
            draw(*list.screen->tableView);
        });
        qt += millisecondsOf([&] {
            yardstick.filter.setFilterFixedString(QString::fromStdString(text));
            yardstick.view.repaint();
        });
        ours += mine;
        state.SetIterationTime(mine / 1000);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs;
    state.counters["qt_ms"] = qt / runs;
    state.counters["ratio"] = qt > 0 ? ours / qt : 0;
    state.SetLabel(ours / runs <= kTargetMs ? "5,000 products; target <= 1 ms met"
                                            : "5,000 products; target <= 1 ms MISSED");
}
BENCHMARK(KeystrokeToListDrawn)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vlm::bench

int main(int argc, char** argv) {
    vlm::bench::runOnPlatform(argc, argv);
}
