#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

// City and county entries ({id, name} of "region/cities" and "region/counties"): screens
// show the names in drop-down lists opened by choice buttons and look an id up by the
// shown name.
namespace vlm::shell::region_entries {

// The array at keys of a reply (data.cities, data.counties); empty when it is missing or
// not an array.
json::Json entriesAt(const json::Json& reply, std::initializer_list<std::string_view> keys);

// The `name` of each entry, in order ("" for an entry without a text name).
std::vector<std::string> namesOf(const json::Json& entries);

// The `id` (as text) of the last entry whose `name` is name; none without such an entry
// or when that entry has no id.
std::optional<std::string> idForName(const json::Json& entries, const std::string& name);

// What a tap on the city or the county button does. The county button without counties
// asks for a city first, closing a list that is open; otherwise a tap while a list is open
// only closes it, and a button with entries opens its list.
enum class ChoiceTap { Open, Close, AskForCityFirst, Nothing };
ChoiceTap choiceTap(bool listOpen, bool countyButton, bool hasEntries);

// The button over a field that shows a choice, with an arrow at the field's right end: it
// opens the list and takes the touches; its title (the choice, which the list writes and
// the screen reads) stays unseen, the field shows the text. Added to parent.
std::shared_ptr<ui::Button> addChoiceButton(const std::shared_ptr<ui::View>& parent,
                                            const char* name, const ui::TextField& field,
                                            const std::string& prompt);

}  // namespace vlm::shell::region_entries
