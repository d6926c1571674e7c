/*
 * Shows the weather of one day by the hour: a horizontal strip picks the hour, and a list of cards
 * shows that hour's values. Loading the view reads the stored favourites, builds both collections
 * and requests the day; the reply is kept and both are reloaded from it. The selected hour is
 * shared by strip and cards, so a change of it reloads both. The card list holds the stored
 * favourites or, in edit mode, the full set of kinds, where a tap on a card toggles its favourite.
 * This screen is data source and delegate of both collections, so the callbacks first tell them
 * apart by address.
 */
#include "Velmorandi/farm/weather_detail_info_view_controller.h"

#include "Velmorandi/farm/weather_api_request.h"
#include "Velmorandi/farm/weather_detail_info_cells.h"
#include "Velmorandi/farm/weather_detail_view_controller.h"
#include "Velmorandi/farm/weather_values.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/foundation/run_loop.h"
#include "platform/json/dictionary.h"
#include "platform/media/image_loader.h"
#include "platform/ui/image.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

namespace dict = json::dict;

// The day comes as the forecast shows it, on two lines ("16 Aralık" / "Çarşamba").
constexpr double kHeaderHeight = 84;
// Hour items are 20 high, so this height leaves 12 points above and below them.
constexpr double kStripHeight = 44;
// Used for the card list's insets and again for the card width, which must agree for a card to
// fill its row.
constexpr double kCardMargin = 16;

}  // namespace

void WeatherDetailInfoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(kWeatherTitle);
    navigationItem().title = kWeatherTitle;
    // The screen starts outside edit mode, so the rows are the stored favourites; the full list is
    // kept beside them for changeFavList. Both are read before the views exist, because the
    // collections ask for their rows afterwards.
    arrayCurrentWeather = storedWeatherKeys();
    arrayWeatherInfoTypes = weatherInfoTypes();
    buildViews();
    lblWeatherLocation->setText(countyName());
    lblWeatherDate->setText(dateFormatted);
    isEditable = false;
    // Hour 0 stands in until the reply arrives, when didReceiveWeather moves the selection to the
    // current hour.
    currentHourIndexPath = {0, 0};
    collectionWeatherHours->setPagingEnabled(false);
    collectionWeatherHours->reloadData();
    getWeatherInfo();
}

void WeatherDetailInfoViewController::buildViews() {
    auto root = view();
    root->setBackgroundColor(widgets::pageBackgroundColor());
    const ui::Rect area = root->bounds();
    auto header = widgets::makePanel("viewHeader", {0, 0, area.width, kHeaderHeight});
    header->setBackgroundColor(widgets::vlm_ceruleanColor());
    header->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    lblWeatherLocation = widgets::makeLabel("lblWeatherLocation", {16, 6, area.width - 32, 28}, "",
                                            {widgets::mediumFont(20), ui::Color::whiteColor()});
    lblWeatherDate = widgets::makeLabel("lblWeatherDate", {16, 34, area.width - 32, 44}, "",
                                        {widgets::bodyFont(15), ui::Color::whiteColor()});
    header->addSubview(lblWeatherLocation);
    header->addSubview(lblWeatherDate);

    auto stripLayout = std::make_shared<ui::CollectionViewFlowLayout>();
    stripLayout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    collectionWeatherHours =
        ui::CollectionView::make({0, kHeaderHeight, area.width, kStripHeight}, stripLayout);
    collectionWeatherHours->setName("collectionWeatherHours");
    collectionWeatherHours->setBackgroundColor(ui::Color::whiteColor());
    collectionWeatherHours->setShowsHorizontalScrollIndicator(false);
    collectionWeatherHours->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    collectionWeatherHours->registerCellClass<WeatherInfoHourCollectionViewCell>(
        WeatherInfoHourCollectionViewCell::kReuseIdentifier);

    const double cardsTop = kHeaderHeight + kStripHeight;
    auto cardLayout = std::make_shared<ui::CollectionViewFlowLayout>();
    collectionWeather =
        ui::CollectionView::make({0, cardsTop, area.width, area.height - cardsTop}, cardLayout);
    collectionWeather->setName("collectionWeather");
    collectionWeather->setBackgroundColor(widgets::pageBackgroundColor());
    collectionWeather->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                           ui::Autoresizing::FlexibleHeight);
    collectionWeather->registerCellClass<WeatherDetailInfoCollectionViewCell>(
        WeatherDetailInfoCollectionViewCell::kReuseIdentifier);

    // Has the same frame as the card list, so when shown it leaves the hour strip uncovered and
    // usable.
    viewEmptyScreen =
        widgets::makePanel("viewEmptyScreen", {0, cardsTop, area.width, area.height - cardsTop});
    viewEmptyScreen->setBackgroundColor(widgets::pageBackgroundColor());
    viewEmptyScreen->addSubview(
        widgets::makeLabel("lblEmpty", {24, 40, area.width - 48, 80}, kEmptyText,
                           {widgets::bodyFont(16), widgets::secondaryTextColor()}));
    viewEmptyScreen->setHidden(true);

    // The data source is set after viewEmptyScreen exists, because numberOfItems dereferences it.
    for (const auto& collection : {collectionWeatherHours, collectionWeather}) {
        collection->setDataSource(ui::sharedOwner(this));
        collection->setDelegate(ui::sharedOwner(this));
    }
    widgets::addAll(root, {header, collectionWeatherHours, collectionWeather, viewEmptyScreen});

    // Starts with the title that changeFavList restores on leaving edit mode, so button and
    // isEditable agree from the beginning.
    btnMode = widgets::makeTitleButton("btnMode", {0, 0, 96, 44}, kDetailsModeTitle,
                                       widgets::vlm_ceruleanColor(), 15);
    btnMode->addAction(ui::weakAction(this, &WeatherDetailInfoViewController::changeFavList));
    navigationItem().rightBarButtonItem = ui::BarButtonItem::withCustomView(btnMode);
}

