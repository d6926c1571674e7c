#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/collection_view.h"
#include "platform/ui/view_controller.h"

// The list and grid switch of the catalogue lists: the list shows first, with the right bar
// button "columnList"; each tap swaps list and grid in a 0.4 s cross-dissolve of the
// screen's view and shows "rowList" while the grid is on screen.
namespace vlm::catalogue {

// Puts a plain right bar button with the image imageName that runs action.
void setListGridButton(ui::ViewController& screen, const char* imageName,
                       std::function<void()> action);

// Shows the grid when isList is false (the list shows), the list otherwise, with its button;
// returns the new isList (true exactly while the grid shows).
bool switchListAndGrid(ui::ViewController& screen, ui::View& list, ui::View& grid, bool isList,
                       std::function<void()> action);

// The grid of the catalogue lists: two columns scrolling down, tiles 200 high, 5 apart,
// sections inset by 1.
std::shared_ptr<ui::CollectionViewFlowLayout> productGridLayout();
ui::Size productTileSize(ui::CollectionView& grid, ui::CollectionViewFlowLayout& layout);
ui::EdgeInsets productGridInsets();

}  // namespace vlm::catalogue
