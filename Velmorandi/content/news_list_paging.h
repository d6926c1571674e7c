#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/ui/table_view.h"

// The paged lists of news and videos: the first page is asked for without the page
// parameter, a next page with "ptoken" when a drag ends near the last entry.
namespace vlm::content {

// Whether a drag that ended asks for the next page: the table goes on decelerating and the
// last visible row is at least count - 1. An empty list never asks.
bool asksNextPage(const ui::TableView& table, std::size_t count, bool willDecelerate);

// The entries of a page reply: the array under data.<key>; none when it is missing, null or
// not an array.
std::vector<json::Json> pageEntries(const json::Json& reply, const char* key);

// Pages in the order they were asked for. Requests may overlap; each reply waits until
// those asked for before it have come (or failed), so the list grows in page order. A new
// load (reset) drops the replies of the load before it.
class PageSequence {
  public:
    // The ticket of the next request of the current load.
    int ask();
    // The reply of ticket (a failure brings no entries): appends to list what is now in
    // order and returns whether list changed. A ticket of an earlier load changes nothing.
    bool arrived(int ticket, std::vector<json::Json> entries, std::vector<json::Json>& list);
    void reset();

  private:
    int load_ = 0;
    int nextTicket_ = 0;
    int nextToAppend_ = 0;
    std::map<int, std::vector<json::Json>> waiting_;
};

// A ticket carries its load, so a reply of an earlier load is told apart.
int ticketLoad(int ticket);

// "dd.MM.yyyy" in the device's time zone of seconds since 1970, given as a number or as
// numeric text; empty when the value is missing or null.
std::string dateFromUnixSeconds(const json::Json* value);

}  // namespace vlm::content