int WeatherDetailInfoViewController::currentHour() const {
    return hourOfDay(foundation::RunLoop::main().now());
}

void WeatherDetailInfoViewController::getWeatherInfo() {
    WeatherApiRequest request;
    request.latValue = countyCoordinate("latitude");
    request.lonValue = countyCoordinate("longitude");
    request.dateYMD = dateYmd;
    // The failure handler is given no reference to this screen, so after a failed call the strip
    // and cards stay as they were.
    request.requestData(ui::strongAction(this, &WeatherDetailInfoViewController::didReceiveWeather),
                        widgets::silentFailure(widgets::Silent::Empty));
}

// A reply whose data is missing or not an array is dropped whole, and the earlier entries and
// selection remain.
void WeatherDetailInfoViewController::didReceiveWeather(const json::Json& reply) {
    const json::Json* data = dict::find(reply, "data");
    if (!data || !data->is_array())
        return;
    // The entries are copied, because the cells read them long after the reply has gone.
    arrayWeather = *data;
    // The clock's hour is selected whatever day is shown, and it replaces an hour tapped while the
    // request was under way.
    currentHourIndexPath = {0, currentHour()};
    collectionWeatherHours->reloadData();
    collectionWeather->reloadData();
    // The layout is forced after the reload so that the item to be centred has its position before
    // the scroll.
    collectionWeatherHours->layoutSubviews();
    collectionWeatherHours->scrollToItem(
        currentHourIndexPath, ui::CollectionView::ScrollPosition::CenteredHorizontally, true);
}

// Gives null before the first reply and for an hour beyond the received entries, which can happen
// because the strip has a fixed number of items. The pointer leads into arrayWeather and must not
// be kept across a new reply.
const json::Json* WeatherDetailInfoViewController::hourEntry(int item) const {
    if (!arrayWeather || item < 0 || static_cast<std::size_t>(item) >= arrayWeather->size())
        return nullptr;
    return &arrayWeather->at(static_cast<std::size_t>(item));
}

// Entering edit mode lists the full set of kinds in the order of arrayWeatherInfoTypes, which
// didSelectItem relies on to turn a row into a kind. Leaving it reads the stored keys again, so
// favourites toggled meanwhile decide the rows. The reload also makes numberOfItems show or hide
// the empty screen.
void WeatherDetailInfoViewController::changeFavList() {
    if (!isEditable) {
        btnMode->setTitle(kSummaryModeTitle);
        arrayCurrentWeather = arrayWeatherInfoTypes;
        isEditable = true;
    } else {
        btnMode->setTitle(kDetailsModeTitle);
        arrayCurrentWeather = storedWeatherKeys();
        isEditable = false;
    }
    collectionWeather->reloadData();
}

void WeatherDetailInfoViewController::selectHour(int item) {
    // Selecting the current hour again does nothing, not even centring it.
    if (item == currentHourIndexPath.row || item < 0 || item >= kHoursInDay)
        return;
    currentHourIndexPath = {0, item};
    collectionWeatherHours->reloadData();
    collectionWeatherHours->scrollToItem(
        currentHourIndexPath, ui::CollectionView::ScrollPosition::CenteredHorizontally, true);
    collectionWeather->reloadData();
}

