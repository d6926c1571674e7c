// The crop detail's views and its four collection views: building them, and the answers
// of their data source and flow-layout delegate.
#include "Velmorandi/farm/period_collection_view_cell.h"
#include "Velmorandi/farm/pests_collection_view_cell.h"
#include "Velmorandi/farm/product_detail_flow_layout.h"
#include "Velmorandi/farm/product_detail_images.h"
#include "Velmorandi/farm/product_detail_reply.h"
#include "Velmorandi/farm/product_detail_view_controller.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/json/dictionary.h"
#include "platform/ui/application.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

constexpr double kBarHeight = 44;
constexpr double kButtonWidth = 70;
constexpr double kBannerHeight = 150;
constexpr double kTimelineTop = 100;
// The dark layer is as high as the banner plus 100, so it ends at 250, where the first card list
// begins. A change to either height must keep the two in step.
constexpr double kListsTop = kBannerHeight + 100;  // below the banner's dark layer
constexpr double kStripWidth = 35;
constexpr double kCardMargin = 16;
constexpr ui::EdgeInsets kCardInsets{8, 16, 16, 16};

// A value that is not an array counts as zero entries, so a list built on it stays empty.
std::size_t count(const json::Json& list) {
    return list.is_array() ? list.size() : 0;
}

}  // namespace

// Needs the view's bounds, and must run before showNormalState, which writes to the title and both
// buttons created here.
void ProductDetailViewController::buildHeader() {
    const double width = view()->bounds().width;
    const double top = ui::Application::shared().statusBarFrame().height;
    view()->setBackgroundColor(widgets::vlm_blackColor());

    imgBannerCrop = ui::ImageView::make({0, 0, width, kBannerHeight});
    imgBannerCrop->setName("imgBannerCrop");
    imgBannerCrop->setContentMode(ui::ImageView::ContentMode::AspectFill);
    imgBannerCrop->setClipsToBounds(true);

    // The title fills the space between the buttons. On a view 375 wide, btnCancel spans 8 to 78,
    // the title 78 to 297 and btnEdit 297 to 367.
    lblTitle = ui::Label::make({kButtonWidth + 8, top, width - 2 * (kButtonWidth + 8), kBarHeight});
    lblTitle->setName("lblTitle");
    lblTitle->setFont(widgets::mediumFont(17));
    lblTitle->setTextColor(ui::Color::whiteColor());
    lblTitle->setTextAlignment(ui::TextAlignment::Center);
    lblTitle->setNumberOfLines(2);
    lblTitle->setAdjustsFontSizeToFitWidth(true);

    btnCancel = ui::Button::make({8, top, kButtonWidth, kBarHeight});
    btnCancel->setName("btnCancel");
    btnCancel->addAction(ui::weakAction(this, &ProductDetailViewController::cancelButtonTapped));
    btnEdit = ui::Button::make({width - kButtonWidth - 8, top, kButtonWidth, kBarHeight});
    btnEdit->setName("btnEdit");
    btnEdit->addAction(ui::weakAction(this, &ProductDetailViewController::editButtonTapped));
    for (const auto& button : {btnCancel, btnEdit}) {
        button->setTitleColor(ui::Color::whiteColor());
        button->setTitleFont(widgets::mediumFont(15));
    }

    // The banner goes in first, at index 0, because loadBanner later inserts the dark layer at
    // index 1: over the picture but under the title and the buttons. A view added ahead of the
    // banner would break that order.
    view()->addSubview(imgBannerCrop);
    view()->addSubview(lblTitle);
    view()->addSubview(btnCancel);
    view()->addSubview(btnEdit);
}

void ProductDetailViewController::buildTimeline() {
    const double width = view()->bounds().width;
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    // The height equals the side of one square item, so the periods form a single row. At a width
    // of 375 the side is 123.5, and the timeline runs from 100 to 223.5, above the card lists at
    // 250.
    collPeriods = ui::CollectionView::make({0, kTimelineTop, width, periodItemSide(width)}, layout);
    collPeriods->setName("collPeriods");
    collPeriods->setBackgroundColor(ui::Color::clear());
    collPeriods->setShowsHorizontalScrollIndicator(true);
    collPeriods->registerCellClass<PeriodCollectionViewCell>(
        PeriodCollectionViewCell::kReuseIdentifier);
    collPeriods->setDataSource(ui::sharedOwner(this));
    collPeriods->setDelegate(ui::sharedOwner(this));
    view()->addSubview(collPeriods);
}

