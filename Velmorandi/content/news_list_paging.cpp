/*
 * Decides when a list asks for more, unpacks a page, and puts overlapping replies back into the
 * order of their requests. A caller takes a ticket from ask for each request and returns it
 * through arrived, on failure too, since a ticket that never returns holds back the later pages of
 * its load.
 */
#include "Velmorandi/content/news_list_paging.h"

#include <chrono>
#include <utility>

#include "platform/foundation/date_formatter.h"
#include "platform/json/dictionary.h"

namespace vlm::content {
namespace {

// Tickets of one load are load * kTicketsPerLoad + n.
constexpr int kTicketsPerLoad = 1 << 20;

}  // namespace

bool asksNextPage(const ui::TableView& table, std::size_t count, bool willDecelerate) {
    if (!willDecelerate || count == 0)
        return false;
    const auto visible = table.indexPathsForVisibleRows();
    if (visible.empty())
        return false;
    // With 20 entries, row 19 gives 20 >= 20 and asks; row 18 gives 19 and does not.
    return static_cast<std::size_t>(visible.back().row) + 1 >= count;
}

std::vector<json::Json> pageEntries(const json::Json& reply, const char* key) {
    const json::Json* entries = json::dict::path(reply, {"data", key});
    if (!entries || !entries->is_array())
        return {};
    return std::vector<json::Json>(entries->begin(), entries->end());
}

int ticketLoad(int ticket) {
    return ticket / kTicketsPerLoad;
}

int PageSequence::ask() {
    // The third request of load 2 gets 2 * 1048576 + 2 = 2097154; dividing gives back load 2, the
    // remainder position 2.
    return load_ * kTicketsPerLoad + nextTicket_++;
}

bool PageSequence::arrived(int ticket, std::vector<json::Json> entries,
                           std::vector<json::Json>& list) {
    if (ticketLoad(ticket) != load_)
        return false;
    // If ticket 1 comes before ticket 0, it waits here and the list is unchanged; when 0 comes,
    // the loop appends both.
    waiting_[ticket % kTicketsPerLoad] = std::move(entries);
    bool changed = false;
    for (auto it = waiting_.find(nextToAppend_); it != waiting_.end();
         it = waiting_.find(nextToAppend_)) {
        // An empty page moves the sequence on but does not count as a change.
        changed = changed || !it->second.empty();
        for (auto& entry : it->second)
            list.push_back(std::move(entry));
        waiting_.erase(it);
        ++nextToAppend_;
    }
    return changed;
}

void PageSequence::reset() {
    ++load_;
    nextTicket_ = 0;
    nextToAppend_ = 0;
    waiting_.clear();
}

std::string dateFromUnixSeconds(const json::Json* value) {
    if (!value || value->is_null())
        return {};
    // Dates are held in nanoseconds (about 292 years either side of 1970): a server's
    // number beyond this bound shows nothing rather than overflowing.
    constexpr long long kSecondsBound = 9'000'000'000;  // 14.03.2255
    // The bound is 9.0e18 nanoseconds, just under the 64-bit limit of about 9.22e18, and is
    // checked before the conversion below.
    const long long seconds = json::dict::integerValue(value);
    if (seconds < -kSecondsBound || seconds > kSecondsBound)
        return {};
    const foundation::WallTime date{std::chrono::seconds(seconds)};
    return foundation::DateFormatter("dd.MM.yyyy").stringFromDate(date);
}

}  // namespace vlm::content
