/*
 * Runs the grant search, from the choice of city, county and crop to the cards found. viewDidLoad
 * builds the views, restores the stored city and county titles, then requests cities and crops;
 * the order matters because the cities reply reads the city's title. Picking a city clears the
 * county and, after a delay, loads new counties, with cityChoices_ telling late replies apart. A
 * search turns the button titles into ids, and its reply passes through grantSearchOutcome into
 * arrGrants and the card view. One dropDown pointer serves the three choice buttons.
 */
#include "Velmorandi/farm/grant_view_controller.h"

#include "Velmorandi/api/farmer_product_request.h"
#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/farm/grant_collection_view_cell.h"
#include "Velmorandi/farm/grant_detail_view_controller.h"
#include "Velmorandi/farm/grant_values.h"
#include "Velmorandi/shell/account_form.h"
#include "Velmorandi/shell/region_entries.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/foundation/log.h"
#include "platform/json/dictionary.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

namespace dict = json::dict;
namespace region = shell::region_entries;

constexpr double kMargin = 16;
// Holds the three rows of buttons: the last starts at 108 and is 38 high, so it ends at 146 and
// leaves 10 below it. The cards start where the band ends.
constexpr double kBandHeight = 156;
constexpr double kListHeight = 250;

std::shared_ptr<ui::Button> choiceButton(const char* name, ui::Rect frame,
                                         const std::string& title) {
    auto button = widgets::makeTitleButton(name, frame, title, widgets::vlm_blackColor(), 15);
    button->setBackgroundColor(ui::Color::whiteColor());
    button->layer().borderColor = widgets::vlm_blackColor();
    button->layer().borderWidth = 1;
    button->layer().cornerRadius = 3;
    // The layer's fields are written in place, so the button is told about the change after the
    // last of them is set.
    button->layerDidChange();
    return button;
}

}  // namespace

void GrantViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(kGrantTitle);
    navigationItem().title = kGrantTitle;
    shell::account_form::addMenuButton(*this);
    arrGrants = json::Json::array();
    arrCities = json::Json::array();
    arrCounties = json::Json::array();
    arrProducts = json::Json::array();
    // The buttons have to exist before the stored titles are written into them and before a reply
    // touches them.
    buildViews();
    // shared_from_this needs the screen to be owned by a shared_ptr already. viewDidAppear uses
    // bell without a null check and relies on it being made here.
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
    const std::string type = api::storedUserType();
    if (type == "farmer" || type == "loyalty") {
        // Without a stored record the lookups run on an empty object and find nothing, so both
        // buttons keep their prompts.
        const json::Json record = api::storedUserInfo().value_or(json::Json::object());
        const auto city = dict::string(dict::path(record, {"location", "city", "name"}));
        const auto county = dict::string(dict::path(record, {"location", "county", "name"}));
        if (city && !city->empty())
            btnCity->setTitle(*city);
        if (county && !county->empty())
            btnCounty->setTitle(*county);
    }
    getCities();
    getProducts();
}

