#pragma once

#include <string>
#include <vector>

#include "platform/json/json.h"

namespace vlm::content {

// What an "events" reply gives the event list.
struct EventLists {
    std::vector<json::Json> active;   // data.ongoing, then data.coming, in the reply's order
    std::vector<json::Json> past;     // data.past
    std::vector<std::string> slides;  // the pictures of the slider
    bool showsEmptyState = false;     // no event at all
};

// The lists of a reply. A missing or null list counts as empty. The slides are the `image`
// values of the first eleven events (current and coming first, then past); the empty state
// is decided on them before the events without a picture (null, missing or not a text)
// are dropped, so such an event gives no slide and no later event takes its place.
EventLists eventLists(const json::Json& reply);

// The sections of the table: two when both lists hold events, else one.
int eventSectionCount(const EventLists& lists);
// Whether a section shows the current and coming events (else the past ones).
bool showsActiveEvents(const EventLists& lists, int section);
const std::vector<json::Json>& eventsOfSection(const EventLists& lists, int section);

}  // namespace vlm::content
