#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/geometry.h"

// What the crop detail reads from a "produce/periods" reply and how it draws a period:
// pure computations, kept apart from the screen.
namespace vlm::farm {

// The lists of a "produce/periods" reply, in reply order.
struct CropLists {
    int currentPeriod = 0;                      // data.periodId read as an integer
    json::Json periods = json::Json::array();   // data.periods
    json::Json weeds = json::Json::array();     // the group "Yabancı Otlar"
    json::Json pests = json::Json::array();     // the group "Zararlı Canlılar"
    json::Json diseases = json::Json::array();  // every other group
};

// None when the reply has no `data` object.
std::optional<CropLists> cropLists(const json::Json& reply);

// The index of the period whose id, as decimal text, is currentPeriod (the last such
// period when there are several); none when no period matches.
std::optional<std::size_t> currentPeriodIndex(const json::Json& periods, int currentPeriod);

// How a period item of the timeline is drawn.
struct PeriodLook {
    ui::Color leftLineColor;
    ui::Color rightLineColor;
    double leftLineHeight = 0;
    double rightLineHeight = 0;
    ui::Color pictureBorderColor;
    double pictureBorderWidth = 0;
    double pictureSide = 0;  // width and height of the circular picture
    double cornerRadius = 0;
    ui::Color titleColor;
    bool operator==(const PeriodLook&) const = default;
};

// The side of a period item on a screen view width wide.
double periodItemSide(double viewWidth);

// The look of the period item at index of count items whose id is compared with
// currentPeriod; earlier periods and later ones differ only in their line colours and
// thickness, the current one has the larger picture. The first item's left line and the
// last one's right line are clear.
PeriodLook periodLook(long long periodId, int currentPeriod, double viewWidth, std::size_t index,
                      std::size_t count);

// The text with every byte outside the characters allowed in a URL path percent-encoded.
std::string percentEncodedPath(const std::string& text);

// The address of a card entry's document: the maker's web site followed by the entry's
// `path`, percent-encoded as a URL path. None when the path is missing, is not an absolute
// path on that site, or the address does not pass the address gate.
std::optional<std::string> cardDocumentAddress(const json::Json& entry);

}  // namespace vlm::farm
