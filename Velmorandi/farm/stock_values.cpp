/*
 * Turns JSON entries of the market prices into display texts. stockRow and stockDetailRow read
 * differently shaped entries into the same StockRow, both going through textOf for words and
 * priceText for amounts. Missing fields become fallback texts instead of errors.
 */
#include "Velmorandi/farm/stock_values.h"

#include <cstdio>
#include <cstdlib>

#include "Velmorandi/api/request_sender.h"
#include "platform/foundation/date_formatter.h"
#include "platform/json/dictionary.h"

namespace vlm::farm {
namespace {

namespace dict = json::dict;

// Missing and null both give an empty text; other values, numbers included, are written out by
// description.
std::string textOf(const json::Json& entry, const char* key) {
    const json::Json* value = dict::find(entry, key);
    if (!value || value->is_null())
        return "";
    return dict::description(value);
}

}  // namespace

std::string priceText(const json::Json* value) {
    float price = 0;
    if (value && value->is_number()) {
        price = value->get<float>();
    } else if (value && value->is_string()) {
        // strtof reads the leading number and ignores the rest: "12.5 abc" gives 12.50 TL, and
        // "abc" gives 0.00 TL.
        price = std::strtof(value->get<std::string>().c_str(), nullptr);
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f TL", static_cast<double>(price));
    return buffer;
}

std::string detailDateText(const std::string& text) {
    const auto date = foundation::DateFormatter("yyyy-MM-dd HH:mm:ss").dateFromString(text);
    // An empty text does not match either, so a missing date comes back empty.
    if (!date)
        return text;
    return foundation::DateFormatter("dd.MM.yyyy").stringFromDate(*date);
}

double groupListHeight(std::size_t titles) {
    // Three titles give 150 and five give 250, so the height stays at 250 from the sixth on.
    return titles <= 5 ? 50.0 * static_cast<double>(titles) : 250.0;
}

std::vector<std::string> groupTitles(const json::Json& categories) {
    std::vector<std::string> titles{kAllGroupsTitle};
    if (!categories.is_array())
        return titles;
    // A category without a name still adds an empty title, which keeps the positions aligned: the
    // title at i + 1 belongs to category i.
    for (const auto& category : categories)
        titles.push_back(textOf(category, "name"));
    return titles;
}

std::string produceIconAddress(const json::Json& produce) {
    char name[64];
    std::snprintf(name, sizeof name, "ic_%d.png",
                  static_cast<int>(dict::integerValue(dict::find(produce, "agridataid"))));
    return api::hostRootAddress() + "/static/media/images/icons/" + name;
}

StockRow stockRow(const json::Json& produce) {
    StockRow row;
    row.name = textOf(produce, "name");
    const json::Json* prices = dict::find(produce, "prices");
    // The order matters: front() may be called only on an array known not to be empty. The dash
    // stands for a missing price entry; an entry that merely lacks "min" or "max" shows 0.00 TL.
    if (!prices || !prices->is_array() || prices->empty() || !prices->front().is_object()) {
        row.lowest = std::string(kNoPriceText);
        row.highest = std::string(kNoPriceText);
        row.location.clear();
        return row;
    }
    const json::Json& first = prices->front();
    row.lowest = priceText(dict::find(first, "min"));
    row.highest = priceText(dict::find(first, "max"));
    row.location = textOf(first, "CityName");
    return row;
}

StockRow stockDetailRow(const json::Json& price) {
    StockRow row;
    // The separators are written even when a side is empty, so a missing variety leaves "crop - ".
    row.name = textOf(price, "CropName") + " - " + textOf(price, "VarietyName");
    row.lowest = priceText(dict::find(price, "MinPrice"));
    row.highest = priceText(dict::find(price, "MaxPrice"));
    row.location =
        textOf(price, "CityName") + " | " + detailDateText(textOf(price, "LastUpdatedDate"));
    return row;
}

}  // namespace vlm::farm
