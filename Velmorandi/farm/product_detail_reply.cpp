/*
 * Sorts a reply into the periods and the three card lists, works out how a period on the timeline
 * looks, and builds the address of a card's document. The functions keep no state: results depend
 * on the arguments, and lists are copied out of the reply.
 */
#include "Velmorandi/farm/product_detail_reply.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "Velmorandi/catalogue/spray_element.h"
#include "Velmorandi/widgets/palette.h"
#include "platform/json/dictionary.h"

namespace vlm::farm {
namespace {

// Compared byte for byte with the group names in the reply. A group whose name differs at all
// lands among the diseases.
constexpr std::string_view kWeedsGroup = "Yabancı Otlar";
constexpr std::string_view kPestsGroup = "Zararlı Canlılar";

// Adds to what the list already holds, so several groups of one kind end up in one list. Missing
// entries or a value that is not an array add nothing.
void appendAll(json::Json& list, const json::Json* entries) {
    if (!entries || !entries->is_array())
        return;
    for (const auto& entry : *entries)
        list.push_back(entry);
}

bool isPathCharacter(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // The percent sign is not in the set, so text that is already encoded is encoded again: "%20"
    // becomes "%2520". A question mark or hash is escaped too and stays part of the path.
    constexpr std::string_view kAllowed = "!$&'()*+,-./:;=@_~";
    return kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::optional<CropLists> cropLists(const json::Json& reply) {
    const json::Json* data = json::dict::find(reply, "data");
    if (!data || !data->is_object())
        return std::nullopt;
    CropLists lists;
    lists.currentPeriod =
        static_cast<int>(json::dict::integerValue(json::dict::find(*data, "periodId")));
    appendAll(lists.periods, json::dict::find(*data, "periods"));
    // Without an array of groups the periods are still returned, with empty card lists.
    const json::Json* groups = json::dict::find(*data, "pests");
    if (!groups || !groups->is_array())
        return lists;
    for (const auto& group : *groups) {
        const auto name = json::dict::string(json::dict::find(group, "name")).value_or("");
        json::Json& list = name == kWeedsGroup   ? lists.weeds
                           : name == kPestsGroup ? lists.pests
                                                 : lists.diseases;
        appendAll(list, json::dict::find(group, "data"));
    }
    return lists;
}

std::optional<std::size_t> currentPeriodIndex(const json::Json& periods, int currentPeriod) {
    if (!periods.is_array())
        return std::nullopt;
    // Comparing as text lets an id match whether the reply sends it as the number 5 or the text
    // "5".
    const std::string wanted = std::to_string(currentPeriod);
    std::optional<std::size_t> found;
    for (std::size_t index = 0; index < periods.size(); ++index) {
        if (json::dict::description(json::dict::find(periods[index], "id")) == wanted)
            found = index;
    }
    return found;
}

double periodItemSide(double viewWidth) {
    return viewWidth / 2 - 64;
}

PeriodLook periodLook(long long periodId, int currentPeriod, double viewWidth, std::size_t index,
                      std::size_t count) {
    // At a width of 375 the item side is 123.5, so a picture is 50.5 wide, or 60.5 with radius
    // 30.25 for the current period. Half the side as radius makes it a circle.
    const double side = periodItemSide(viewWidth) - 73;
    const ui::Color leaf = widgets::vlm_leafColor();
    const ui::Color white = ui::Color::whiteColor();
    PeriodLook look{leaf, leaf, 2, 2, white, 1, side, side / 2, white};
    // Earlier or later is decided by comparing ids, not positions. The current item has a leaf
    // line on its left and a white one on its right, so the colour changes there.
    if (periodId == currentPeriod) {
        look = {leaf, white, 2, 1, leaf, 3, side + 10, (side + 10) / 2, leaf};
    } else if (periodId > currentPeriod) {
        look = {white, white, 1, 1, white, 1, side, side / 2, white};
    }
    if (index == 0)
        look.leftLineColor = ui::Color::clear();
    else if (index + 1 == count)
        look.rightLineColor = ui::Color::clear();
    return look;
}

std::string percentEncodedPath(const std::string& text) {
    std::string encoded;
    for (const char c : text) {
        // A plain char may be negative for bytes above 127, which would print more than two hex
        // digits. A space gives "%20", and the two bytes of "ı" give "%C4%B1".
        const auto byte = static_cast<unsigned char>(c);
        if (isPathCharacter(byte)) {
            encoded += c;
            continue;
        }
        std::array<char, 4> escape{};
        std::snprintf(escape.data(), escape.size(), "%%%02X", byte);
        encoded += escape.data();
    }
    return encoded;
}

std::optional<std::string> cardDocumentAddress(const json::Json& entry) {
    const auto path = json::dict::string(json::dict::find(entry, "path"));
    if (!path)
        return std::nullopt;
    return catalogue::makerSiteAddress(percentEncodedPath(*path));
}

}  // namespace vlm::farm