void GrantViewController::buildViews() {
    auto root = view();
    root->setBackgroundColor(widgets::pageBackgroundColor());
    const ui::Rect area = root->bounds();
    imgBack = ui::ImageView::make({0, 0, area.width, kBandHeight});
    imgBack->setName("imgBack");
    widgets::applyHeaderGradient(imgBack);
    // Three margins are taken off: left, middle and right. For a width of 375 each half is (375 -
    // 48) / 2 = 163.5; the county button then starts at 195.5 and ends at 359, 16 from the edge.
    const double half = (area.width - 3 * kMargin) / 2;
    btnCity = choiceButton("btnCity", {kMargin, 12, half, 40}, kCityPrompt);
    // The screen owns the button and the button holds its action, so the action refers to the
    // screen weakly to avoid a cycle that would keep both alive.
    btnCity->addAction(ui::weakAction(this, &GrantViewController::selectCity));
    btnCounty = choiceButton("btnCounty", {2 * kMargin + half, 12, half, 40}, kCountyPrompt);
    btnCounty->addAction(ui::weakAction(this, &GrantViewController::selectCounty));
    btnProduct =
        choiceButton("btnProduct", {kMargin, 60, area.width - 2 * kMargin, 40}, kCropPrompt);
    btnProduct->addAction(ui::weakAction(this, &GrantViewController::selectProduct));
    // Stays off until getProducts ends; its success and failure paths both switch it on again.
    btnProduct->setUserInteractionEnabled(false);
    btnSearch = widgets::makeButton("btnSearch", {kMargin, 108, area.width - 2 * kMargin, 38},
                                    "Hibe Desteklerini Sorgula", widgets::vlm_leafColor());
    btnSearch->layer().borderColor = ui::Color::whiteColor();
    btnSearch->layer().borderWidth = 1;
    btnSearch->layerDidChange();
    btnSearch->addAction(ui::weakAction(this, &GrantViewController::getGrants));

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(12);
    layout->setSectionInset({12, kMargin, 12, kMargin});
    collGrant =
        ui::CollectionView::make({0, kBandHeight, area.width, area.height - kBandHeight}, layout);
    collGrant->setName("collGrant");
    collGrant->setBackgroundColor(widgets::pageBackgroundColor());
    collGrant->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                   ui::Autoresizing::FlexibleHeight);
    collGrant->registerCellClass<GrantCollectionViewCell>(
        GrantCollectionViewCell::kReuseIdentifier);
    collGrant->setDataSource(ui::sharedOwner(this));
    collGrant->setDelegate(ui::sharedOwner(this));
    // The lists unfold over the cards: the buttons come last.
    widgets::addAll(root, {collGrant, imgBack, btnSearch, btnProduct, btnCity, btnCounty});
}

void GrantViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    bell->screenDidAppear();
}

void GrantViewController::setNotifBadge() {
    bell->setNotifBadge();
}

std::string GrantViewController::titleOf(const std::shared_ptr<ui::Button>& button) const {
    return button->titleForState(ui::ControlState::Normal);
}

// Whatever its status the reply gives the cities; a failed call leaves them as they were
// and the next tap on the city button asks again.
void GrantViewController::getCities() {
    // selectCity calls this on a tap while there are no cities, so without the flag repeated taps
    // would send the same request several times. Both callbacks must clear it, or no later call
    // would get through.
    if (loadingCities_)
        return;
    loadingCities_ = true;
    api::WSRequest request;
    request.doParam = "region/cities";
    // The callbacks hold a shared pointer to the screen, which keeps it alive until the reply or
    // failure arrives.
    auto screen = ui::sharedOwner(this);
    request.requestData(
        [screen](const json::Json& reply) {
            screen->loadingCities_ = false;
            screen->arrCities = region::entriesAt(reply, {"data", "cities"});
            const std::string city = screen->titleOf(screen->btnCity);
            // A city restored from the user record can have its counties loaded only now, since
            // the request takes its id from arrCities. Passing true keeps the restored county
            // title, which a fresh pick would reset.
            if (!city.empty() && city != kCityPrompt)
                screen->getCounties(true);
        },
        [screen](const std::optional<json::Json>&) {
            screen->loadingCities_ = false;
            foundation::log("region/cities failed");
        });
}

// The city's id is that of the last entry of its name (the counties request's rule). A
// reply or failure for a city that is no longer the chosen one is dropped; a failure gives
// the county button back, with no counties (it asks for a city again).
void GrantViewController::getCounties(bool keepCounty) {
    api::WSRequest request;
    request.doParam = "region/counties";
    request.cityID = region::idForName(arrCities, titleOf(btnCity));
    auto screen = ui::sharedOwner(this);
    // The number at sending time travels with the request. If city A is pick 1 and city B becomes
    // pick 2 before A's reply, the reply compares 1 with 2 and leaves B's counties alone.
    const int choice = cityChoices_;
    request.requestData(
        [screen, choice, keepCounty](const json::Json& reply) {
            if (choice != screen->cityChoices_)
                return;
            if (!keepCounty)
                screen->btnCounty->setTitle(kCountyPrompt);
            screen->arrCounties = region::entriesAt(reply, {"data", "counties"});
            // Undoes the lock set by popListDelegateMethod. The stale check above comes first, so
            // an older reply cannot unlock the button while the newest city is still loading.
            screen->btnCounty->setUserInteractionEnabled(true);
        },
        [screen, choice](const std::optional<json::Json>&) {
            // Logged before the stale check, so a failure that is otherwise dropped still leaves a
            // trace.
            foundation::log("region/counties failed");
            if (choice != screen->cityChoices_)
                return;
            screen->arrCounties = json::Json::array();
            screen->btnCounty->setUserInteractionEnabled(true);
        });
}