void ProductDetailViewController::buildCardLists() {
    const ui::Rect area = view()->bounds();
    // The three lists share the height under the timeline equally. A view 850 high leaves 600, so
    // they start at 250, 450 and 650.
    const double height = (area.height - kListsTop) / 3;
    collYabanciOtlar =
        buildCardList({"collYabanciOtlar", "viewYabanciOtlar", "lblYabanciOtlar", kWeedsTitle},
                      kListsTop, height, viewYabanciOtlar, lblYabanciOtlar);
    collZararliCanlilar = buildCardList(
        {"collZararliCanlilar", "viewZararliCanlilar", "lblZararliCanlilar", kPestsTitle},
        kListsTop + height, height, viewZararliCanlilar, lblZararliCanlilar);
    collHastaliklar =
        buildCardList({"collHastaliklar", "viewHastaliklar", "lblHastaliklar", kDiseasesTitle},
                      kListsTop + 2 * height, height, viewHastaliklar, lblHastaliklar);
}

// One card list: the side strip with its heading, which reads upwards, and the list beside
// it, which uses the snapping layout.
std::shared_ptr<ui::CollectionView> ProductDetailViewController::buildCardList(
    const CardListNames& names, double top, double height, std::shared_ptr<ui::View>& strip,
    std::shared_ptr<ui::Label>& label) {
    // The strip and the label are handed back through the reference parameters, which
    // buildCardLists binds to the screen's own members.
    const double width = view()->bounds().width;
    strip = ui::View::make({0, top, kStripWidth, height});
    strip->setName(names.strip);
    strip->setBackgroundColor(widgets::pageBackgroundColor());
    // The label lies in the strip's coordinates, so it starts at 0, 0 and covers the whole strip.
    label = ui::Label::make({0, 0, kStripWidth, height});
    label->setName(names.heading);
    label->setFont(ui::Font::named("AvenirNext-Medium", 16));
    label->setTextColor(widgets::vlm_blackColor());
    label->setText(names.title);
    label->setReadsUpwards(true);
    label->setTextAlignment(ui::TextAlignment::Center);
    strip->addSubview(label);

    auto collection = ui::CollectionView::make({kStripWidth, top, width - kStripWidth, height},
                                               std::make_shared<ProductDetailFlowLayout>());
    collection->setName(names.list);
    collection->setBackgroundColor(ui::Color::whiteColor());
    collection->registerCellClass<PestsCollectionViewCell>(
        PestsCollectionViewCell::kReuseIdentifier);
    // Until the caller has stored the returned list in its member, cardsOf takes it for the
    // disease list. The card arrays are still empty while the screen is being built, so a question
    // asked that early gets zero sections.
    collection->setDataSource(ui::sharedOwner(this));
    collection->setDelegate(ui::sharedOwner(this));
    view()->addSubview(strip);
    view()->addSubview(collection);
    return collection;
}

// Lists are told apart by address, and whatever is neither the weed nor the pest list gets the
// diseases. Callers must therefore deal with the timeline first.
const json::Json& ProductDetailViewController::cardsOf(const ui::CollectionView& collection) const {
    if (&collection == collYabanciOtlar.get())
        return arrYabanciOtlar;
    if (&collection == collZararliCanlilar.get())
        return arrZararliCanlilar;
    return arrHastaliklar;
}

// The timeline is one section with an item per period, while a card list has a section per card
// with one item in it. Periods are therefore looked up by row and cards by section, here and in
// the methods below.
int ProductDetailViewController::numberOfSections(ui::CollectionView& collection) {
    if (&collection == collPeriods.get())
        return 1;
    return static_cast<int>(count(cardsOf(collection)));
}

int ProductDetailViewController::numberOfItems(ui::CollectionView& collection, int) {
    if (&collection == collPeriods.get())
        return static_cast<int>(count(arrPeriods));
    return 1;
}

