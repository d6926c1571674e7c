/*
 * Shows a card per forecast day for the county in the stored user record and hands a tapped day to
 * the hourly screen. viewDidLoad empties the day array, builds the views and then requests the
 * data; a usable reply replaces the array and reloads the collection, whose data source methods
 * read only that array. A tap travels as a pointer to its index path from didSelectItem through
 * the segue to prepareForSegue, which looks the day up again and copies its two date texts. The
 * county helpers read the stored record on each call, so a changed record counts from the next
 * request.
 */
#include "Velmorandi/farm/weather_detail_view_controller.h"

#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/farm/weather_api_request.h"
#include "Velmorandi/farm/weather_collection_view_cell.h"
#include "Velmorandi/farm/weather_detail_info_view_controller.h"
#include "Velmorandi/farm/weather_values.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/weak_action.h"

namespace vlm::farm {
namespace {

namespace dict = json::dict;

constexpr double kHeaderHeight = 56;
constexpr double kMargin = 16;

}  // namespace

// A missing record is replaced by an empty object, so the path lookup simply finds nothing. JSON
// null is tested apart from a missing value, because otherwise it would go on to dict::description
// instead of giving an empty text.
std::string countyCoordinate(const char* key) {
    const json::Json record = api::storedUserInfo().value_or(json::Json::object());
    const json::Json* value = dict::path(record, {"location", "county", key});
    if (!value || value->is_null())
        return "";
    return dict::description(value);
}

std::string countyName() {
    const json::Json record = api::storedUserInfo().value_or(json::Json::object());
    return dict::string(dict::path(record, {"location", "county", "name"})).value_or("");
}

void WeatherDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    arrayWeather = json::Json::array();
    setTitle(kWeatherTitle);
    navigationItem().title = kWeatherTitle;
    // The views must exist before the next steps: the label is written directly below, and
    // didReceiveWeather reloads the collection without testing the pointer.
    buildViews();
    // viewDidAppear and setNotifBadge use the bell without a null test, so it has to be made while
    // the view loads. shared_from_this needs the controller to be owned by a shared_ptr already.
    bell = std::make_unique<widgets::NotificationBell>(shared_from_this());
    lblWeatherLocation->setText(countyName());
    getWeatherInfo();
}

void WeatherDetailViewController::buildViews() {
    auto root = view();
    root->setBackgroundColor(widgets::pageBackgroundColor());
    const ui::Rect area = root->bounds();
    auto header = widgets::makePanel("viewHeader", {0, 0, area.width, kHeaderHeight});
    header->setBackgroundColor(widgets::vlm_ceruleanColor());
    header->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // The strip lies inside the header at its lower edge: with a height of 56 it covers 54 to 56,
    // so the collection can start at 56 without a gap.
    imgSegment = ui::ImageView::make({0, kHeaderHeight - 2, area.width, 2});
    imgSegment->setName("imgSegment");
    imgSegment->setBackgroundColor(widgets::vlm_leafColor());
    lblWeatherLocation =
        widgets::makeLabel("lblWeatherLocation", {kMargin, 8, area.width - 2 * kMargin, 40}, "",
                           {widgets::mediumFont(20), ui::Color::whiteColor()});
    header->addSubview(lblWeatherLocation);
    header->addSubview(imgSegment);

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(12);
    // The side insets use the same kMargin that sizeForItem takes off the width twice; change them
    // together, or the cards no longer fill the row.
    layout->setSectionInset({12, kMargin, 12, kMargin});
    collectionWeather = ui::CollectionView::make(
        {0, kHeaderHeight, area.width, area.height - kHeaderHeight}, layout);
    collectionWeather->setName("collectionWeather");
    collectionWeather->setBackgroundColor(widgets::pageBackgroundColor());
    collectionWeather->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                           ui::Autoresizing::FlexibleHeight);
    collectionWeather->registerCellClass<WeatherCollectionViewCell>(
        WeatherCollectionViewCell::kReuseIdentifier);
    collectionWeather->setDataSource(ui::sharedOwner(this));
    collectionWeather->setDelegate(ui::sharedOwner(this));
    root->addSubview(header);
    root->addSubview(collectionWeather);
}

void WeatherDetailViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    bell->screenDidAppear();
}

void WeatherDetailViewController::setNotifBadge() {
    bell->setNotifBadge();
}

// A failed request changes nothing and says nothing, as the Part has it.
void WeatherDetailViewController::getWeatherInfo() {
    WeatherApiRequest request;
    request.latValue = countyCoordinate("latitude");
    request.lonValue = countyCoordinate("longitude");
    request.requestDetailData(
        ui::strongAction(this, &WeatherDetailViewController::didReceiveWeather),
        widgets::silentFailure(widgets::Silent::Empty));
}

void WeatherDetailViewController::didReceiveWeather(const json::Json& reply) {
    const json::Json* data = dict::find(reply, "data");
    // A reply without usable days returns here, so the days already shown stay on screen.
    if (!data || !data->is_array() || data->empty())
        return;
    // The array is replaced before the reload, since numberOfItems and cellForItem read it to
    // rebuild the list.
    arrayWeather = *data;
    collectionWeather->reloadData();
}

int WeatherDetailViewController::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(arrayWeather.size());
}

std::shared_ptr<ui::CollectionViewCell> WeatherDetailViewController::cellForItem(
    ui::CollectionView& collection, ui::IndexPath indexPath) {
    auto cell = collection.dequeue<WeatherCollectionViewCell>(
        WeatherCollectionViewCell::kReuseIdentifier, indexPath);
    // A row outside the array still gets a cell back, only without a fill, because the collection
    // needs one for each item it asks for.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < arrayWeather.size())
        cell->fill(arrayWeather.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<ui::Size> WeatherDetailViewController::sizeForItem(ui::CollectionView& collection,
                                                                 ui::CollectionViewFlowLayout&,
                                                                 ui::IndexPath) {
    // The width follows the collection's current bounds: 390 wide gives 390 - 2 * 16 = 358.
    return ui::Size{collection.bounds().width - 2 * kMargin, WeatherCollectionViewCell::kHeight};
}

void WeatherDetailViewController::didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) {
    // The sender is the address of this call's parameter, so it is valid only until this method
    // returns and must not be kept by a receiver.
    performSegue(kWeatherInfoSegue, &indexPath);
}

void WeatherDetailViewController::prepareForSegue(ui::StoryboardSegue& segue, const void* sender) {
    const auto* indexPath = static_cast<const ui::IndexPath*>(sender);
    auto detail = std::dynamic_pointer_cast<WeatherDetailInfoViewController>(segue.destination);
    // The order of the tests matters: the sender is read as an index path only after the
    // identifier shows that the segue is the one started by didSelectItem, and the row is checked
    // before it indexes the array.
    if (segue.identifier != kWeatherInfoSegue || !detail || !indexPath || indexPath->row < 0 ||
        static_cast<std::size_t>(indexPath->row) >= arrayWeather.size())
        return;
    const json::Json& day = arrayWeather.at(static_cast<std::size_t>(indexPath->row));
    detail->dateYmd = dict::string(dict::find(day, "dateYmd")).value_or("");
    detail->dateFormatted = dict::string(dict::find(day, "date")).value_or("");
}

}  // namespace vlm::farm