// The crop button takes touches once the crops have arrived, or once the request failed
// (a tap then asks again).
void GrantViewController::getProducts() {
    // The same guard as in getCities, here for taps on the crop button while the crops are empty.
    if (loadingProducts_)
        return;
    loadingProducts_ = true;
    api::FarmerProductRequest request;
    request.doParam = "produces";
    request.farmerPriority = 1;
    auto screen = ui::sharedOwner(this);
    request.requestData(
        [screen](const json::Json& reply) {
            screen->loadingProducts_ = false;
            screen->arrProducts = region::entriesAt(reply, {"data", "produces"});
            screen->btnProduct->setUserInteractionEnabled(true);
        },
        [screen](const std::optional<json::Json>&) {
            screen->loadingProducts_ = false;
            foundation::log("produces failed");
            screen->btnProduct->setUserInteractionEnabled(true);
        });
}

std::optional<std::string> GrantViewController::findCityID(const std::string& name) const {
    return firstIdForName(arrCities, name);
}

std::optional<std::string> GrantViewController::findCountyID(const std::string& name) const {
    return firstIdForName(arrCounties, name);
}

std::optional<std::string> GrantViewController::findProductID(const std::string& name) const {
    return firstIdForName(arrProducts, name);
}

void GrantViewController::getGrants() {
    // Checked before the overlay goes up, so a missing choice leaves nothing to take down.
    if (const auto message = grantSearchCheck(titleOf(btnProduct), titleOf(btnCounty))) {
        widgets::showWarningAlert(*this, *message);
        return;
    }
    // When begin() refuses, as with a search still in flight, the tap ends here and no second
    // request is sent.
    if (!hud_.begin(view()))
        return;
    api::WSRequest request;
    request.doParam = "agridata/grants";
    // A title without a matching entry yields no id and the request goes out without it. This is
    // the usual case for a city button still showing its prompt, since the check above covers crop
    // and county only.
    request.agridataCity = findCityID(titleOf(btnCity));
    request.agridataCounty = findCountyID(titleOf(btnCounty));
    request.produceID = findProductID(titleOf(btnProduct));
    auto screen = ui::sharedOwner(this);
    // Both outcomes are wrapped by hud_.then, because the overlay started by begin() has to end
    // whichever of them arrives.
    request.requestData(
        hud_.then(ui::strongAction(this, &GrantViewController::didReceiveGrants)),
        hud_.then([screen](const std::optional<json::Json>&) { screen->didFailGrants(); }));
}

void GrantViewController::didReceiveGrants(const json::Json& reply) {
    // Emptied first, so a refused or hidden outcome leaves no cards of an earlier search; only
    // Shown fills the array again.
    arrGrants = json::Json::array();
    const GrantSearchOutcome outcome = grantSearchOutcome(reply);
    switch (outcome.kind) {
        case GrantSearchOutcome::Kind::Refused:
            // An earlier Hidden outcome may have hidden the view, so it is brought back here,
            // empty.
            collGrant->setHidden(false);
            widgets::showWarningAlert(*this, outcome.message);
            break;
        case GrantSearchOutcome::Kind::Hidden:
            collGrant->setHidden(true);
            break;
        case GrantSearchOutcome::Kind::Shown:
            arrGrants = outcome.grants;
            collGrant->setHidden(false);
            break;
    }
    // Runs for each outcome after arrGrants has its final content; skipping it would leave the
    // view showing cards that the array no longer holds.
    collGrant->reloadData();
}

// A failed search leaves no cards of an earlier one and says so.
void GrantViewController::didFailGrants() {
    arrGrants = json::Json::array();
    collGrant->setHidden(false);
    collGrant->reloadData();
    widgets::showWarningAlert(*this, kGrantSearchFailedMessage);
}

void GrantViewController::selectCity() {
    if (arrCities.empty()) {
        if (dropDown) {
            // The list may belong to another button. It is hidden while the pointer still holds
            // it, then rel() lets it go; the other order would call through a null pointer.
            dropDown->hideDropDown(btnCity);
            rel();
        }
        getCities();
        return;
    }
    openList(btnCity, arrCities, kCityListTag);
}

