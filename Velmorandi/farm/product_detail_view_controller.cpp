/*
 * Runs the crop detail screen: it loads the periods and cards, fills the lists from the reply and
 * sends a newly chosen period. Loading runs from getPeriods to showLists, which replaces the
 * arrays and then reloads the lists. A choice goes through selectPeriod; a reply leads back to
 * getPeriods, while a failure restores the old period. currentPeriod holds the choice before it is
 * confirmed, and tempPeriod the period to return to.
 */
#include "Velmorandi/farm/product_detail_view_controller.h"

#include <chrono>

#include "Velmorandi/api/farmer_product_request.h"
#include "Velmorandi/farm/document_view_controller.h"
#include "Velmorandi/farm/product_detail_images.h"
#include "Velmorandi/farm/product_detail_reply.h"
#include "platform/foundation/run_loop.h"
#include "platform/json/dictionary.h"
#include "platform/ui/application.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTitleFormatTail = " Bitkisi İçin Çözümler";
constexpr const char* kEditingTitle = "Dönem Seçimi Yapın";
constexpr double kShadeExtraHeight = 100;

}  // namespace

void ProductDetailViewController::setObjectID(const json::Json& objectID) {
    // The number 12 and the text "12" both become "12". Null becomes empty, and the requests then
    // carry no object id.
    objectID_ = objectID.is_null() ? std::string() : json::dict::description(&objectID);
}

void ProductDetailViewController::setProduceName(const json::Json& produceName) {
    produceName_ = produceName.is_string() ? produceName.get<std::string>() : std::string();
}

void ProductDetailViewController::setProduceImage(const json::Json& produceImage) {
    produceImage_ = produceImage;
}

void ProductDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    arrPeriods = json::Json::array();
    arrYabanciOtlar = json::Json::array();
    arrHastaliklar = json::Json::array();
    arrZararliCanlilar = json::Json::array();
    // The order matters: showNormalState and loadBanner use views made by the header, and the
    // reply to getPeriods reloads all four lists, so these must exist first.
    buildHeader();
    buildTimeline();
    buildCardLists();
    showNormalState();
    loadBanner();
    getPeriods();
}

// Unless the crop has no picture, the banner loads it and, once the load has ended with or
// without an image, a dark layer over it keeps the white texts on it readable.
void ProductDetailViewController::loadBanner() {
    if (!produceImage_.is_string())
        return;
    // Held weakly, so a slow picture does not keep a closed screen alive.
    std::weak_ptr<ProductDetailViewController> weakSelf = ui::weakOwner(this);
    loadPicture(produceImage_.get<std::string>(), imgBannerCrop, [weakSelf](ui::ImageView& banner) {
        auto screen = weakSelf.lock();
        // The layer is made once; a second one would darken the banner further.
        if (!screen || screen->viewBannerShade)
            return;
        const double width = ui::Screen::main().bounds().width;
        screen->viewBannerShade =
            ui::View::make({0, 0, width, banner.frame().height + kShadeExtraHeight});
        screen->viewBannerShade->setName("viewBannerShade");
        screen->viewBannerShade->setBackgroundColor(ui::Color::white(0, 0.75));
        // Index 1 is just above the banner, which buildHeader added first, and below the title,
        // buttons and lists.
        screen->view()->insertSubview(screen->viewBannerShade, 1);
    });
}

void ProductDetailViewController::getPeriods() {
    auto progress = widgets::RequestProgress::show(view());
    api::FarmerProductRequest request;
    request.doParam = "produce/periods";
    if (!objectID_.empty())
        request.objectID = objectID_;
    request.requestData(
        progress.then(ui::strongAction(this, &ProductDetailViewController::showLists)),
        progress.then(widgets::silentFailure(widgets::Silent::Empty)));
}

void ProductDetailViewController::showLists(const json::Json& reply) {
    auto lists = cropLists(reply);
    // A reply without a data object leaves the present lists and period as they are.
    if (!lists)
        return;
    currentPeriod = lists->currentPeriod;
    arrPeriods = std::move(lists->periods);
    arrYabanciOtlar = std::move(lists->weeds);
    arrZararliCanlilar = std::move(lists->pests);
    arrHastaliklar = std::move(lists->diseases);
    // The arrays have to be in place before this, because the data source answers from them when
    // the lists reload.
    for (const auto& collection :
         {collPeriods, collYabanciOtlar, collZararliCanlilar, collHastaliklar}) {
        collection->reloadData();
    }
    // Only the list of an empty group is hidden; its strip with the heading stays visible.
    collYabanciOtlar->setHidden(arrYabanciOtlar.empty());
    collZararliCanlilar->setHidden(arrZararliCanlilar.empty());
    collHastaliklar->setHidden(arrHastaliklar.empty());
    // Both timers hold the screen, so it stays alive until they have fired even if it is closed
    // meanwhile.
    auto screen = ui::sharedOwner(this);
    foundation::dispatchAfter(500ms, [screen] { screen->swipeToCurrent(); });
    foundation::dispatchAfter(1000ms, [screen] { screen->swipeEffect(); });
}

