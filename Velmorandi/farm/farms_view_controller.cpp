/*
 * Runs a screen of field cards with a crop editor over it. Loading builds the views first, because
 * the later steps use the editor and the card collection, and then starts loading the fields,
 * plants and products. The editor reports back through its delegate calls: saving and deleting go
 * to the server, and a success of either one closes the editor and fetches the fields again, so
 * the cards show what the server holds.
 */
#include "Velmorandi/farm/farms_view_controller.h"

#include "Velmorandi/api/farmer_product_request.h"
#include "Velmorandi/shell/account_form.h"
#include "Velmorandi/widgets/crop_editor_store.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

namespace dict = json::dict;

// The cards' top offset while the alert shows. It matches the label's height of 32, so the cards
// begin where the label ends.
constexpr double kFullTopMargin = 32;
constexpr double kAlertMargin = 16;

// A missing path or a value that is not an array gives an empty array, so the cards can be
// reloaded from any reply.
json::Json farmsOf(const json::Json& reply) {
    const json::Json* farms = dict::path(reply, {"data", "farmerProduces"});
    return farms && farms->is_array() ? *farms : json::Json::array();
}

}  // namespace

void FarmsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Tarlalarım");
    navigationItem().title = "Tarlalarım";
    view()->setBackgroundColor(widgets::pageBackgroundColor());
    shell::account_form::addMenuButton(*this);
    arrFarms = json::Json::array();
    arrPlants = json::Json::array();
    arrProducts = json::Json::array();
    arrSelectedProducts = json::Json::array();
    // Minus one means no plant is chosen, since 0 is a valid index.
    selectedPlantIndex = -1;
    buildViews();
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
    getFarms();
    getPlants();
    getProducts();
    for (const auto& panel : {viewNewProduce, viewPlant, viewProduct})
        panel->setHidden(true);
}

void FarmsViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    setNotifBadge();
}

// The alert label and the cards under it; the editor's panels over everything.
void FarmsViewController::buildViews() {
    auto root = view();
    const ui::Rect area = root->bounds();
    cropEditor =
        widgets::CropEditor::make(*this, *this, widgets::CropEditorConfiguration::fieldsScreen(),
                                  root, ui::sharedOwner(this));
    // From here on collFarms can be used; the mask and the constraint below need it.
    cropEditor->buildFieldCollection(root, area);
    collFarms->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                   ui::Autoresizing::FlexibleHeight);
    // Kept so that cropEditorFieldsFull can shift the cards by changing the constant.
    constCollTopMargin = collFarms->addConstraint(ui::LayoutConstraint::Attribute::Top, 0);
    lblProductAlert =
        widgets::makeLabel("lblProductAlert", {kAlertMargin, 0, area.width - 2 * kAlertMargin, 32},
                           kFieldsFullText, {widgets::bodyFont(12), widgets::vlm_blackColor()});
    lblProductAlert->setHidden(true);
    // Inserted at index 1 instead of on top, so that subviews later in the order stay above the
    // label.
    root->insertSubview(lblProductAlert, 1);
}

void FarmsViewController::getFarms() {
    auto navigation = navigationController();
    auto progress = widgets::RequestProgress::show(navigation ? navigation->view() : view());
    api::FarmerProductRequest request;
    request.doParam = "farmer/produces";
    // Both outcomes are wrapped by the progress. A failure does not reach showFarms, so cards
    // loaded earlier stay.
    request.requestData(progress.then(ui::strongAction(this, &FarmsViewController::showFarms)),
                        progress.then(widgets::silentFailure(widgets::Silent::Empty)));
}

void FarmsViewController::showFarms(const json::Json& reply) {
    arrFarms = farmsOf(reply);
    collFarms->reloadData();
}

void FarmsViewController::getPlants() {
    cropEditor->getPlants();
}

void FarmsViewController::getProducts() {
    cropEditor->getProducts();
}

void FarmsViewController::setNotifBadge() {
    bell->setNotifBadge();
}

// widgets::CropEditorDelegate:

ui::ViewController& FarmsViewController::cropEditorScreen() {
    return *this;
}

// No fieldId means a new field, a value means a change to that field. The flag is captured by
// value because fieldId is a reference that may be gone when the callback runs.
void FarmsViewController::cropEditorSaveField(widgets::CropEditor&,
                                              const widgets::CropEditorDraft& draft,
                                              const std::optional<json::Json>& fieldId) {
    auto screen = ui::sharedOwner(this);
    const bool changing = fieldId.has_value();
    widgets::saveFieldOnServer(*this, storing_, draft, fieldId, [screen, changing] {
        if (changing)
            screen->txtFarmSize->resignFirstResponder();
        screen->closeEditorAndReload();
    });
}

// A refused deletion leaves the editor open with its contents and shows the server's text.
void FarmsViewController::cropEditorDeleteField(widgets::CropEditor&, const json::Json& fieldId) {
    auto screen = ui::sharedOwner(this);
    widgets::deleteFieldOnServer(*this, storing_, fieldId,
                                 [screen] { screen->closeEditorAndReload(); });
}

// With full true the label shows and the cards start at 32; with false it hides and they return to
// 0.
void FarmsViewController::cropEditorFieldsFull(bool full) {
    lblProductAlert->setHidden(!full);
    constCollTopMargin->setConstant(full ? kFullTopMargin : 0);
}

void FarmsViewController::closeEditorAndReload() {
    cropEditor->removeNewProduceView();
    getFarms();
}

}  // namespace vlm::farm
