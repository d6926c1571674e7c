/*
 * Sorts an "events" reply into active and past lists, picks the slider pictures and maps table
 * sections to the lists.
 */
#include "Velmorandi/content/event_lists.h"

#include <optional>

#include "platform/json/dictionary.h"

namespace vlm::content {
namespace {

// Limits the events looked at, not the slides found.
constexpr std::size_t kMaxSlideCandidates = 11;

void append(std::vector<json::Json>& to, const json::Json& reply, const char* key) {
    const json::Json* list = json::dict::path(reply, {"data", key});
    if (list && list->is_array())
        to.insert(to.end(), list->begin(), list->end());
}

}  // namespace

EventLists eventLists(const json::Json& reply) {
    EventLists lists;
    append(lists.past, reply, "past");
    append(lists.active, reply, "ongoing");
    append(lists.active, reply, "coming");
    std::vector<std::optional<std::string>> candidates;
    for (const auto* group : {&lists.active, &lists.past}) {
        for (const auto& event : *group) {
            // Leaves the inner loop only; the past group then stops at its first event. With 9
            // active and 5 past events, the candidates are all 9 and the first 2 past ones.
            if (candidates.size() >= kMaxSlideCandidates)
                break;
            candidates.push_back(json::dict::string(json::dict::find(event, "image")));
        }
    }
    lists.showsEmptyState = candidates.empty();
    for (const auto& image : candidates) {
        if (image)
            lists.slides.push_back(*image);
    }
    return lists;
}

int eventSectionCount(const EventLists& lists) {
    return lists.active.empty() || lists.past.empty() ? 1 : 2;
}

bool showsActiveEvents(const EventLists& lists, int section) {
    // Without active events, section 0 falls to the past ones.
    return section == 0 && !lists.active.empty();
}

// The reference leads into lists, which must outlive its use.
const std::vector<json::Json>& eventsOfSection(const EventLists& lists, int section) {
    return showsActiveEvents(lists, section) ? lists.active : lists.past;
}

}  // namespace vlm::content
