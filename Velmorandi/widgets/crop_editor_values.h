#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json.h"

// The add-crop editor's texts and the values it computes, free of any view.
namespace vlm::widgets {

inline constexpr const char* kChooseCropText = "Ürün Seçiniz";
inline constexpr const char* kHomeNoCropText = "Ürün Seç";
inline constexpr const char* kChooseProductsText = "Zirai Ürün Seçiniz";
inline constexpr const char* kNoProductsText = "Zirai Ürün Seçilmedi";
inline constexpr const char* kNoCropMessage = "Ürün seçmediniz.";
inline constexpr const char* kNoSizeMessage = "Tarla büyüklüğünü girmediniz.";
inline constexpr const char* kSizeTooLargeMessage = "Tarla büyüklüğü 10000 dekardan büyük olamaz.";
inline constexpr int kMaxFields = 3;
inline constexpr long long kMaxFieldSize = 10000;

// What the field panel holds when it is saved.
struct CropEditorDraft {
    std::string range;                     // the size as typed
    json::Json aps = json::Json::array();  // {id, name} of the chosen products, in order
    std::optional<json::Json> produceId;   // `id` of the crop named by the panel, if any
    std::string name;                      // that crop's `name` (empty when none)
    std::string cropLabel;                 // what the crop label shows
};

// What a field card shows.
struct FarmCardValues {
    std::string farm;                  // the crop's name
    std::string size;                  // "<range> dekar"
    std::string products;              // one name per line, or "Zirai Ürün Seçilmedi"
    std::optional<std::string> image;  // the field's picture address, when it has one
};

FarmCardValues farmCardValues(const json::Json& field);

// The text of a field's `range`: a text as it is, a number as the phone writes it
// (12.5 as "12.5", 3.0 as "3").
std::string rangeText(const json::Json* range);

// The cleaned names of a field's products, each followed by a line break, the last line
// break removed; empty when it has none.
std::string productLines(const json::Json& field);

// names joined, each followed by a line break, the last line break removed.
std::string joinLines(const std::vector<std::string>& names);
std::vector<std::string> splitLines(const std::string& text);

// The crop picker's height for crops in two columns on a screen screenHeight high: 50 per
// row, at most screenHeight - 114.
double cropPickerHeight(std::size_t crops, double screenHeight);

// The draft of a panel: the chosen names matched in products (every product of a name, in
// the order chosen), the crop label matched in plants (the last crop of that name).
CropEditorDraft makeDraft(const std::string& range, const json::Json& chosenNames,
                          const json::Json& products, const std::string& cropLabel,
                          const json::Json& plants);

// The message of the first check a new field fails, none when it passes: a crop is chosen,
// a size other than "" and "0" is typed, and its leading digits are at most 10000.
std::optional<std::string> fieldCheckFailure(const CropEditorDraft& draft);

// The entry a local list keeps for a draft: range, aps (always when keepEmptyProducts,
// otherwise only when there are products), the crop's produceId and name.
json::Json localFieldEntry(const CropEditorDraft& draft, bool keepEmptyProducts);

// The ids of the draft's products, as the product list gave them.
json::Json productIds(const CropEditorDraft& draft);

// The entries of "produce/aps" with their names cleaned; other keys stay as they came.
json::Json cleanedProducts(json::Json products);

}  // namespace vlm::widgets
