/*
 * Computes what the add-crop editor shows and stores, working only on JSON and text. Field JSON
 * becomes card texts through farmCardValues. In the other direction makeDraft matches the panel's
 * names against the product and plant lists, fieldCheckFailure judges the resulting draft, and
 * localFieldEntry and productIds turn it into JSON for a local list or a request. The functions
 * keep no state between calls, but productIds relies on the shape of the entries that makeDraft
 * builds.
 */
#include "Velmorandi/widgets/crop_editor_values.h"

#include <cmath>

#include "Velmorandi/widgets/product_name.h"
#include "platform/json/dictionary.h"

namespace vlm::widgets {
namespace {

namespace dict = json::dict;

constexpr double kCropRowHeight = 50;
constexpr double kCropPickerMargin = 114;

std::string nameOf(const json::Json& entry) {
    return dict::string(dict::find(entry, "name")).value_or("");
}

}  // namespace

std::string rangeText(const json::Json* range) {
    // A range of another JSON type, or none, gives an empty text rather than its JSON form.
    if (range && (range->is_string() || range->is_number()))
        return dict::description(range);
    return "";
}

std::string joinLines(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names)
        joined += name + "\n";
    // pop_back on an empty string is undefined, hence the test. The names "a" and "b" build
    // "a\nb\n" and come out as "a\nb".
    if (!joined.empty())
        joined.pop_back();
    return joined;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // Without a further line break end is npos, and the oversized count makes substr run to
        // the end of the text. An empty text therefore gives one empty line, and "a\n" gives "a"
        // and an empty line.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

std::string productLines(const json::Json& field) {
    const json::Json* aps = dict::find(field, "aps");
    std::vector<std::string> names;
    if (aps && aps->is_array()) {
        for (const auto& product : *aps)
            names.push_back(cleanProductName(nameOf(product)));
    }
    return joinLines(names);
}

FarmCardValues farmCardValues(const json::Json& field) {
    FarmCardValues values;
    values.farm = nameOf(field);
    values.size = rangeText(dict::find(field, "range")) + " dekar";
    values.products = productLines(field);
    if (values.products.empty())
        values.products = kNoProductsText;
    values.image = dict::string(dict::find(field, "image"));
    return values;
}

double cropPickerHeight(std::size_t crops, double screenHeight) {
    // An odd crop takes a row of its own: 5 crops give 2.5, rounded up to 3 rows, 150 high.
    const double rows = std::ceil(static_cast<double>(crops) / 2);
    const double height = kCropRowHeight * rows;
    // The two limits agree, since 50 + 64 is the margin of 114. On a screen 568 high, 9 rows need
    // 450 + 50 = 500, within 504, and stay 450; 10 rows need 550 and are cut to 454.
    return height + kCropRowHeight <= screenHeight - 64 ? height : screenHeight - kCropPickerMargin;
}

CropEditorDraft makeDraft(const std::string& range, const json::Json& chosenNames,
                          const json::Json& products, const std::string& cropLabel,
                          const json::Json& plants) {
    CropEditorDraft draft;
    draft.range = range;
    draft.cropLabel = cropLabel;
    // The chosen names drive the outer loop, which keeps their order; a name chosen twice adds its
    // products twice.
    for (const auto& chosen : chosenNames) {
        const std::string chosenName = chosen.is_string() ? chosen.get<std::string>() : "";
        for (const auto& product : products) {
            if (nameOf(product) != chosenName)
                continue;
            // A product without an id gets JSON null, so every entry has the "id" key that
            // productIds reads with at().
            const json::Json* id = dict::find(product, "id");
            draft.aps.push_back({{"id", id ? *id : json::Json()}, {"name", chosenName}});
        }
    }
    // The loop runs on after a match, so a later plant of the same name replaces an earlier one. A
    // matched plant without an id still sets produceId, to JSON null: a set value means that the
    // crop was found.
    for (const auto& plant : plants) {
        if (nameOf(plant) != cropLabel)
            continue;
        const json::Json* id = dict::find(plant, "id");
        draft.produceId = id ? *id : json::Json();
        draft.name = cropLabel;
    }
    return draft;
}

std::optional<std::string> fieldCheckFailure(const CropEditorDraft& draft) {
    // produceId is unset when the label matched no plant, so a label that merely looks chosen
    // fails too.
    if (draft.cropLabel.empty() || draft.cropLabel == kChooseCropText || !draft.produceId)
        return kNoCropMessage;
    // The comparison is with the exact text "0"; a size such as "0.5" goes on to the next check.
    if (draft.range.empty() || draft.range == "0")
        return kNoSizeMessage;
    // integerValue reads a JSON value, so the typed text is wrapped first. The limit itself is
    // allowed: "10000" passes and "10001" fails.
    const json::Json typed = draft.range;
    if (dict::integerValue(&typed) > kMaxFieldSize)
        return kSizeTooLargeMessage;
    return std::nullopt;
}

json::Json localFieldEntry(const CropEditorDraft& draft, bool keepEmptyProducts) {
    json::Json entry = json::Json::object();
    entry["range"] = draft.range;
    // Leaving the key out loses nothing for the card, because productLines reads a missing aps as
    // no products.
    if (keepEmptyProducts || !draft.aps.empty())
        entry["aps"] = draft.aps;
    if (draft.produceId) {
        entry["produceId"] = *draft.produceId;
        entry["name"] = draft.name;
    }
    return entry;
}

json::Json productIds(const CropEditorDraft& draft) {
    json::Json ids = json::Json::array();
    for (const auto& product : draft.aps)
        ids.push_back(product.at("id"));
    return ids;
}

json::Json cleanedProducts(json::Json products) {
    // The list was taken by value, so the caller's own JSON keeps the names as they came. Entries
    // without a text name are passed over.
    for (auto& product : products) {
        if (auto name = dict::string(dict::find(product, "name")))
            product["name"] = cleanProductName(*name);
    }
    return products;
}

}  // namespace vlm::widgets
