// The fields collection of the home screen: the farmer's fields as cards, and the card that
// adds one while there are fewer than three.
#include "Velmorandi/api/farmer_product_request.h"
#include "Velmorandi/farm/main_farms_collection_view_cell.h"
#include "Velmorandi/farm/view_controller.h"
#include "Velmorandi/widgets/crop_editor_store.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

// A card spans the collection's width less an inset on each side: in a collection 375 wide it is
// 343 wide, 155 high for a field and 65 high for the card that adds one.
constexpr double kFarmCardHeight = 155;
constexpr double kNewFarmCardHeight = 65;
constexpr double kCardInset = 16;
// The alert label ends 28 below the top of the list area (offset 4, height 24), so moving the list
// down by 32 leaves a gap of 4 under it.
constexpr double kAlertShiftedMargin = 32;

}  // namespace

// Builds the label, the list and the top constraint that didReceiveFarms later changes, so it has
// to run before the first reply arrives. It starts in the state without an alert: label hidden,
// list at offset 0.
void ViewController::buildFields(double top) {
    const ui::Rect bounds = view()->bounds();
    lblProductAlert = widgets::makeLabel(
        "lblProductAlert", {kCardInset, top + 4, bounds.width - 2 * kCardInset, 24},
        "En fazla 3 ürün ekleyebilirsiniz.", {widgets::mediumFont(14), widgets::vlm_blackColor()});
    lblProductAlert->setHidden(true);

    auto area = ui::View::make({0, top, bounds.width, bounds.height - top});
    area->setName("viewFarms");
    area->setClipsToBounds(true);
    area->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(16);
    layout->setMinimumInteritemSpacing(1);
    layout->setSectionInset({kCardInset, kCardInset, kCardInset, kCardInset});
    collFarms = ui::CollectionView::make(area->bounds(), layout);
    collFarms->setName("collFarms");
    collFarms->setBackgroundColor(ui::Color::clear());
    collFarms->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                   ui::Autoresizing::FlexibleHeight);
    // cellForItem dequeues with these same two identifiers, so both classes must be registered
    // before the list asks for its first cell.
    collFarms->registerCellClass<MainFarmsCollectionViewCell>(
        MainFarmsCollectionViewCell::kReuseIdentifier);
    collFarms->registerCellClass<NewFarmCollectionViewCell>(
        NewFarmCollectionViewCell::kReuseIdentifier);
    collFarms->setDataSource(ui::sharedOwner(this));
    collFarms->setDelegate(ui::sharedOwner(this));
    area->addSubview(collFarms);
    constCollTopMargin = collFarms->addConstraint(ui::LayoutConstraint::Attribute::Top, 0);
    view()->addSubview(area);
    // Added after the list area, so the label is drawn in front of it; the two overlap until the
    // list is moved down.
    view()->addSubview(lblProductAlert);
}

// Also runs after a field has been stored, so the cards come from the server's list and are not
// patched locally. A failed request does not go through didReceiveFarms, which leaves arrFarms as
// it was.
void ViewController::getFarms() {
    api::FarmerProductRequest request;
    request.doParam = "farmer/produces";
    request.requestData(loading_.then(ui::strongAction(this, &ViewController::didReceiveFarms)),
                        loading_.then(widgets::silentFailure(widgets::Silent::Empty)));
}

// A refused list means the session is no longer valid: the sign-in screen takes over.
void ViewController::didReceiveFarms(const json::Json& reply) {
    if (api::replyStatus(reply) != 200) {
        showSignInScreen();
        return;
    }
    // A missing or non-array list becomes an empty array. The size() and at() calls below can then
    // rely on an array, and the screen shows just the card that adds a field.
    const json::Json* farms = json::dict::path(reply, {"data", "farmerProduces"});
    arrFarms = farms && farms->is_array() ? *farms : json::Json::array();
    // showsNewFarmCard reads arrFarms, so it must be asked after the assignment above. The reload
    // comes last because the data source methods read the same array.
    const bool full = !showsNewFarmCard();
    lblProductAlert->setHidden(!full);
    constCollTopMargin->setConstant(full ? kAlertShiftedMargin : 0);
    collFarms->reloadData();
}

// Decides both the extra card and the alert, so the two cannot disagree: at exactly kMaxFarms
// fields the card is gone and the alert shows.
bool ViewController::showsNewFarmCard() const {
    return static_cast<int>(arrFarms.size()) != kMaxFarms;
}

int ViewController::numberOfItems(ui::CollectionView&, int) {
    // With two fields this gives three items, rows 0 and 1 for the fields and row 2 for the new
    // card. At kMaxFarms there is no row past the end of arrFarms.
    const int farms = static_cast<int>(arrFarms.size());
    return showsNewFarmCard() ? farms + 1 : farms;
}

std::shared_ptr<ui::CollectionViewCell> ViewController::cellForItem(ui::CollectionView& collection,
                                                                    ui::IndexPath indexPath) {
    // A row past the last field is the new card. This is tested before at(), which needs an index
    // inside the array, and sizeForItem and didSelectItem use the same test, so all three have to
    // change together.
    if (static_cast<std::size_t>(indexPath.row) >= arrFarms.size()) {
        return collection.dequeue<NewFarmCollectionViewCell>(
            NewFarmCollectionViewCell::kReuseIdentifier, indexPath);
    }
    auto cell = collection.dequeue<MainFarmsCollectionViewCell>(
        MainFarmsCollectionViewCell::kReuseIdentifier, indexPath);
    cell->showFarm(arrFarms.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<ui::Size> ViewController::sizeForItem(ui::CollectionView& collection,
                                                    ui::CollectionViewFlowLayout&,
                                                    ui::IndexPath indexPath) {
    const bool newFarmCard = static_cast<std::size_t>(indexPath.row) >= arrFarms.size();
    return ui::Size{collection.bounds().width - 2 * kCardInset,
                    newFarmCard ? kNewFarmCardHeight : kFarmCardHeight};
}

void ViewController::didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) {
    if (static_cast<std::size_t>(indexPath.row) >= arrFarms.size()) {
        openNewProduceView();
        return;
    }
    // The index path goes along as the address of a parameter, so it is valid only until this
    // method returns.
    performSegue(segueForFarm(arrFarms.at(static_cast<std::size_t>(indexPath.row))), &indexPath);
}

void ViewController::openNewProduceView() {
    // Like getPlants and getProducts below, this only forwards to cropEditor, which therefore has
    // to be set before any of them is called.
    cropEditor->openNewProduceView();
}

void ViewController::getPlants() {
    cropEditor->getPlants();
}

void ViewController::getProducts() {
    cropEditor->getProducts();
}

ui::ViewController& ViewController::cropEditorScreen() {
    return *this;
}

// "produce/set"; a stored field closes the editor and the list is loaded again.
void ViewController::cropEditorSaveField(widgets::CropEditor&,
                                         const widgets::CropEditorDraft& draft,
                                         const std::optional<json::Json>& fieldId) {
    // The callback holds the screen by shared pointer, so it still exists when the server answers.
    // The editor is closed first, then the list is fetched.
    auto screen = ui::sharedOwner(this);
    widgets::saveFieldOnServer(*this, storing_, draft, fieldId, [screen] {
        screen->cropEditor->removeNewProduceView();
        screen->getFarms();
    });
}

}  // namespace vlm::farm
