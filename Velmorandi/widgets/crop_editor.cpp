/*
 * Lets a user add, change and delete fields with their crop and products, for three screens that
 * differ by configuration. A tapped card opens the field panel, empty or filled from arrFarms; the
 * panel's buttons gather a draft from labels and lists and store it. With Storage::Server the
 * draft goes to the delegate; otherwise it is checked and written into arrFarms, and the
 * collection reloads. selectedFarmIndex_ and selectedProduceID, set when a field is opened, tell
 * the later save or delete which field is meant. Outlets and lists are held by reference and must
 * outlive the editor.
 */
#include "Velmorandi/widgets/crop_editor.h"

#include <utility>

#include "Velmorandi/widgets/farms_collection_view_cell.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/json/dictionary.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::widgets {

namespace dict = json::dict;
using Storage = CropEditorConfiguration::Storage;

CropEditorConfiguration CropEditorConfiguration::signInScreen() {
    return {};
}

CropEditorConfiguration CropEditorConfiguration::fieldsScreen() {
    CropEditorConfiguration configuration;
    configuration.storage = Storage::Server;
    configuration.cardsShowImages = true;
    return configuration;
}

CropEditorConfiguration CropEditorConfiguration::homeScreen() {
    CropEditorConfiguration configuration;
    configuration.storage = Storage::Server;
    configuration.maxProducts = 4;
    configuration.noCropChosenText = kHomeNoCropText;
    configuration.listsNeedSuccessStatus = true;
    configuration.productPickerReadsLabel = false;
    return configuration;
}

CropEditor::CropEditor(CropEditorOutlets& outlets, CropEditorLists& lists,
                       CropEditorConfiguration configuration,
                       std::weak_ptr<CropEditorDelegate> delegate)
    : outlets_(outlets),
      lists_(lists),
      configuration_(std::move(configuration)),
      delegate_(std::move(delegate)) {}

// Use this rather than the constructor: weak_from_this in wireActions works once a shared pointer
// owns the editor, and the panels must exist before their buttons are wired.
std::shared_ptr<CropEditor> CropEditor::make(CropEditorOutlets& outlets, CropEditorLists& lists,
                                             CropEditorConfiguration configuration,
                                             const std::shared_ptr<ui::View>& panelParent,
                                             std::weak_ptr<CropEditorDelegate> delegate) {
    auto editor =
        std::make_shared<CropEditor>(outlets, lists, std::move(configuration), std::move(delegate));
    editor->buildFieldPanel(panelParent);
    editor->buildCropPicker(panelParent);
    editor->buildProductPicker(panelParent);
    editor->wireActions();
    return editor;
}

void CropEditor::wireActions() {
    auto& o = outlets_;
    // Weak, so that the actions kept by the buttons do not keep the editor alive.
    const std::weak_ptr<CropEditor> self = weak_from_this();
    o.btnNewProduce->addAction(ui::weakAction(self, &CropEditor::addProduct));
    o.btnUpdateProduce->addAction(ui::weakAction(self, &CropEditor::updateProduce));
    o.btnDeleteProduce->addAction(ui::weakAction(self, &CropEditor::deleteProduce));
    o.btnCloseProduce->addAction(ui::weakAction(self, &CropEditor::removeNewProduceView));
    o.lblFarm->addTapAction(ui::weakAction(self, &CropEditor::openPlantsView));
    o.lblProduct->addTapAction(ui::weakAction(self, &CropEditor::openProductView));
}

// Field panel.

void CropEditor::openNewProduceView() {
    endEditing();
    showFieldPanel(false);
    outlets_.lblFarm->setText(kChooseCropText);
    outlets_.txtFarmSize->setText("");
    outlets_.lblProduct->setText(kChooseProductsText);
    // draft reads this list, so the products of the field opened before would otherwise go into
    // the new one.
    lists_.arrSelectedProducts = json::Json::array();
}

// The crop picker keeps its own choice: it is not taken from the field.
void CropEditor::openFieldForEditing(std::size_t index) {
    if (index >= lists_.arrFarms.size())
        return;
    const json::Json& field = lists_.arrFarms[index];
    selectedFarmIndex_ = index;
    // In a local list the position serves as the id; a server field without an "id" leaves a null
    // value rather than the id of the field opened before.
    if (configuration_.storage == Storage::LocalList) {
        lists_.selectedProduceID = index;
    } else {
        const json::Json* id = dict::find(field, "id");
        lists_.selectedProduceID = id ? *id : json::Json();
    }
    outlets_.lblFarm->setText(dict::string(dict::find(field, "name")).value_or(""));
    outlets_.txtFarmSize->setText(rangeText(dict::find(field, "range")));
    const std::string lines = productLines(field);
    outlets_.lblProduct->setText(lines.empty() ? kChooseProductsText : lines);
    lists_.arrSelectedProducts = json::Json::array();
    // The test is on the field's own lines, not on the label: the prompt shown for a field without
    // products must not become a product name.
    if (!lines.empty()) {
        for (const auto& name : splitLines(lines))
            lists_.arrSelectedProducts.push_back(name);
    }
    showFieldPanel(true);
}

// Undoes showFieldPanel, navigation bar included: hiding the panel by other means would leave the
// bar without touches.
void CropEditor::removeNewProduceView() {
    endEditing();
    outlets_.viewNewProduce->setHidden(true);
    setNavigationBarEnabled(true);
}

CropEditorDraft CropEditor::draft() const {
    return makeDraft(outlets_.txtFarmSize->text(), lists_.arrSelectedProducts, lists_.arrProducts,
                     outlets_.lblFarm->text(), lists_.arrPlants);
}

