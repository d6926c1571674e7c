/*
 * Declares the grid screen, which is at once the view controller, the data source and the layout
 * delegate of its own collection view. It keeps no copy of the programmes, so what the grid shows
 * follows the shared list at the time of each reload.
 */
#pragma once

#include <memory>
#include <optional>

#include "Velmorandi/catalogue/bar_appearance_scope.h"
#include "Velmorandi/catalogue/catalogue_fetch.h"
#include "Velmorandi/catalogue/spray_program_cell.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_controller.h"

namespace vlm::catalogue {

// The maker's spray programmes as a grid of picture tiles (catalogueState().
// sprayProgramList); a tile opens its programme's page ("toSprayUrlVC"). While it shows,
// the bars are cerulean with white titles and buttons.
class SprayProgramViewController : public ui::ViewController,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegateFlowLayout {
  public:
    static constexpr const char* kStoryboardIdentifier = "SprayProgramSB";

    // Null until viewDidLoad has built it; getPrograms needs it too, because a good reply reloads
    // it.
    std::shared_ptr<ui::CollectionView> collectionView;

    SprayProgramViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Sends the request under a progress overlay; the outcome arrives later in showReply.
    void getPrograms();
    // Does nothing when the row lies outside the current list; otherwise it overwrites the page
    // fields of the module state.
    void openProgram(ui::IndexPath indexPath);

    // ui::CollectionViewDataSource, ui::CollectionViewDelegateFlowLayout:
    int numberOfItems(ui::CollectionView& collection, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                        ui::IndexPath indexPath) override;
    // The width follows the collection's current frame, the height is fixed.
    std::optional<ui::Size> sizeForItem(ui::CollectionView& collection,
                                        ui::CollectionViewFlowLayout& layout,
                                        ui::IndexPath indexPath) override;
    std::optional<ui::EdgeInsets> insetForSection(ui::CollectionView& collection,
                                                  ui::CollectionViewFlowLayout& layout,
                                                  int section) override;
    void didSelectItem(ui::CollectionView& collection, ui::IndexPath indexPath) override;

  private:
    void buildGrid();
    void showReply(const OptionalError& error);

    // Entered in viewWillAppear and left in viewWillDisappear.
    BarAppearanceScope barAppearance_;
};

}  // namespace vlm::catalogue