void GrantViewController::selectCounty() {
    // Empty means no counties are loaded for a city, for example before the first pick or after a
    // failed load, so the user is sent back to the city.
    if (arrCounties.empty()) {
        if (dropDown) {
            dropDown->hideDropDown(btnCounty);
            rel();
        }
        widgets::showWarningAlert(*this, kChooseCityFirstMessage);
        return;
    }
    openList(btnCounty, arrCounties, kCountyListTag);
}

void GrantViewController::selectProduct() {
    if (arrProducts.empty()) {
        if (dropDown) {
            dropDown->hideDropDown(btnProduct);
            rel();
        }
        // Does nothing while a crops request is still running.
        getProducts();
        return;
    }
    openList(btnProduct, arrProducts, kCropListTag);
}

// A tap while a list is open closes it; otherwise the button's list opens.
void GrantViewController::openList(const std::shared_ptr<ui::Button>& button,
                                   const json::Json& entries, int tag) {
    // The pointer is shared, so with the city list open a tap on the crop button just closes that
    // list, and a second tap opens the crops.
    if (dropDown) {
        dropDown->hideDropDown(button);
        rel();
        return;
    }
    dropDown =
        widgets::PopList::showDropDown(button, kListHeight, region::namesOf(entries), {}, "down");
    dropDown->delegate = ui::sharedOwner(this);
    // The tag is how popListDelegateMethod knows which button's list was used, so it has to be set
    // before a pick can arrive.
    dropDown->setTag(tag);
}

void GrantViewController::popListDelegateMethod(widgets::PopList& list) {
    // Read before rel(), which may release the last owner of the list and leave the reference
    // dangling.
    const int tag = list.tag();
    rel();
    // County and crop picks need no further work: getGrants reads their titles when it searches.
    if (tag != kCityListTag)
        return;
    // The old county belongs to the previous city, so its title and list are cleared and the
    // button is locked until the new counties arrive or fail.
    btnCounty->setUserInteractionEnabled(false);
    btnCounty->setTitle(kCountyPrompt);
    arrCounties = json::Json::array();
    // Raised at once, not after the delay, so that a reply already on its way for the previous
    // city is outdated immediately.
    const int choice = ++cityChoices_;
    auto screen = ui::sharedOwner(this);
    // Quick changes of city send one request. With the delay of 500, picks at 0 and 300 give
    // timers at 500 and 800: the first finds choice 1 against counter 2 and stops, the second
    // loads.
    foundation::dispatchAfter(kCountiesDelay, [screen, choice] {
        if (choice == screen->cityChoices_)
            screen->getCounties(false);
    });
}

// Forgets the list without hiding it, so callers that close an open list hide it first. Once the
// pointer is null, the next tap opens a list again.
void GrantViewController::rel() {
    dropDown.reset();
}

int GrantViewController::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(arrGrants.size());
}

std::shared_ptr<ui::CollectionViewCell> GrantViewController::cellForItem(
    ui::CollectionView& collection, ui::IndexPath indexPath) {
    auto cell = collection.dequeue<GrantCollectionViewCell>(
        GrantCollectionViewCell::kReuseIdentifier, indexPath);
    // An index outside arrGrants returns the cell unfilled.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < arrGrants.size())
        cell->fill(arrGrants.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<ui::Size> GrantViewController::sizeForItem(ui::CollectionView& collection,
                                                         ui::CollectionViewFlowLayout&,
                                                         ui::IndexPath) {
    // One card per row: the width less the section's left and right insets, so 375 gives 343.
    return ui::Size{collection.bounds().width - 2 * kMargin, GrantCollectionViewCell::kHeight};
}

void GrantViewController::didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) {
    // As the sender is the address of a parameter, prepareForSegue has to read it before this call
    // returns.
    performSegue(kGrantDetailSegue, &indexPath);
}

void GrantViewController::prepareForSegue(ui::StoryboardSegue& segue, const void* sender) {
    const auto* indexPath = static_cast<const ui::IndexPath*>(sender);
    auto detail = std::dynamic_pointer_cast<GrantDetailViewController>(segue.destination);
    // The null tests stand before the row is read, and the upper bound matters because arrGrants
    // is replaced by each search reply.
    if (segue.identifier != kGrantDetailSegue || !detail || !indexPath || indexPath->row < 0 ||
        static_cast<std::size_t>(indexPath->row) >= arrGrants.size())
        return;
    detail->dictGrant = arrGrants.at(static_cast<std::size_t>(indexPath->row));
}

}  // namespace vlm::farm
