/*
 * Runs the filter screen as a loop between taps, the module state and the options request. A
 * tapped box sets the category and opens the panel; picking a row stores the choice, renames its
 * label and requests the options that remain for it. The table reads its rows straight from the
 * state, so code that changes the lists or the category has to reload it afterwards. Typing in the
 * search field narrows the lists already held, while emptying it starts over with a full load.
 */
#include "Velmorandi/catalogue/home_view_controller.h"

#include <chrono>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/catalogue/get_filters_request.h"
#include "Velmorandi/catalogue/menu_button.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTitle = "Bitki Koruma Ürünleri";
constexpr const char* kPlantLabel = "Bitki Adı";
constexpr const char* kIllnessLabel = "Hastalık/Zararlı/Yabancı Ot";
constexpr const char* kGroupLabel = "Ürün Grubu";
constexpr double kOptionFontSize = 14;

api::ModuleState& state() {
    return api::moduleState();
}

}  // namespace

// --- lifecycle ---

void HomeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem().title = kTitle;
    setTitle(kTitle);
    navigationItem().backBarButtonItem = ui::BarButtonItem::withTitle(" ");
    showMenuButton(*this);
    // The lines below use the outlets, so the scene has to be built first.
    buildViews();
    categoriesView->setHidden(true);
    // Clipping makes the rounded corners apply to the content too, such as the table inside the
    // panel.
    for (const auto& box : {bitkiAdiView, urunGrubuView, hastalikView, categoriesView}) {
        box->layer().masksToBounds = true;
        box->layerDidChange();
    }
    categoriesView->layer().cornerRadius = 7;
    categoriesView->layerDidChange();
    searchText->addEditingChangedAction(
        ui::weakAction(this, &HomeViewController::textFieldDidChange));
    auto self = ui::sharedOwner(this);
    searchText->setDelegate(self);
    tableView->setDelegate(self);
    tableView->setDataSource(self);
    tableView->setTableFooterView(ui::View::make());
    widgets::showWarningAlert(*this, "Kullanmadan önce talimatları mutlaka okuyunuz!");
    addFilterTapGestures();
}

// The black bar colours hold while this screen shows; the screens it opens keep their own.
void HomeViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    barAppearance_.enter(*this, [](ui::NavigationBarAppearance& appearance) {
        appearance.tintColor = ui::Color::black();
        appearance.titleColor = ui::Color::black();
    });
    // Loading here and not in viewDidLoad means that returning from another screen also starts
    // afresh, with no choices and the full options.
    loadFilters();
}

void HomeViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    barAppearance_.leave(*this);
}

void HomeViewController::addFilterTapGestures() {
    bitkiAdiView->addTapAction(ui::weakAction(this, &HomeViewController::bitkiAdiTapped));
    urunGrubuView->addTapAction(ui::weakAction(this, &HomeViewController::urunGrubuTapped));
    hastalikView->addTapAction(ui::weakAction(this, &HomeViewController::hastalikTapped));
}

// --- options ---

// Clearing the stored choices also puts the labels back, so they never name a choice the
// search button would not send.
void HomeViewController::loadFilters() {
    clearFilterChoices(state());
    resetLabels();
    requestOptions(kAllFiltersPath);
}

void HomeViewController::requestOptions(const std::string& path) {
    clearFilterOptions(state());
    tableView->reloadData();
    // Numbers the request so that its reply can be recognised. If request 2 is answered after
    // request 3 has gone out, showOptions compares 2 with 3 and drops the reply.
    const std::uint64_t request = ++sentRequests_;
    // Captured by the completion, which keeps the controller and its views in existence until the
    // reply arrives.
    auto self = ui::sharedOwner(this);
    GetFiltersRequest().getFilters(
        path, [self, request](const std::optional<Filter>& reply, const OptionalError& error) {
            self->showOptions(request, reply, error);
        });
}

void HomeViewController::showOptions(std::uint64_t request, const std::optional<Filter>& reply,
                                     const OptionalError& error) {
    // Tested before the error, so the failure of a replaced request raises no alert either.
    if (request != sentRequests_)
        return;  // a newer choice or load has replaced this request
    if (error) {
        widgets::showWarningAlert(*this, "Bilinmeyen bir hata oluştu");
        return;
    }
    // Appending yields this reply's options alone, because requestOptions emptied the lists when
    // the request was sent.
    if (reply)
        appendFilterOptions(state(), *reply);
    tableView->reloadData();
}

// The category is 1 for bitkiAdiView, 2 for urunGrubuView and 3 for hastalikView. It is stored
// before the reload because the table picks its lists by it.
void HomeViewController::openCategory(int category) {
    state().selectedFilterCategory = category;
    tableView->reloadData();
    ui::View::transition(view(), 250ms, ui::View::TransitionOption::CrossDissolve,
                         [this] { categoriesView->setHidden(false); });
}

