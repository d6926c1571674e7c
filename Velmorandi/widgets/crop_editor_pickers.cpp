// The add-crop editor's crop and product pickers and the loads of their lists.
#include <algorithm>

#include "Velmorandi/api/farmer_product_request.h"
#include "Velmorandi/widgets/crop_editor.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/plants_collection_view_cell.h"
#include "platform/foundation/log.h"
#include "platform/json/dictionary.h"
#include "platform/ui/application.h"
#include "platform/ui/attributed_string.h"

namespace vlm::widgets {
namespace {

namespace dict = json::dict;

// A missing path or a value that is not an array gives an empty array, so callers can store, count
// and walk the result without checking it.
json::Json arrayAt(const json::Json& reply, std::initializer_list<std::string_view> keys) {
    const json::Json* value = dict::path(reply, keys);
    return value && value->is_array() ? *value : json::Json::array();
}

// An index past the end, or an entry without a usable name, gives an empty string. A negative row
// cast to size_t becomes huge and ends up here too.
std::string nameAt(const json::Json& list, std::size_t index) {
    return index < list.size() ? dict::string(dict::find(list[index], "name")).value_or("") : "";
}

}  // namespace

// Loads. Each reply keeps the screen alive until it has been taken in.

void CropEditor::getPlants() {
    // Without a screen no request is sent. The reply holds the screen as well as the editor
    // because outlets_ and lists_ are references to what the screen owns.
    auto screen = delegate();
    if (!screen)
        return;
    api::FarmerProductRequest request;
    request.doParam = "produces";
    auto editor = shared_from_this();
    request.requestData(
        [editor, screen](const json::Json& reply) { editor->didLoadPlants(reply); },
        [](const std::optional<json::Json>&) { foundation::log("produces failed"); });
}

void CropEditor::getProducts() {
    auto screen = delegate();
    if (!screen)
        return;
    api::FarmerProductRequest request;
    request.doParam = "produce/aps";
    auto editor = shared_from_this();
    // A failed load is only logged; the product list keeps what it had.
    request.requestData(
        [editor, screen](const json::Json& reply) { editor->didLoadProducts(reply); },
        [](const std::optional<json::Json>&) { foundation::log("produce/aps failed"); });
}

void CropEditor::didLoadPlants(const json::Json& reply) {
    if (configuration_.listsNeedSuccessStatus && api::replyStatus(reply) != 200)
        return;
    // The new list must be in place before the reload and the height, as both are worked out from
    // it.
    lists_.arrPlants = arrayAt(reply, {"data", "produces"});
    outlets_.collPlants->reloadData();
    outlets_.constCollPlantHeight->setConstant(
        cropPickerHeight(lists_.arrPlants.size(), ui::Screen::main().bounds().height));
}

void CropEditor::didLoadProducts(const json::Json& reply) {
    if (configuration_.listsNeedSuccessStatus && api::replyStatus(reply) != 200)
        return;
    // Names are cleaned once on arrival, so the rows, the chosen names and the label text all use
    // the same form and can be compared directly.
    lists_.arrProducts = cleanedProducts(arrayAt(reply, {"data", "aps"}));
    outlets_.tblProducts->reloadData();
}

// Crop picker.

void CropEditor::openPlantsView() {
    endEditing();
    outlets_.viewPlant->setHidden(false);
    outlets_.txtFarmSize->resignFirstResponder();
}

// Both ways out of the picker, the close button and a choice, come through here, so lblFarm is
// always rewritten from selectedPlantIndex.
void CropEditor::removePlantsView() {
    endEditing();
    outlets_.viewPlant->setHidden(true);
    const int chosen = lists_.selectedPlantIndex;
    const std::string name =
        chosen >= 0 ? nameAt(lists_.arrPlants, static_cast<std::size_t>(chosen)) : "";
    outlets_.lblFarm->setText(chosen >= 0 ? name : configuration_.noCropChosenText);
}

// Choosing the chosen crop again clears the choice; either way the picker closes.
void CropEditor::choosePlant(int row) {
    // With row 3 chosen, tapping 3 gives -1 and tapping 5 gives 5. The index is set first because
    // the reload and removePlantsView both read it.
    lists_.selectedPlantIndex = lists_.selectedPlantIndex == row ? -1 : row;
    outlets_.collPlants->reloadData();
    removePlantsView();
}

std::shared_ptr<ui::CollectionViewCell> CropEditor::plantCell(ui::CollectionView& collection,
                                                              ui::IndexPath indexPath) {
    auto cell = collection.dequeue<PlantsCollectionViewCell>(kPlantCell, indexPath);
    cell->fill(nameAt(lists_.arrPlants, static_cast<std::size_t>(indexPath.row)),
               indexPath.row == lists_.selectedPlantIndex);
    return cell;
}

// Product picker.

void CropEditor::openProductView() {
    endEditing();
    outlets_.viewProduct->setHidden(false);
    outlets_.txtFarmSize->resignFirstResponder();
    // Rebuilds the choice from the label, one name per line, so two lines give two chosen names.
    // The prompt text stands for no choice and must not be split into names. This comes before the
    // reload, since cellForRow marks rows from the list.
    if (configuration_.productPickerReadsLabel) {
        const std::string shown = outlets_.lblProduct->text();
        lists_.arrSelectedProducts = json::Json::array();
        if (shown != kChooseProductsText && !shown.empty()) {
            for (const auto& name : splitLines(shown))
                lists_.arrSelectedProducts.push_back(name);
        }
    }
    outlets_.tblProducts->reloadData();
}

// Leaves lblProduct as it was. Names tapped meanwhile stay in arrSelectedProducts until the next
// opening, which replaces them if productPickerReadsLabel is set.
void CropEditor::removeProductView() {
    endEditing();
    outlets_.viewProduct->setHidden(true);
}

void CropEditor::acceptProductView() {
    endEditing();
    outlets_.viewProduct->setHidden(true);
    std::vector<std::string> names;
    for (const auto& name : lists_.arrSelectedProducts)
        names.push_back(name.is_string() ? name.get<std::string>() : "");
    // Writes the format openProductView reads back: one name per line, or the prompt when nothing
    // is chosen.
    outlets_.lblProduct->setText(names.empty() ? kChooseProductsText : joinLines(names));
}

int CropEditor::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(lists_.arrProducts.size());
}

