#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json.h"

// The market prices' texts and rules, free of any view.
namespace vlm::farm {

inline constexpr const char* kStockTitle = "Tarım Borsası";
inline constexpr const char* kAllGroupsTitle = "Tüm Ürün Grupları";
inline constexpr const char* kFirstTabType = "H";
inline constexpr const char* kSecondTabType = "B";
inline constexpr int kFirstTabTag = 101;
inline constexpr int kSecondTabTag = 102;
inline constexpr const char* kStocksFailedMessage = "Fiyatlar alınamadı, lütfen tekrar deneyiniz.";
inline constexpr const char* kNoPriceText = "-";

// A price read as a single-precision number, "%.2f TL" (missing, null or not a number: 0).
std::string priceText(const json::Json* value);
// "yyyy-MM-dd HH:mm:ss" written as "dd.MM.yyyy", both in the device's time zone; a text
// that does not match stays as it is.
std::string detailDateText(const std::string& text);
// The produce-group list's height for its number of titles: 50 each up to five, else 250.
double groupListHeight(std::size_t titles);
// The group list's titles: "Tüm Ürün Grupları", then each category's name.
std::vector<std::string> groupTitles(const json::Json& categories);
// The produce icon on the API host's root: "/static/media/images/icons/ic_%d.png".
std::string produceIconAddress(const json::Json& produce);

// What a row of the list shows for a produce entry (its first price).
struct StockRow {
    std::string name;
    std::string lowest;
    std::string highest;
    std::string location;
};
StockRow stockRow(const json::Json& produce);
// What a row of the detail shows for a price entry: "%@ - %@" of crop and variety, the
// prices, "%@ | %@" of city and date.
StockRow stockDetailRow(const json::Json& price);

// The type, location filter and group of a "agridata/produces" request; a reply counts
// only for the request that is current.
struct StockQuery {
    std::string type = kFirstTabType;
    long long strictLocation = 0;
    std::optional<long long> category;
    bool operator==(const StockQuery&) const = default;
};

}  // namespace vlm::farm
