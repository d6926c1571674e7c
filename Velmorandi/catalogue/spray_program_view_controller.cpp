/*
 * Shows the programmes of catalogueState() as a two-column grid and hands a tapped one to its
 * page. Loading builds the grid, makes this controller its data source and delegate, then sends
 * the request. The reply handler looks at the error alone and reloads the grid, which reads the
 * shared list afresh. A tap goes through the module state: address and title are written there
 * before the segue, because the page screen reads them when its view loads.
 */
#include "Velmorandi/catalogue/spray_program_view_controller.h"

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/get_programs_request.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {
namespace {

// Used between rows and between neighbouring tiles; sizeForItem takes it off each tile's width.
constexpr double kSpacing = 10;
constexpr double kTileHeight = 150;
constexpr double kInset = 1;

// Checks the index against the list as it is now: with 3 programmes, 0 to 2 give an element, while
// -1 and 3 give null. The pointer leads into the shared list, so use it at once and do not keep it
// past a change of that list.
const SprayElement* programAt(int item) {
    const auto& list = catalogueState().sprayProgramList;
    if (item < 0 || static_cast<std::size_t>(item) >= list.size())
        return nullptr;
    return &list[static_cast<std::size_t>(item)];
}

}  // namespace

SprayProgramViewController::SprayProgramViewController() {
    setTitle("İlaçlama Programları");
}

void SprayProgramViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    buildGrid();
    // buildGrid has to run before this, since collectionView is null until then.
    auto self = ui::sharedOwner(this);
    collectionView->setDelegate(self);
    collectionView->setDataSource(self);
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Vertical);
    layout->setMinimumLineSpacing(kSpacing);
    layout->setMinimumInteritemSpacing(kSpacing);
    collectionView->setCollectionViewLayout(layout, true);
    // Sent last, so that the grid has its data source and layout before a reply reloads it.
    getPrograms();
}

// White titles and buttons need a dark bar behind them: the screen's bar is cerulean, as its
// programme pages' is.
void SprayProgramViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Paired with the leave call in viewWillDisappear; keep the two in step.
    barAppearance_.enter(*this, [](ui::NavigationBarAppearance& appearance) {
        appearance.barTintColor = widgets::vlm_ceruleanColor();
        appearance.tintColor = ui::Color::whiteColor();
        appearance.titleColor = ui::Color::whiteColor();
    });
}

void SprayProgramViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    barAppearance_.leave(*this);
}

void SprayProgramViewController::buildGrid() {
    view()->setBackgroundColor(widgets::pageBackgroundColor());
    collectionView = ui::CollectionView::make(view()->bounds());
    collectionView->setName("collectionView");
    collectionView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                        ui::Autoresizing::FlexibleHeight);
    collectionView->registerCellClass<SprayProgramCollectionViewCell>(
        SprayProgramCollectionViewCell::kReuseIdentifier);
    view()->addSubview(collectionView);
}

void SprayProgramViewController::getPrograms() {
    auto progress = widgets::RequestProgress::show(view());
    // The programmes passed to the handler are ignored, as the grid draws from catalogueState().
    // The captured owner keeps this controller alive until the reply has been handled.
    GetProgramsRequest().getPrograms(progress.then(
        [self = ui::sharedOwner(this)](const std::vector<SprayElement>&, const json::Tree&,
                                       const OptionalError& error) { self->showReply(error); }));
}

// A failed request, or a reply that does not decode: the overlay goes, the grid keeps its
// tiles and the user hears of it.
void SprayProgramViewController::showReply(const OptionalError& error) {
    if (error) {
        widgets::showWarningAlert(*this, "Bilinmeyen Bir Hata Oluştu");
        return;
    }
    collectionView->reloadData();
}

void SprayProgramViewController::openProgram(ui::IndexPath indexPath) {
    const SprayElement* element = programAt(indexPath.row);
    if (!element)
        return;
    auto& state = api::moduleState();
    // A link that is not a path of the maker's site would change the host: such a page
    // gets no address, and the page screen loads nothing.
    state.webPageUrl = makerSiteAddress(element->link).value_or("");
    state.pageTitleOrDocumentUrl = element->title;
    performSegue("toSprayUrlVC");
}

int SprayProgramViewController::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(catalogueState().sprayProgramList.size());
}

std::shared_ptr<ui::CollectionViewCell> SprayProgramViewController::cellForItem(
    ui::CollectionView& collection, ui::IndexPath indexPath) {
    auto cell = collection.dequeue<SprayProgramCollectionViewCell>(
        SprayProgramCollectionViewCell::kReuseIdentifier, indexPath);
    // An index outside the list still returns a dequeued tile, just without filling it.
    if (const SprayElement* element = programAt(indexPath.row))
        cell->fill(sprayProgramCellValues(*element));
    return cell;
}

std::optional<ui::Size> SprayProgramViewController::sizeForItem(
    ui::CollectionView& collection, ui::CollectionViewFlowLayout& layout, ui::IndexPath) {
    // Half the width less the full gap leaves room for two tiles: at a width of 375 each is 177.5,
    // and 2 * 177.5 + 10 + 2 * 1 = 367. A larger inset or gap has to keep that sum within the
    // width.
    return ui::Size{collection.frame().width * 0.5 - layout.minimumInteritemSpacing(), kTileHeight};
}

std::optional<ui::EdgeInsets> SprayProgramViewController::insetForSection(
    ui::CollectionView&, ui::CollectionViewFlowLayout&, int) {
    return ui::EdgeInsets{kInset, kInset, kInset, kInset};
}

void SprayProgramViewController::didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) {
    openProgram(indexPath);
}

}  // namespace vlm::catalogue
