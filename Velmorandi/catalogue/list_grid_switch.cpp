/*
 * Swaps a screen's list and grid and supplies the grid's measurements. Nothing is remembered here:
 * the caller passes the current isList, keeps the returned value for the next tap and supplies the
 * action again each time, because every switch makes a new bar button.
 */
#include "Velmorandi/catalogue/list_grid_switch.h"

#include <chrono>

#include "platform/ui/bar_button_item.h"
#include "platform/ui/image.h"
#include "platform/ui/navigation_controller.h"

namespace vlm::catalogue {
namespace {

constexpr double kGridSpacing = 5;
constexpr double kTileHeight = 200;
constexpr double kSectionInset = 1;
constexpr auto kSwitchTransition = std::chrono::milliseconds(400);

}  // namespace

void setListGridButton(ui::ViewController& screen, const char* imageName,
                       std::function<void()> action) {
    screen.navigationItem().rightBarButtonItem =
        ui::BarButtonItem::withImage(ui::Image::named(imageName), std::move(action));
    // The item is set first, so the bar shows it on this update; a screen outside a navigation
    // controller just keeps the item.
    if (auto navigation = screen.navigationController())
        navigation->updateNavigationBar();
}

bool switchListAndGrid(ui::ViewController& screen, ui::View& list, ui::View& grid, bool isList,
                       std::function<void()> action) {
    const bool showGrid = !isList;
    // The block refers to both views without owning them, so they must exist until it has run.
    ui::View::transition(screen.view(), kSwitchTransition,
                         ui::View::TransitionOption::CrossDissolve, [&list, &grid, showGrid] {
                             list.setHidden(showGrid);
                             grid.setHidden(!showGrid);
                         });
    setListGridButton(screen, showGrid ? "rowList" : "columnList", std::move(action));
    return showGrid;
}

std::shared_ptr<ui::CollectionViewFlowLayout> productGridLayout() {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Vertical);
    layout->setMinimumLineSpacing(kGridSpacing);
    layout->setMinimumInteritemSpacing(kGridSpacing);
    return layout;
}

ui::Size productTileSize(ui::CollectionView& grid, ui::CollectionViewFlowLayout& layout) {
    // A grid 375 wide gives tiles of 187.5 - 5 = 182.5; two of them, the gap and the side insets
    // take 372, so both fit in one line.
    return {grid.frame().width * 0.5 - layout.minimumInteritemSpacing(), kTileHeight};
}

ui::EdgeInsets productGridInsets() {
    return {kSectionInset, kSectionInset, kSectionInset, kSectionInset};
}

}  // namespace vlm::catalogue