std::shared_ptr<ui::TableViewCell> CropEditor::cellForRow(ui::TableView& table,
                                                          ui::IndexPath indexPath) {
    auto cell = table.dequeueReusableCell(kProductCell, indexPath);
    const std::string name = nameAt(lists_.arrProducts, static_cast<std::size_t>(indexPath.row));
    const auto& chosen = lists_.arrSelectedProducts;
    // The choice is matched by name, not by row, so it survives a reload that reorders the
    // products.
    const bool isChosen = std::find(chosen.begin(), chosen.end(), name) != chosen.end();
    ui::AttributedString::Attributes attributes;
    // Colour and underline are set for unchosen rows too, so a reused cell does not keep the look
    // of its former row.
    attributes.foregroundColor = isChosen ? vlm_leafColor() : vlm_blackColor();
    attributes.underline = isChosen;
    cell->textLabel()->setAttributedText(ui::AttributedString(name, attributes));
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    return cell;
}

// A chosen product is unchosen; another is chosen while fewer than the most are.
void CropEditor::didSelectRow(ui::TableView& table, ui::IndexPath indexPath) {
    const std::string name = nameAt(lists_.arrProducts, static_cast<std::size_t>(indexPath.row));
    auto& chosen = lists_.arrSelectedProducts;
    const auto found = std::find(chosen.begin(), chosen.end(), name);
    // Checked before the limit, so a chosen product can be dropped even when the list is full.
    // With maxProducts at 3, a tap on a fourth name changes nothing.
    if (found != chosen.end()) {
        chosen.erase(found);
    } else if (chosen.size() < configuration_.maxProducts) {
        chosen.push_back(name);
    }
    table.reloadData();
}

}  // namespace vlm::widgets