void CropEditor::addProduct() {
    endEditing();
    // False means local storage, not a failed save, so exactly one of the two ways is taken.
    if (!storeOnServer(std::nullopt))
        keepLocally(std::nullopt);
}

// An edited field carries its crop as an added one does and passes the same checks.
void CropEditor::updateProduce() {
    endEditing();
    // The server knows a field by its id, the local list by its position, so each way gets its own
    // key.
    if (!storeOnServer(lists_.selectedProduceID))
        keepLocally(selectedFarmIndex_);
}

void CropEditor::deleteProduce() {
    endEditing();
    if (configuration_.storage == Storage::Server) {
        if (auto screen = delegate())
            screen->cropEditorDeleteField(*this, lists_.selectedProduceID);
        // The panel is not closed here: that is up to the delegate, which gets the editor with the
        // call.
        return;
    }
    if (selectedFarmIndex_ < lists_.arrFarms.size())
        lists_.arrFarms.erase(selectedFarmIndex_);
    closeAndReloadFields();
}

bool CropEditor::storeOnServer(const std::optional<json::Json>& fieldId) {
    if (configuration_.storage != Storage::Server)
        return false;
    if (auto screen = delegate())
        screen->cropEditorSaveField(*this, draft(), fieldId);
    // True even when the delegate is gone: a server field must not fall through to the local list.
    return true;
}

// A new field joins the list only while it holds fewer than the most fields there may be.
void CropEditor::keepLocally(std::optional<std::size_t> replacing) {
    // A draft that fails leaves the panel open with its entries, so they can be corrected.
    if (!passesChecks())
        return;
    auto& farms = lists_.arrFarms;
    if (!replacing) {
        if (farms.size() < static_cast<std::size_t>(kMaxFields))
            farms.push_back(localFieldEntry(draft(), false));
    } else if (*replacing < farms.size()) {
        // The whole entry is replaced in place, so the card keeps its position and nothing of the
        // old entry is merged in here.
        farms[*replacing] = localFieldEntry(draft(), true);
    }
    closeAndReloadFields();
}

void CropEditor::closeAndReloadFields() {
    removeNewProduceView();
    if (outlets_.collFarms)
        outlets_.collFarms->reloadData();
}

bool CropEditor::passesChecks() {
    const auto failure = fieldCheckFailure(draft());
    if (!failure)
        return true;
    // Without a delegate there is no screen for the alert, but the check still fails.
    if (auto screen = delegate())
        showWarningAlert(screen->cropEditorScreen(), *failure);
    return false;
}

void CropEditor::showFieldPanel(bool editing) {
    outlets_.viewNewProduce->setHidden(false);
    setNavigationBarEnabled(false);
    outlets_.btnDeleteProduce->setHidden(!editing);
    outlets_.btnUpdateProduce->setHidden(!editing);
    outlets_.btnNewProduce->setHidden(editing);
}

void CropEditor::setNavigationBarEnabled(bool enabled) {
    auto screen = delegate();
    auto navigation = screen ? screen->cropEditorScreen().navigationController() : nullptr;
    if (navigation)
        navigation->navigationBar()->setUserInteractionEnabled(enabled);
}

void CropEditor::endEditing() {
    if (auto screen = delegate()) {
        auto& controller = screen->cropEditorScreen();
        if (controller.isViewLoaded())
            controller.view()->endEditing(true);
    }
}

// Field collection.

bool CropEditor::isFieldCollection(const ui::CollectionView& collection) const {
    // Compared by address; a collection that is not this one is treated as the plant picker's.
    return outlets_.collFarms && &collection == outlets_.collFarms.get();
}

bool CropEditor::showsAddCard() const {
    return lists_.arrFarms.size() != static_cast<std::size_t>(kMaxFields);
}

int CropEditor::numberOfItems(ui::CollectionView& collection, int) {
    if (!isFieldCollection(collection))
        return static_cast<int>(lists_.arrPlants.size());
    const bool full = !showsAddCard();
    // Counting also reports to the delegate, so a reload brings its idea of a full list up to
    // date.
    if (auto screen = delegate())
        screen->cropEditorFieldsFull(full);
    // Three fields below the limit give 4 items, the last being the add card; at the limit there
    // are just the fields.
    return static_cast<int>(lists_.arrFarms.size()) + (full ? 0 : 1);
}

std::shared_ptr<ui::CollectionViewCell> CropEditor::cellForItem(ui::CollectionView& collection,
                                                                ui::IndexPath indexPath) {
    return isFieldCollection(collection) ? fieldCell(collection, indexPath)
                                         : plantCell(collection, indexPath);
}

std::shared_ptr<ui::CollectionViewCell> CropEditor::fieldCell(ui::CollectionView& collection,
                                                              ui::IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // With 3 fields, rows 0 to 2 are field cards and row 3 is the add card, which has no field to
    // be filled from.
    if (row >= lists_.arrFarms.size())
        return collection.dequeue<FarmsCollectionViewCell>(kNewFarmCell, indexPath);
    auto cell = collection.dequeue<FarmsCollectionViewCell>(kFarmCell, indexPath);
    cell->fill(farmCardValues(lists_.arrFarms[row]), configuration_.cardsShowImages);
    return cell;
}

void CropEditor::didSelectItem(ui::CollectionView& collection, ui::IndexPath indexPath) {
    if (!isFieldCollection(collection)) {
        choosePlant(indexPath.row);
        return;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The same bound as in fieldCell, so a tap opens what the card shows.
    if (row < lists_.arrFarms.size()) {
        openFieldForEditing(row);
    } else {
        openNewProduceView();
    }
}

}  // namespace vlm::widgets