// After a scroll, selects the visible hour that nearestStripItem picks. Item centres are measured
// in the strip's content, as the scroll offset is: an item at 300 that is 40 wide counts as 320.
// If the hour picked is already selected, the strip stays where the scroll left it.
void WeatherDetailInfoViewController::snapHourStrip() {
    std::vector<StripItem> visible;
    for (const auto& path : collectionWeatherHours->indexPathsForVisibleItems()) {
        if (auto attributes = collectionWeatherHours->layoutAttributesForItem(path))
            visible.push_back({path.row, attributes->frame.x + attributes->frame.width / 2});
    }
    const auto nearest = nearestStripItem(visible, collectionWeatherHours->bounds().width,
                                          collectionWeatherHours->contentOffset().x);
    if (nearest && *nearest != currentHourIndexPath.row)
        selectHour(*nearest);
}

std::string WeatherDetailInfoViewController::getDirectionForAngle(float angle) {
    return windDirectionWord(angle);
}

int WeatherDetailInfoViewController::numberOfItems(ui::CollectionView& collection, int) {
    // A side effect of counting: a reload of either collection also updates the empty screen,
    // which shows when there are no kinds to list. The strip's count does not depend on the reply.
    viewEmptyScreen->setHidden(!arrayCurrentWeather.empty());
    if (&collection == collectionWeatherHours.get())
        return kHoursInDay;
    return static_cast<int>(arrayCurrentWeather.size());
}

std::shared_ptr<ui::CollectionViewCell> WeatherDetailInfoViewController::cellForItem(
    ui::CollectionView& collection, ui::IndexPath indexPath) {
    if (&collection == collectionWeatherHours.get()) {
        auto cell = collection.dequeue<WeatherInfoHourCollectionViewCell>(
            WeatherInfoHourCollectionViewCell::kReuseIdentifier, indexPath);
        // The highlight is decided while the cell is filled, which is why selectHour has to reload
        // the strip.
        const bool selected = indexPath.row == currentHourIndexPath.row;
        cell->show(hourLabel(hourEntry(indexPath.row), selected), selected);
        return cell;
    }
    auto cell = collection.dequeue<WeatherDetailInfoCollectionViewCell>(
        WeatherDetailInfoCollectionViewCell::kReuseIdentifier, indexPath);
    fillCard(*cell, indexPath.row);
    return cell;
}

// The condition shows its text and icon wherever it stands in the list (after a removal
// and a new addition it stands last); a pictocode outside 1 to 35, or no entry, leaves the
// card as it was (the condition shown last, whichever cell shows the card now).
void WeatherDetailInfoViewController::fillCard(WeatherDetailInfoCollectionViewCell& cell, int row) {
    // Fills a card for the selected hour. The condition has its own branch, because its icon is
    // loaded from an address and its text stands in the title label; the other kinds use a bundled
    // picture and a value.
    if (row < 0 || static_cast<std::size_t>(row) >= arrayCurrentWeather.size())
        return;
    const json::Json& kind = arrayCurrentWeather.at(static_cast<std::size_t>(row));
    const std::string key = kindKey(kind);
    const json::Json* entry = hourEntry(currentHourIndexPath.row);
    if (key == kConditionKey) {
        const json::Json* pictocode = entry ? dict::find(*entry, "pictocode") : nullptr;
        const auto text = pictocode ? conditionText(dict::integerValue(pictocode)) : std::nullopt;
        // Text and pictocode are stored as a pair, so the card cannot mix two conditions. After an
        // hour with pictocode 3, an hour with 40 has no text and the card still shows the text and
        // icon of 3.
        if (text)
            shownCondition_ = std::make_pair(*text, *pictocode);
        if (shownCondition_) {
            cell.labelInfo->setText(shownCondition_->first);
            cell.labelInfoValue->setText("");
            auto& loader = media::ImageLoader::shared();
            loader.registerSVGDecoder();
            // Matches the square that the cell's own layout gives the icon: 40 - 8 = 32.
            const double side = cell.bounds().height - 8;
            loader.loadImage(weatherIconAddress(shownCondition_->second), cell.imageCondition, {},
                             {side, side});
        } else {
            // Nothing shown yet: a reused card shows none of another kind's texts.
            cell.labelInfo->setText("");
            cell.labelInfoValue->setText("");
            cell.imageCondition->setLoadingAddress("");
            cell.imageCondition->setImage({});
        }
    } else {
        cell.labelInfo->setText(kindTitle(kind));
        // The value is null when the hour has no entry or the entry lacks the key, and the text
        // helpers receive that null. Wind direction is turned into a word instead of going through
        // valueText.
        const json::Json* value = entry ? dict::find(*entry, key) : nullptr;
        cell.labelInfoValue->setText(key == "winddirection" ? windDirectionWordOf(value)
                                                            : valueText(value));
        // A reused card may still carry the condition's icon, so both its loading address and its
        // picture are replaced. The picture is looked up by the kind's key, so a new kind needs an
        // image of that name.
        cell.imageCondition->setLoadingAddress("");
        cell.imageCondition->setImage(ui::Image::named(key));
    }
    // The star is read from the store and not from the listed rows, because in edit mode those
    // include kinds that are not favourites.
    cell.setFavourite(holdsKind(storedWeatherKeys(), key));
    cell.layer().masksToBounds = true;
    cell.layerDidChange();
}