void HomeViewController::bitkiAdiTapped() {
    openCategory(1);
}

void HomeViewController::urunGrubuTapped() {
    openCategory(2);
}

void HomeViewController::hastalikTapped() {
    openCategory(3);
}

void HomeViewController::selectFilter(ui::IndexPath indexPath) {
    const FilterCategory category = filterCategory(state().selectedFilterCategory);
    const OptionLists lists = optionLists(state(), category);
    // A row outside the current lists returns before the panel closes or a choice is stored: with
    // 5 ids, rows 0 to 4 pass.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= lists.ids->size())
        return;
    hidePanel(false);
    // The choice must be taken from the lists before requestOptions empties them, since the row
    // number means nothing afterwards.
    const std::string name = chooseFilterOption(state(), category, indexPath.row);
    switch (category) {
        case FilterCategory::Plant:
            plantNameLbl->setText(name);
            break;
        case FilterCategory::ProductGroup:
            productGrpLbl->setText(name);
            break;
        case FilterCategory::Illness:
            disasterLbl->setText(name);
            break;
    }
    requestOptions(narrowedFiltersPath(category, state().selectedFilterId));
}

// --- search field ---

void HomeViewController::textFieldDidChange() {
    searchOptions(searchText->text());
}

// Empty text goes through loadFilters, which also drops the stored choices and resets all three
// labels. Other text works on the lists in the state and sends no request from here.
void HomeViewController::searchOptions(const std::string& text) {
    if (text.empty()) {
        loadFilters();
        return;
    }
    const auto selected = state().selectedFilterCategory;
    // With another category number the lists stay as they are; only the reload still happens.
    if (selected == 1 || selected == 2 || selected == 3)
        narrowFilterOptions(state(), filterCategory(selected), text);
    tableView->reloadData();
}

// --- panel and buttons ---

void HomeViewController::closeButtonTapped() {
    hidePanel(true);
}

// Emptying the field by code is no edit: the options stay as they are.
void HomeViewController::hidePanel(bool endEditing) {
    ui::View::transition(view(), 400ms, ui::View::TransitionOption::CrossDissolve,
                         [this, endEditing] {
                             categoriesView->setHidden(true);
                             searchText->setText("");
                             // True from the close button, false after a row has been picked.
                             if (endEditing)
                                 view()->endEditing(true);
                         });
}

void HomeViewController::selectedProductButtonTapped() {
    showSelectedProducts();
}

void HomeViewController::showSelectedProducts() {
    // The results screen opens only when a choice is stored; the whole catalogue has its own
    // button without this condition.
    if (hasFilterChoice(state()))
        performSegue(kResultsSegue);
    else
        widgets::showWarningAlert(*this, "Hiç bir tercih yapmadınız");
}

void HomeViewController::clearFiltersButtonTapped() {
    clearFilters();
}

void HomeViewController::clearFilters() {
    state().selectedFilterId.clear();
    widgets::showWarningAlert(*this, "Filtre temizlendi");
    resetLabels();
    // Ending in a full load replaces lists that the last choice had narrowed; without it the
    // labels would say nothing is chosen while the options stayed restricted.
    loadFilters();
}

void HomeViewController::resetLabels() {
    plantNameLbl->setText(kPlantLabel);
    disasterLbl->setText(kIllnessLabel);
    productGrpLbl->setText(kGroupLabel);
}

void HomeViewController::allProductsTapped() {
    performSegue(kAllProductsSegue);
}

void HomeViewController::sprayProgramsTapped() {
    performSegue(kSprayProgramsSegue);
}

// --- options table ---

int HomeViewController::numberOfRows(ui::TableView&, int) {
    // No rows are reported until a filter reply with data is stored, whatever the lists hold;
    // after that the open category's names are counted.
    const auto& reply = catalogueState().filterResponse;
    if (!reply || !reply->data)
        return 0;
    return static_cast<int>(
        optionLists(state(), filterCategory(state().selectedFilterCategory)).names->size());
}

std::shared_ptr<ui::TableViewCell> HomeViewController::cellForRow(ui::TableView& table,
                                                                  ui::IndexPath indexPath) {
    auto cell = table.dequeueReusableCell(kOptionCellId, indexPath);
    const OptionLists lists = optionLists(state(), filterCategory(state().selectedFilterCategory));
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto label = cell->textLabel();
    // The font is copied, resized and set back, so the label keeps its typeface and only the size
    // changes.
    ui::Font font = label->font();
    font.pointSize = kOptionFontSize;
    label->setFont(font);
    // A row past the end gets an empty text instead of an out-of-range read: with 3 names, row 3
    // is blank.
    label->setText(row < lists.names->size() ? (*lists.names)[row] : "");
    return cell;
}

void HomeViewController::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    selectFilter(indexPath);
}

}  // namespace vlm::catalogue