void ProductDetailViewController::swipeToCurrent() {
    if (auto index = currentPeriodIndex(arrPeriods, currentPeriod)) {
        // Section 0 is the timeline's only section. If no period has the current id, the timeline
        // stays where it is.
        collPeriods->scrollToItem({0, static_cast<int>(*index)},
                                  ui::CollectionView::ScrollPosition::CenteredHorizontally, true);
    }
}

void ProductDetailViewController::swipeEffect() {
    auto screen = ui::sharedOwner(this);
    // The delays all count from this call, not from one another. As showLists calls this after 1
    // s, the flashes come about 2.5, 4 and 5.5 s after the reply.
    for (const auto delay : {1500ms, 3000ms, 4500ms}) {
        foundation::dispatchAfter(delay, [screen] {
            screen->collHastaliklar->flashScrollIndicators();
            screen->collYabanciOtlar->flashScrollIndicators();
            screen->collZararliCanlilar->flashScrollIndicators();
            screen->collPeriods->flashScrollIndicators();
        });
    }
}

// Clears the button titles because the icons take their place; activateEditing does the reverse.
// Both keep editing_ in step with what the buttons show.
void ProductDetailViewController::showNormalState() {
    editing_ = false;
    lblTitle->setText(produceName_ + kTitleFormatTail);
    btnEdit->setImage(ui::Image::named("productEdit"));
    btnEdit->setTitle("");
    btnCancel->setImage(ui::Image::named("crossWhite"));
    btnCancel->setTitle("");
}

void ProductDetailViewController::activateEditing() {
    editing_ = true;
    lblTitle->setText(kEditingTitle);
    btnEdit->setImage({});
    btnEdit->setTitle("ONAYLA");
    btnCancel->setImage({});
    btnCancel->setTitle("İPTAL");
    // Remembers the period for cancelEditing. A tap on the timeline while editing saves it again
    // in didSelectItem and sends the choice at once, without waiting for the confirm button.
    tempPeriod = currentPeriod;
}

void ProductDetailViewController::cancelEditing() {
    showNormalState();
    currentPeriod = tempPeriod;
    // The cells took their look from the period that was just undone, so they have to be filled
    // again.
    collPeriods->reloadData();
}

void ProductDetailViewController::editButtonTapped() {
    if (editing_)
        selectPeriod();
    else
        activateEditing();
}

void ProductDetailViewController::cancelButtonTapped() {
    if (editing_)
        cancelEditing();
    else
        closeViewController();
}

// Whatever the reply says, the server's own period comes back with the lists. A call that
// gets no reply leaves the change unmade, so the timeline shows the period that was current
// before it again.
void ProductDetailViewController::selectPeriod() {
    // When the progress object refuses to begin, nothing is sent and the period stays as it is.
    if (!settingPeriod_.beginWithoutOverlay())
        return;
    api::FarmerProductRequest request;
    request.doParam = "produce/set-period";
    if (!objectID_.empty())
        request.objectID = objectID_;
    // The request takes the period from the member, so a caller must store its choice there first,
    // as didSelectItem does.
    request.periodID = std::to_string(currentPeriod);
    request.requestData(
        settingPeriod_.then(ui::strongActionDroppingArguments<const json::Json&>(
            this, &ProductDetailViewController::didSetPeriod)),
        settingPeriod_.then(ui::strongActionDroppingArguments<const std::optional<json::Json>&>(
            this, &ProductDetailViewController::didFailToSetPeriod)));
}

// The reply's content is dropped. Editing ends here, and the reload brings the period to show,
// which showLists writes over currentPeriod.
void ProductDetailViewController::didSetPeriod() {
    showNormalState();
    getPeriods();
}

// Leaves editing_ alone, so a farmer who was editing can try again or cancel.
void ProductDetailViewController::didFailToSetPeriod() {
    currentPeriod = tempPeriod;
    collPeriods->reloadData();
}

void ProductDetailViewController::closeViewController() {
    dismissViewController(true);
}

// The sender is the index path of the tapped disease card; each card is a section of its
// own, so the card's entry is the one at its section.
void ProductDetailViewController::prepareForSegue(ui::StoryboardSegue& segue, const void* sender) {
    if (segue.identifier != kDocumentSegue)
        return;
    auto viewer = std::dynamic_pointer_cast<DocumentViewController>(segue.destination);
    // The cast cannot check the type: whoever performs this segue must pass an index path or null.
    // The section is checked against the disease list as it is now, before it is used as an index.
    const auto* indexPath = static_cast<const ui::IndexPath*>(sender);
    if (!viewer || !indexPath || indexPath->section < 0 ||
        static_cast<std::size_t>(indexPath->section) >= arrHastaliklar.size()) {
        return;
    }
    const json::Json& entry = arrHastaliklar[static_cast<std::size_t>(indexPath->section)];
    // A card without a usable address still opens the viewer, with an empty address.
    viewer->urlString = cardDocumentAddress(entry).value_or("");
    viewer->titleString = json::dict::string(json::dict::find(entry, "name")).value_or("");
}

}  // namespace vlm::farm