// Seven items and eight gaps of 8 fill the strip: at a width of 375 an item is (375 - 64) / 7,
// about 44.4.
double WeatherDetailInfoViewController::hourItemWidth() const {
    return (collectionWeatherHours->bounds().width - 64) / 7;
}

std::optional<ui::Size> WeatherDetailInfoViewController::sizeForItem(ui::CollectionView& collection,
                                                                     ui::CollectionViewFlowLayout&,
                                                                     ui::IndexPath) {
    if (&collection == collectionWeatherHours.get())
        return ui::Size{hourItemWidth(), 20};
    // At a width of 375 a card is 343 wide, exactly what the two side insets leave, so cards stand
    // one to a row.
    return ui::Size{view()->bounds().width - 2 * kCardMargin, 40};
}

// The strip leaves room for the first and the last hour to stand in its centre; the cards
// keep the margin of their width.
std::optional<ui::EdgeInsets> WeatherDetailInfoViewController::insetForSection(
    ui::CollectionView& collection, ui::CollectionViewFlowLayout&, int) {
    if (&collection == collectionWeatherHours.get()) {
        // With a strip of 375 and items of 44.4 the side inset is about 165.3, which puts the
        // middle of the first hour at 187.5, the centre of the strip. A change to the item width
        // carries over by itself.
        const double side = (collection.bounds().width - hourItemWidth()) / 2;
        return ui::EdgeInsets{(kStripHeight - 20) / 2, side, (kStripHeight - 20) / 2, side};
    }
    return ui::EdgeInsets{kCardMargin, kCardMargin, kCardMargin, kCardMargin};
}

std::optional<double> WeatherDetailInfoViewController::minimumInteritemSpacing(
    ui::CollectionView& collection, ui::CollectionViewFlowLayout&, int) {
    return &collection == collectionWeatherHours.get() ? 8.0 : 16.0;
}

std::optional<double> WeatherDetailInfoViewController::minimumLineSpacing(
    ui::CollectionView& collection, ui::CollectionViewFlowLayout&, int) {
    // In the horizontal strip a line is a column of one item, so this value, not the interitem
    // spacing, separates neighbouring hours. In the card list it separates the rows.
    return &collection == collectionWeatherHours.get() ? 8.0 : 16.0;
}

void WeatherDetailInfoViewController::didSelectItem(ui::CollectionView& collection,
                                                    ui::IndexPath indexPath) {
    if (&collection == collectionWeatherHours.get()) {
        selectHour(indexPath.row);
        return;
    }
    // Outside edit mode a row counts within the favourites and not within arrayWeatherInfoTypes,
    // so card taps are ignored there.
    if (!isEditable || indexPath.row < 0 ||
        static_cast<std::size_t>(indexPath.row) >= arrayWeatherInfoTypes.size())
        return;
    // The new favourites are stored at once, while the listed rows stay as they are. The reload
    // therefore changes the stars and moves no card.
    storeWeatherKeys(toggledFavourites(
        storedWeatherKeys(), arrayWeatherInfoTypes.at(static_cast<std::size_t>(indexPath.row))));
    collectionWeather->reloadData();
}

void WeatherDetailInfoViewController::didEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView == collectionWeatherHours.get())
        snapHourStrip();
}

void WeatherDetailInfoViewController::didEndDragging(ui::ScrollView& scrollView,
                                                     bool willDecelerate) {
    // When the strip goes on gliding after the finger lifts, the snap is left to
    // didEndDecelerating; snapping here as well would select an hour while it still moves.
    if (&scrollView == collectionWeatherHours.get() && !willDecelerate)
        snapHourStrip();
}

}  // namespace vlm::farm