std::shared_ptr<ui::CollectionViewCell> ProductDetailViewController::cellForItem(
    ui::CollectionView& collection, ui::IndexPath indexPath) {
    if (&collection == collPeriods.get()) {
        auto cell = collection.dequeue<PeriodCollectionViewCell>(
            PeriodCollectionViewCell::kReuseIdentifier, indexPath);
        // The row is both the index into arrPeriods and the position from which periodLook decides
        // which connecting line to clear.
        const auto item = static_cast<std::size_t>(indexPath.row);
        const json::Json& period = arrPeriods.at(item);
        const auto id = json::dict::integerValue(json::dict::find(period, "id"));
        // The look depends on currentPeriod at the time the cell is filled, so a change of the
        // period shows only after collPeriods is reloaded.
        cell->fill(json::dict::string(json::dict::find(period, "name")).value_or(""),
                   periodLook(id, currentPeriod, view()->bounds().width, item, count(arrPeriods)),
                   pictureAddress(period, "image"));
        return cell;
    }
    auto cell = collection.dequeue<PestsCollectionViewCell>(
        PestsCollectionViewCell::kReuseIdentifier, indexPath);
    // The entry is found by section, as the row is 0 for each card.
    cell->fill(cardsOf(collection).at(static_cast<std::size_t>(indexPath.section)));
    return cell;
}

// A period chooses it at once; a disease card opens its document; other cards do nothing.
void ProductDetailViewController::didSelectItem(ui::CollectionView& collection,
                                                ui::IndexPath indexPath) {
    // A second tap during a request would store the unconfirmed period in tempPeriod, and a
    // failure would then go back to a period that was not set.
    if (&collection == collPeriods.get() && settingPeriod_.inFlight()) {
        // The choice under way stands until its reply has come.
    } else if (&collection == collPeriods.get()) {
        const json::Json& period = arrPeriods.at(static_cast<std::size_t>(indexPath.row));
        // The old period must be saved before it is overwritten. With period 3 current, a tap on 5
        // gives tempPeriod 3 and currentPeriod 5; if no reply comes, didFailToSetPeriod returns to
        // 3.
        tempPeriod = currentPeriod;
        currentPeriod = static_cast<int>(json::dict::integerValue(json::dict::find(period, "id")));
        selectPeriod();
    } else if (&collection == collHastaliklar.get()) {
        // The sender is a pointer to this method's own parameter, so it is valid only during the
        // call. prepareForSegue reads it back as an index path and must not keep it.
        performSegue(kDocumentSegue, &indexPath);
    }
    // Runs after every branch, so the item does not stay selected and can be tapped again.
    collection.deselectItem(indexPath);
}

std::optional<ui::Size> ProductDetailViewController::sizeForItem(ui::CollectionView& collection,
                                                                 ui::CollectionViewFlowLayout&,
                                                                 ui::IndexPath) {
    if (&collection == collPeriods.get()) {
        const double side = periodItemSide(view()->bounds().width);
        return ui::Size{side, side};
    }
    // On a view 375 wide the list is 340 wide and a card 308. With the 16 on either side from
    // kCardInsets, a card and its margins take up exactly one list width, which matches the 16 at
    // which the layout snaps.
    const ui::Rect list = collection.bounds();
    return ui::Size{list.width - 2 * kCardMargin, list.height - 2 * kCardMargin};
}

std::optional<ui::EdgeInsets> ProductDetailViewController::insetForSection(
    ui::CollectionView& collection, ui::CollectionViewFlowLayout&, int) {
    // Zero insets let the timeline's items touch, so that the lines drawn to the left and right of
    // the pictures can join up.
    if (&collection == collPeriods.get())
        return ui::EdgeInsets{};
    return kCardInsets;
}

std::optional<double> ProductDetailViewController::minimumLineSpacing(
    ui::CollectionView& collection, ui::CollectionViewFlowLayout&, int) {
    // A card section holds a single item, so the gap between neighbouring cards comes from the
    // section insets: 16 after one and 16 before the next.
    return &collection == collPeriods.get() ? 0.0 : kCardMargin;
}

std::optional<double> ProductDetailViewController::minimumInteritemSpacing(
    ui::CollectionView& collection, ui::CollectionViewFlowLayout&, int) {
    return &collection == collPeriods.get() ? 0.0 : kCardMargin;
}

}  // namespace vlm::farm
