#pragma once

#include <optional>
#include <string>

#include "Velmorandi/catalogue/catalogue_fetch.h"
#include "platform/json/tree.h"
#include "platform/ui/view_controller.h"

// The call to the nearest regional representative, as both product detail screens offer it:
// what a lookup's reply makes the screen show, and the alert that shows it.
namespace vlm::catalogue {

// What the search for the regional representative shows. A failed request warns of an
// unknown error; a reply typed "warning", or "success" without a non-empty name and number,
// warns that none was found (a question with "null" in it, or a call to "tel://null", helps
// nobody); a found one is asked about; a reply of any other type shows nothing.
struct RegionAttendantAnswer {
    std::string warning;                     // the warning alert's message; empty: none
    std::string question;                    // the message of the "Ara"/"Vazgeç" question
    std::optional<std::string> dialAddress;  // what "Ara" opens; none: nothing is dialled
};
RegionAttendantAnswer regionAttendantAnswer(const json::Tree& reply, const OptionalError& error);

// Shows answer on screen: the warning, or the question whose "Ara" hands the call to the
// system when it can open the address, and whose "Vazgeç" only closes it.
void showRegionAttendant(ui::ViewController& screen, const RegionAttendantAnswer& answer);

}  // namespace vlm::catalogue
